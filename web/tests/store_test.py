#!/usr/bin/env python3
"""Stored progress in the page outlives a renderer killed right after a write: through the
test entry, values are written (each its own commit), the tab is crashed at once or after a
short delay, and a new tab in the same browser profile must read the newest value from a
store that opens cleanly. A second copy of the game writes nothing, not even its journal."""

import argparse
import json
import os
import re
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import cdp  # noqa: E402

failures = []
JOURNAL = "citybus-store-journal"
RESULT = r"^\d+ passed, \d+ failed$"
# What the store logs when it could not open its file as it was.
DAMAGED = re.compile(r"was damaged|Cannot open the preferences file|Another copy of the game")


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def new_page(browser, close_old=False):
    """A fresh tab in the same profile; a crashed one is left behind."""
    if close_old:
        browser.page.ws.send_text(json.dumps({"id": 10 ** 6, "method": "Page.close", "params": {}}))
        time.sleep(0.5)
    port = int(open(os.path.join(browser.user_dir, "DevToolsActivePort")).readline())
    req = urllib.request.Request(f"http://127.0.0.1:{port}/json/new?about:blank", method="PUT")
    with urllib.request.urlopen(req, timeout=10) as r:
        target = json.load(r)
    errors = browser.page.errors
    browser.page.ws.close()
    browser.page = cdp.Page(cdp.WebSocket.connect(target["webSocketDebuggerUrl"]))
    browser.page.errors = errors  # one list for the whole run
    return browser.page


def write_scenario(folder, name, lines):
    with open(os.path.join(folder, "gen", name), "w") as f:
        f.write("\n".join(lines) + "\n")
    return "gen/" + name


def run_script(page, server, path, timeout=60):
    mark = len(page.console)
    page.open(server.url("index.html?script=" + path), 1280, 720)
    line = page.wait_console(RESULT, timeout, mark)
    return line, [t for _, t in page.console[mark:]]


def crash_after_write(page, server, path, value, delay):
    """Runs the writing scenario and crashes the tab the moment its last commit is reported
    (the print comes after the commit returned), or delay seconds later."""
    mark = len(page.console)
    page.open(server.url("index.html?script=" + path), 1280, 720)
    page.wait_console(rf"^pref TotalCash = {value}$", 60, mark)
    if delay:
        time.sleep(delay)
    page.ws.send_text(json.dumps({"id": 10 ** 6, "method": "Page.crash", "params": {}}))
    time.sleep(0.3)


def read_back(page, server, folder, tag, value, name):
    path = write_scenario(folder, f"check-{tag}.scn", [
        "print pref TotalCash", "print pref NameAvatar",
        f"expect pref TotalCash == {value}", f'expect pref NameAvatar == "{name}"'])
    line, text = run_script(page, server, path)
    read = [t for t in text if t.startswith("pref ")] + ["from " + str(page.evaluate("Module.citybusStoreFrom"))]
    check(line == "2 passed, 0 failed", f"{tag}: the newest value read back ({'; '.join(read)})")
    bad = [t for t in text if DAMAGED.search(t)]
    check(not bad, f"{tag}: the store opened as it was ({bad[:2]})")


def fill_storage(page, fill):
    """Fills the origin's local storage to its quota with other keys, or empties it again."""
    return page.evaluate("""(() => {
        if (!%s) { for (let i = 0; localStorage.getItem('filler' + i) !== null; i++) localStorage.removeItem('filler' + i); return 0; }
        let n = 0, size = 1 << 20;
        while (size >= 256) {
          try { localStorage.setItem('filler' + n, 'x'.repeat(size)); n++; } catch (e) { size >>= 2; }
        }
        return n; })()""" % ("true" if fill else "false"))


