#!/usr/bin/env python3
"""A Day level played to its finish in the page with touch, every frame drawn on the canvas:
the test taps through the menus, the objectives' OK, LOAD and UNLOAD while a scenario
(draw=1) waits for them and lets the autopilot drive between the stops. The completion
panel must be drawn (the canvas read back by the scenario's screenshot, and the page as the
browser shows it) and the level's coins paid into the store."""

import base64
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import cdp  # noqa: E402
import page_test as pt  # noqa: E402

check = pt.check
SCRIPT = "index.html?script=scenarios/level_touch.scn&draw=1"
# What the scenario prints when something is up to tap, and where it is at 1280x720.
PROMPTS = (("LoadButton", (640, 545)),
           ("FirstTriggerObjectivePanel", (640, 460)),
           ("UnloadButton", (640, 545)),
           ("SecondTriggerObjectivePanel", (640, 460)))
PANEL = (300, 80, 980, 640)  # inside the completion panel's card, at 1280x720


def canvas_file(page, path):
    """A file the scenario wrote in the page (its screenshots), as bytes."""
    data = page.evaluate(f"""(() => {{ const b = FS.readFile({path!r}); let s = '';
        for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));
        return btoa(s); }})()""")
    return base64.b64decode(data)


def pale_share(png, box):
    """The share of the box's pixels that are the card's near-white."""
    _, _, rows = cdp.read_png(png)
    x0, y0, x1, y1 = box
    pale = n = 0
    for y in range(y0, y1, 4):
        for x in range(x0, x1, 4):
            r, g, b = rows[y][x][:3]
            pale += min(r, g, b) > 225
            n += 1
    return pale / max(n, 1)


def play(page, server, shots, tag, width, height, dpr=1, mobile=False):
    started = time.monotonic()
    mark = len(page.console)
    url = server.url(SCRIPT)
    page.open(url.replace("127.0.0.1", "localhost") if mobile else url, width, height, dpr=dpr, mobile=mobile)
    if not check(pt.wait_line(page, r"^Scene 1 drawn", 60, mark) is not None, f"{tag}: the menu draws"):
        return
    page.pump(1.5)
    player = pt.Player(page, width, height)
    # The scenario wiped the store: the name panel first.
    player.tap(700, 460)
    page.call("Input.insertText", {"text": "Ana"})
    page.pump(0.3)
    player.tap(640, 575)  # NEXT

    def ok():
        if pt.wait_line(page, r"^StartObjectivePanel = active", 30, mark) is not None:
            player.tap(640, 460)

    if not pt.into_level(page, player, mark, shots, tag, confirm=ok):
        return
    for name, (x, y) in PROMPTS:
        at = len(page.console)
        if not check(pt.wait_line(page, rf"^{name} = active", 120, mark) is not None, f"{tag}: {name} shows"):
            break
        page.pump(0.5)
        player.tap(x, y)
        if name == "LoadButton":
            page.screenshot(os.path.join(shots, f"{tag}-boarding.png"))
    line = pt.wait_line(page, r"^\d+ passed, \d+ failed$", 120, mark)
    m = re.match(r"(\d+) passed, (\d+) failed", line or "")
    if not check(bool(m) and int(m.group(2)) == 0, f"{tag}: the scenario: {line}"):
        for _, t in page.console[mark:]:
            if t.startswith(("FAILED", "  expected", "  found")):
                print("      " + t)
    cash = pt.wait_line(page, r"^pref TotalCash = \d+$", 1, mark)
    check(cash is not None and int(cash.split()[-1]) > 500, f"{tag}: the coins are paid into the store ({cash})")

    size = (round(width * dpr), round(height * dpr))
    try:
        before, after = canvas_file(page, "/shots/level.png"), canvas_file(page, "/shots/complete.png")
    except cdp.CdpError as e:
        check(False, f"{tag}: the scenario's screenshots ({e})")
        return
    shown = page.screenshot(os.path.join(shots, f"{tag}-complete-page.png"))
    for png, name in ((before, "level"), (after, "complete")):
        with open(os.path.join(shots, f"{tag}-{name}-canvas.png"), "wb") as f:
            f.write(png)
    pt.drawn(before, f"{tag}: the level, read from the canvas", size)
    pt.drawn(after, f"{tag}: the finish, read from the canvas", size)
    (x0, y0), (x1, y1) = player.at(*PANEL[:2]), player.at(*PANEL[2:])
    box = tuple(round(v * dpr) for v in (x0, y0, x1, y1))
    was, now = pale_share(before, box), pale_share(after, box)
    check(now > 0.5 and was < 0.2, f"{tag}: the completion panel is drawn (its card fills {now:.0%}, before {was:.0%})")
    check(pt.difference(after, shown, box) < 8, f"{tag}: the page shows the frame that was read back")
    print(f"      {tag}: {time.monotonic() - started:.0f} s", flush=True)


def main():
    def sizes(ap):
        ap.add_argument("--sizes", default="desktop", help="desktop, phone (844x390 at device pixel ratio 3) or both")

    def both(page, server, shots, a):
        if a.sizes in ("desktop", "both"):
            play(page, server, shots, "trip-desktop", 1280, 720)
        if a.sizes in ("phone", "both"):
            play(page, server, shots, "trip-phone", 844, 390, dpr=3, mobile=True)
    return pt.browser_main(both, sizes)


if __name__ == "__main__":
    sys.exit(main())
