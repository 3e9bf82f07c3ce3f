#!/usr/bin/env python3
"""The game's page in headless Chromium, played as a person would with touch: it loads
without console errors; the splash, the menu and a level draw real pictures at a desktop's
1280x720 and a phone's 844x390 at device pixel ratio 3; the audio starts with the first tap;
a name typed in is still stored after a reload; pedal and wheel held together drive the bus;
a phone held upright is asked to turn; and the test entry runs a scenario from the menus to
the passengers boarding through the game's own runner."""

import argparse
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import cdp  # noqa: E402

failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def picture(png):
    """(width, height, rows) of a screenshot."""
    return cdp.read_png(png)


def colours(rows, step=8):
    """How often each coarse colour appears on a grid over the picture."""
    seen = {}
    for row in rows[::step]:
        for px in row[::step]:
            c = (px[0] >> 4, px[1] >> 4, px[2] >> 4)
            seen[c] = seen.get(c, 0) + 1
    return seen


def drawn(png, what, size):
    """A picture of the game: the page's size in device pixels, many colours, none filling it."""
    w, h, rows = picture(png)
    seen = colours(rows)
    top = max(seen.values()) / sum(seen.values())
    check((w, h) == size, f"{what}: {w}x{h} device pixels (want {size[0]}x{size[1]})")
    return check(len(seen) >= 20 and top < 0.8,
                 f"{what}: a real picture ({len(seen)} colours, the commonest {top:.0%})")


def difference(a, b, box=None):
    """Mean absolute difference per channel between two screenshots, within box (x0,y0,x1,y1)."""
    wa, ha, ra = picture(a)
    _, _, rb = picture(b)
    x0, y0, x1, y1 = box or (0, 0, wa, ha)
    total = n = 0
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            total += sum(abs(p - q) for p, q in zip(ra[y][x][:3], rb[y][x][:3]))
            n += 3
    return total / max(n, 1)


class Player:
    """Taps at positions of the 1280x720 layout, scaled to the page's size the way the
    interface scales (by height, anchored to the middle or to a side)."""

    def __init__(self, page, width, height):
        self.page, self.w, self.h = page, width, height
        self.s = height / 720

    def at(self, x, y, anchor="centre"):
        if anchor == "right":
            return self.w - (1280 - x) * self.s, y * self.s
        return self.w / 2 + (x - 640) * self.s, y * self.s

    def tap(self, x, y, anchor="centre", settle=0.6):
        self.page.tap(*self.at(x, y, anchor))
        self.page.pump(settle)


def wait_line(page, pattern, timeout, start):
    try:
        return page.wait_console(pattern, timeout, start)
    except cdp.CdpError:
        return None


def audio_state(page):
    return page.evaluate("(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'")


def stored_text(page):
    """What the page's stored files hold, as text (the store's file and its journal)."""
    return page.evaluate("""(() => { let t = '';
        for (const f of ['prefs.db', 'prefs.db-wal']) {
          try { t += new TextDecoder('latin1').decode(FS.readFile('/store/data/citybus/' + f)); } catch (e) {}
        }
        return t; })()""")


def saved_after(page, action):
    """Does action, then waits until the page has written what it stored to the browser."""
    syncs = page.evaluate("Module.citybusSyncs")
    action()
    end = time.monotonic() + 10
    while time.monotonic() < end and (page.evaluate("Module.citybusSyncs") <= syncs
                                      or page.evaluate("Module.citybusSyncing()")):
        page.pump(0.1)


def into_level(page, player, mark, shots, tag, confirm=None):
    """From the main menu through mode, level and garage into a Day level, past the
    advert and the objective (Enter, or confirm()); returns True once the level's picture
    is on screen."""
    # Each screen says in the log when it is up; a slow phone-sized frame takes its time.
    for x, y, line in ((640, 450, r"^The No Of Levels Completed"),   # PLAY
                       (235, 300, r"^DayLevel are"),                 # DAY
                       (240, 320, r"^Vehicle Selection Enabled")):   # level 1: the garage
        at = len(page.console)
        player.tap(x, y)
        if not check(wait_line(page, line, 20, at) is not None, f"{tag}: tap at ({x}, {y}) opens the next screen"):
            return False
    page.pump(3)  # the garage's loading screen
    for attempt in (1, 2):
        at = len(page.console)
        player.tap(640, 645)  # DRIVE
        if wait_line(page, r"^Scene 2 drawn", 15 if attempt == 1 else 60, at) is not None:
            break
    if not check(any(re.match(r"^Scene 2 drawn", t) for _, t in page.console[mark:]), f"{tag}: the level loads"):
        return False
    page.pump(4)
    opened = [i for i, (_, t) in enumerate(page.console) if i >= mark and "HandleAdOpened" in t]
    closed = [i for i, (_, t) in enumerate(page.console) if i >= mark and "HandleAdClosed" in t]
    if len(opened) > len(closed):
        player.tap(1228, 42, "right", settle=1)  # the advert's close button
    (confirm or (lambda: page.press("Enter")))()  # the objective's OK
    page.pump(1.5)
    return drawn(page.screenshot(os.path.join(shots, f"{tag}-level.png")), f"{tag}: level",
                 (round(player.w * dpr_of(page)), round(player.h * dpr_of(page))))