def settle(page, timeout=10):
    """Waits until the page has nothing more on its way to IndexedDB."""
    end = time.monotonic() + timeout
    while time.monotonic() < end and page.evaluate("Module.citybusSyncing()"):
        page.pump(0.05)
    page.pump(0.2)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", required=True, help="the built page (build/web)")
    a = ap.parse_args()
    # The page's files, and beside them the scenarios this run writes.
    with tempfile.TemporaryDirectory(prefix="citybus-store-") as folder:
        for entry in os.listdir(a.dir):
            os.symlink(os.path.abspath(os.path.join(a.dir, entry)), os.path.join(folder, entry))
        os.mkdir(os.path.join(folder, "gen"))
        with open(os.path.join(folder, "gen", "blank.html"), "w") as f:
            f.write('<!doctype html><link rel="icon" href="data:,"><title>same origin</title>\n')
        with cdp.StaticServer(folder) as server, cdp.Browser() as browser:
            page = browser.page
            # (name, writes, seconds from the acknowledged write to the kill). The long run
            # passes SQLite's checkpoint of its log (a thousand pages), where the log is reused.
            trials = [("at once", 40, 0), ("at once again", 3, 0), ("after 10 ms", 20, 0.01),
                      ("after 50 ms", 20, 0.05), ("after 250 ms", 20, 0.25),
                      ("at once past a checkpoint", 1100, 0), ("local storage full", 20, 0.5)]
            value = 0
            for i, (tag, writes, delay) in enumerate(trials):
                name = f"Ana{i}"
                lines = [f'prefs set-string NameAvatar "{name}"']
                for _ in range(writes):
                    value += 1
                    lines.append(f"prefs set-int TotalCash {value}")
                lines.append("print pref TotalCash")
                full = tag == "local storage full"
                if full:
                    check(fill_storage(page, True) > 0, "local storage filled by other keys")
                mark = len(page.console)
                crash_after_write(page, server, write_scenario(folder, f"write-{i}.scn", lines), value, delay)
                if full:
                    # Today's way then: IndexedDB only, said once, with the game carrying on.
                    said = [t for _, t in page.console[mark:] if "progress goes to IndexedDB only" in t]
                    check(len(said) == 1, f"{tag}: one line says so ({said[:2]})")
                page = new_page(browser)
                read_back(page, server, folder, tag, value, name)
                if full:
                    fill_storage(page, False)

            # The tab that read last owns the store: once IndexedDB holds its state the
            # journal goes. A second copy beside it writes nothing at all.
            settle(page)
            check(page.evaluate(f"localStorage.getItem('{JOURNAL}')") is None,
                  "the journal is cleared once IndexedDB holds the newest state")
            path = write_scenario(folder, "second.scn", ["prefs set-int TotalCash 999999", "print pref TotalCash"])
            mark = len(page.console)
            page.evaluate(f"""(() => {{ const f = document.createElement('iframe');
                f.src = 'index.html?script={path}'; document.body.appendChild(f); return 1; }})()""")
            page.wait_console(r"^pref TotalCash = 999999$", 60, mark)
            seen = [t for _, t in page.console[mark:]]
            check(any("this copy's progress will not be saved" in t for t in seen),
                  "second copy: it says it will not save")
            page.pump(0.5)
            check(page.evaluate(f"localStorage.getItem('{JOURNAL}')") is None, "second copy: no journal written")
            page = new_page(browser, close_old=True)
            read_back(page, server, folder, "after the second copy", value, name)

            # A stored record the file system cannot take (a kind of file it does not know)
            # must not keep the game from starting with the rest. It is put in from a page of
            # the same origin without the game, which would otherwise drop it at its next save.
            page = new_page(browser, close_old=True)
            page.open(server.url("gen/blank.html"))
            page.evaluate("""new Promise((ok, fail) => { const rq = indexedDB.open('/store');
                rq.onsuccess = () => { const tx = rq.result.transaction(['FILE_DATA'], 'readwrite');
                  tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0 }, '/store/odd');
                  tx.oncomplete = () => { rq.result.close(); ok(1); }; tx.onabort = () => fail(tx.error); };
                rq.onerror = () => fail(rq.error); })""")
            read_back(page, server, folder, "with a record it cannot restore", value, name)
            check(any("could not be restored: /store/odd" in t for _, t in page.console),
                  "the record left out is named")
            check(not page.errors, f"no console errors ({page.errors[:5]})")
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
