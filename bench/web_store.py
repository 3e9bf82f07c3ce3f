#!/usr/bin/env python3
"""What a save costs in the page: after many commits (the store's log at its longest, past
SQLite's checkpoints) the stored folder's size, the quick copy kept in local storage, and
the time of one save as the game's commit makes it (copy the folder, write the quick copy,
queue the IndexedDB write), in headless Chromium.

  bench/web_store.py [--dir build/web] [--commits 1500] [--saves 200]"""

import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
import cdp  # noqa: E402

MEASURE = """(() => {
  const sizes = {};
  const walk = (d) => { for (const n of FS.readdir(d)) {
    if (n === '.' || n === '..') continue;
    const p = d + '/' + n, st = FS.stat(p);
    if (FS.isDir(st.mode)) walk(p); else sizes[p.slice(STORE.length + 1)] = st.size; } };
  walk(STORE);
  const quick = encodeJournal(0, snapshotStore()).length;
  const t0 = performance.now();
  for (let i = 0; i < %d; i++) syncStore();
  return { sizes, quick, ms: (performance.now() - t0) / %d };
})()"""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "web"))
    ap.add_argument("--commits", type=int, default=1500)
    ap.add_argument("--saves", type=int, default=200)
    a = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="citybus-bench-") as folder:
        for entry in os.listdir(a.dir):
            os.symlink(os.path.abspath(os.path.join(a.dir, entry)), os.path.join(folder, entry))
        with open(os.path.join(folder, "commits.scn"), "w") as f:
            f.write("".join(f"prefs set-int TotalCash {i}\n" for i in range(1, a.commits + 1)))
        with cdp.StaticServer(folder) as server, cdp.Browser() as browser:
            page = browser.page
            page.open(server.url("index.html?script=commits.scn"), 1280, 720)
            page.wait_console(r"^\d+ passed, \d+ failed$", 120)
            r = page.evaluate(MEASURE % (a.saves, a.saves))
    print(f"stored folder after {a.commits} commits:")
    for name, size in sorted(r["sizes"].items()):
        print(f"  {name:<36}{size:>10,} bytes")
    print(f"quick copy in local storage: {r['quick']:,} characters")
    print(f"one save, mean of {a.saves}: {r['ms']:.2f} ms")


if __name__ == "__main__":
    main()