def dpr_of(page):
    return page.evaluate("window.devicePixelRatio")


def desktop(page, server, shots):
    W, H = 1280, 720
    page.open(server.url("index.html"), W, H)
    check(wait_line(page, r"^Scene 0 drawn", 60, 0) is not None, "desktop: the splash draws")
    check(audio_state(page) == "suspended", f"desktop: audio waits for a gesture ({audio_state(page)})")
    page.pump(1)
    splash = page.screenshot(os.path.join(shots, "desktop-splash.png"))
    drawn(splash, "desktop: splash", (W, H))
    canvas = page.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
    check(canvas == [W, H], f"desktop: the canvas fills the window ({canvas})")
    check(wait_line(page, r"^Scene 1 drawn", 30, 0) is not None, "desktop: the menu follows the splash")
    page.pump(1.5)
    menu = page.screenshot(os.path.join(shots, "desktop-menu.png"))
    drawn(menu, "desktop: menu", (W, H))
    check(difference(splash, menu) > 10, "desktop: the menu is not the splash")

    player = Player(page, W, H)
    player.tap(700, 460)  # the name field: the first gesture
    end = time.monotonic() + 5  # the context resumes asynchronously
    while time.monotonic() < end and audio_state(page) != "running":
        page.pump(0.1)
    check(audio_state(page) == "running", f"desktop: audio runs after the first tap ({audio_state(page)})")
    for ch in "Ana":
        page.press(ch)
    saved_after(page, lambda: player.tap(640, 575))  # NEXT
    check("Ana" in stored_text(page), "desktop: the name is in the stored file")

    mark = len(page.console)
    page.reload()
    check(wait_line(page, r"^Scene 1 drawn", 60, mark) is not None, "reload: the menu is back")
    check("Ana" in stored_text(page), "reload: the name is still stored")
    page.pump(1.5)
    link_opens(page, player, shots)
    # With the name kept there is no name panel: the taps go straight through the menus.
    if into_level(page, player, mark, shots, "desktop"):
        speedo = (1050, 170, 1150, 240)
        player.tap(686, 648)  # START
        page.pump(1)
        still_a = page.screenshot()
        page.pump(0.5)
        still_b = page.screenshot()
        check(difference(still_a, still_b, speedo) < 1, "desktop: the speedometer holds still while the bus stands")
        page.touch_down(0, *player.at(1195, 595, "right"))   # the accelerator
        page.pump(2)
        page.touch_down(1, *player.at(155, 480))             # and the wheel, turned
        for x, y in ((190, 495), (220, 520), (240, 545)):
            page.touch_move(1, *player.at(x, y))
            page.pump(0.2)
        page.pump(1)
        moving = page.screenshot(os.path.join(shots, "desktop-driving.png"))
        page.touch_up(1)
        page.touch_up(0)
        check(difference(still_b, moving, speedo) > 5, "desktop: pedal and wheel together drive the bus")
        check(difference(still_b, moving) > 10, "desktop: the street moves past")
        hidden_tab_pauses(page, shots)
        second_copy(page)


TIMER = (596, 80, 686, 108)  # the level's clock's digits, in device pixels at 1280x720


def hidden_tab_pauses(page, shots):
    """The tab put in the background pauses the level, as a lost focus does on the desktop."""
    a = page.screenshot()
    page.pump(2.2)
    b = page.screenshot()
    check(difference(a, b, TIMER) > 1, "desktop: the level's clock runs")
    page.evaluate("""(() => {
        Object.defineProperty(document, 'hidden', { value: true, configurable: true });
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
        delete document.hidden; delete document.visibilityState;
        return 1; })()""")
    page.pump(1)
    c = page.screenshot(os.path.join(shots, "desktop-hidden-tab.png"))
    page.pump(2.2)
    d = page.screenshot()
    check(difference(c, d, TIMER) < 1 and difference(b, c) > 5,
          "desktop: a hidden tab pauses the level (the clock stops, the pause panel shows)")


def second_copy(page):
    """A second copy of the page (a frame of the same origin, like another tab) says it will
    not save, and the first copy's stored progress stays as it was."""
    mark = len(page.console)
    page.evaluate("""(() => { const f = document.createElement('iframe'); f.id = 'second';
        f.src = 'index.html'; f.style = 'position:fixed;left:0;top:0;width:320px;height:180px;border:0';
        document.body.appendChild(f); return 1; })()""")
    line = wait_line(page, r"Another copy of the game is running", 60, mark)
    check(line is not None, "second copy: says so and runs without saving")
    wait_line(page, r"^Scene 0 drawn", 30, mark)
    page.pump(1)
    page.evaluate("document.getElementById('second').remove(), 1")
    check("Ana" in stored_text(page), "second copy: the first copy's progress is untouched")


def link_opens(page, player, shots):
    """A link the menu opens goes to a new tab, past the desktop opener's check; the game's
    page stays where it was."""
    mark = len(page.console)
    player.tap(638, 606)  # PRIVACY
    line = wait_line(page, r"^Opened https?://\S+ in a new tab$", 10, mark)
    check(line is not None, f"menu: a link opens in a new tab ({line})")
    page.call("Page.bringToFront")
    page.pump(1)
    page.screenshot(os.path.join(shots, "desktop-after-link.png"))


def phone(page, server, shots):
    W, H, DPR = 844, 390, 3
    mark = len(page.console)
    page.open(server.url("index.html").replace("127.0.0.1", "localhost"), W, H, dpr=DPR, mobile=True)
    check(wait_line(page, r"^Scene 0 drawn", 60, mark) is not None, "phone: the splash draws")
    page.pump(1)
    drawn(page.screenshot(os.path.join(shots, "phone-splash.png")), "phone: splash", (W * DPR, H * DPR))
    canvas = page.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
    check(canvas == [W * DPR, H * DPR], f"phone: the canvas has the device's pixels ({canvas})")
    check(wait_line(page, r"^Scene 1 drawn", 30, mark) is not None, "phone: the menu follows the splash")
    page.pump(1.5)
    drawn(page.screenshot(os.path.join(shots, "phone-menu.png")), "phone: menu", (W * DPR, H * DPR))
    hint = page.evaluate("getComputedStyle(document.getElementById('rotate')).display")
    check(hint == "none", f"phone: no rotate hint in landscape ({hint})")
    # A fresh store (another origin): the name panel again, typed on the on-screen keyboard,
    # which needs a focused text element of the page and sends its text as input events.
    player = Player(page, W, H)
    player.tap(700, 460)
    focused = page.evaluate("document.activeElement && document.activeElement.id")
    check(focused == "text-entry", f"phone: the name field brings up the keyboard (focus on {focused})")
    page.call("Input.insertText", {"text": "Zoe"})
    page.pump(0.5)
    saved_after(page, lambda: player.tap(640, 575))  # NEXT
    check("Zoe" in stored_text(page), "phone: the name typed on the on-screen keyboard is stored")
    focused = page.evaluate("document.activeElement && document.activeElement.id")
    check(focused != "text-entry", "phone: the keyboard goes with the name panel")
    into_level(page, player, mark, shots, "phone")

    page.set_viewport(H, W, DPR, mobile=True)
    page.pump(0.5)
    hint = page.evaluate("getComputedStyle(document.getElementById('rotate')).display")
    check(hint == "flex", f"phone upright: asked to turn it ({hint})")


def scenario(page, server):
    mark = len(page.console)
    page.open(server.url("index.html?script=scenarios/menus_to_pickup.scn"), 1280, 720)
    line = wait_line(page, r"^\d+ passed, \d+ failed$", 300, mark)
    m = re.match(r"(\d+) passed, (\d+) failed", line or "")
    check(bool(m) and int(m.group(1)) > 0 and int(m.group(2)) == 0,
          f"scenario through the menus to the boarding: {line}")
    if not m or int(m.group(2)):
        for _, t in page.console[mark:]:
            if "FAIL" in t or "expect" in t:
                print("      " + t)


def browser_main(play, more_args=None):
    """A browser test's main: the page served from --dir, one fresh browser for
    play(page, server, shots, args), and no console errors over all of it."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", required=True, help="the built page (build/web)")
    ap.add_argument("--shots", help="folder for the screenshots")
    if more_args:
        more_args(ap)
    a = ap.parse_args()
    shots = a.shots or os.path.join(a.dir, "..", "web-shots")
    os.makedirs(shots, exist_ok=True)
    with cdp.StaticServer(a.dir) as server, cdp.Browser() as browser:
        page = browser.page
        play(page, server, shots, a)
        check(not page.errors, f"no console errors ({page.errors[:5]})")
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


def main():
    def play(page, server, shots, _):
        for part in (desktop, phone):
            part(page, server, shots)
        scenario(page, server)
    return browser_main(play)


if __name__ == "__main__":
    sys.exit(main())
