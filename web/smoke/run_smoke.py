#!/usr/bin/env python3
"""The smoke page in headless Chromium: it must load without errors, report every check ok,
draw its triangle at desktop and phone sizes, see touch, mouse and keys, start its audio on
the first tap, and keep its stored counter across a reload."""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import cdp  # noqa: E402

failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


def near(px, want, tol=40):
    return all(abs(a - b) <= tol for a, b in zip(px[:3], want))


ORANGE, BLUE = (255, 128, 0), (26, 51, 153)


def look(page, path, width, height, dpr):
    """The screenshot has device pixels and shows the triangle on the clear colour."""
    w, h, rows = cdp.read_png(page.screenshot(path))
    check((w, h) == (round(width * dpr), round(height * dpr)), f"screenshot {w}x{h} at {width}x{height} dpr {dpr}")
    mid, corner = rows[h // 2][w // 2], rows[3][3]
    check(near(mid, ORANGE) and near(corner, BLUE), f"screenshot shows the triangle (middle {mid[:3]}, corner {corner[:3]})")


def saw(page, pattern, what, timeout=10, start=0):
    """Checks that a console line matching pattern arrives; returns it (or None)."""
    try:
        line = page.wait_console(pattern, timeout, start)
    except cdp.CdpError:
        line = None
    check(line is not None, what)
    return line


def lines_since(page, start, pattern):
    return [t for _, t in page.console[start:] if re.search(pattern, t)]


def loads_count(line):
    m = re.search(r"loads=(\d+)", line)
    return int(m.group(1)) if m else -1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", required=True, help="the built smoke page")
    ap.add_argument("--shots", help="folder for the screenshots")
    a = ap.parse_args()
    shots = a.shots or os.path.join(a.dir, "shots")

    with cdp.StaticServer(a.dir) as server, cdp.Browser() as browser:
        page = browser.page

        # Desktop size, mouse and keyboard.
        page.open(server.url("index.html"), 1280, 720, dpr=1)
        result = page.wait_console(r"^smoke: ", 90)
        check(result == "smoke: ok", f"desktop checks: {result}")
        check(any(t == "canvas: css=1280x720 dpr=1 drawable=1280x720" for _, t in page.console),
              "canvas fills 1280x720")
        first = loads_count(page.wait_console(r"^sqlite: "))
        check(first >= 1, f"stored counter read ({first})")
        state = page.wait_console(r"^audio: (suspended|running)")
        print("      before any gesture:", state)
        mark = len(page.console)
        page.click(640, 360)
        saw(page, r"^event: mouse-down left x=640 y=360", "mouse press reaches SDL at its position", start=mark)
        saw(page, r"^event: mouse-up left", "mouse release reaches SDL", start=mark)
        page.press(" ")
        page.press("ArrowUp")
        saw(page, r"^event: key-down Space", "Space reaches SDL", start=mark)
        saw(page, r"^event: key-up Up", "ArrowUp reaches SDL as Up", start=mark)
        saw(page, r"^audio: running", "audio running after a gesture")
        look(page, os.path.join(shots, "desktop-1280x720.png"), 1280, 720, 1)

        # Stored counter after a reload.
        page.reload()
        page.wait_console(r"^smoke: ", 90, mark)
        second = loads_count(page.wait_console(r"^sqlite: ", 10, mark))
        check(second == first + 1, f"stored counter kept across a reload ({first} -> {second})")

        # A phone in landscape: 844x390 CSS pixels at device pixel ratio 3, two fingers at once.
        mark = len(page.console)
        page.open(server.url("index.html"), 844, 390, dpr=3, mobile=True)
        result = page.wait_console(r"^smoke: ", 90, mark)
        check(result == "smoke: ok", f"phone checks: {result}")
        saw(page, r"^canvas: css=844x390 dpr=3 drawable=2532x1170", "canvas has the phone's device pixels",
            start=mark)
        mark = len(page.console)
        page.touch_down(0, 100, 300)
        page.touch_down(1, 700, 300)
        page.pump(0.3)
        page.touch_up(1)
        page.pump(0.3)
        first_up = lines_since(page, mark, r"^event: finger-up")
        page.touch_up(0)
        page.pump(0.3)
        downs = lines_since(page, mark, r"^event: finger-down")
        ups = lines_since(page, mark, r"^event: finger-up")

        def x_of(line):
            return float(re.search(r"x=([\d.]+)", line).group(1))
        ids = {re.search(r"id=(\d+)", d).group(1) for d in downs}
        check(len(downs) == 2 and len(ids) == 2 and abs(x_of(downs[0]) - 100 / 844) < 0.01
              and abs(x_of(downs[1]) - 700 / 844) < 0.01, f"two fingers down at once, at their positions ({downs})")
        check(len(first_up) == 1 and abs(x_of(first_up[0]) - 700 / 844) < 0.01,
              f"lifting one finger leaves the other down ({first_up})")
        check(len(ups) == 2 and abs(x_of(ups[1]) - 100 / 844) < 0.01, f"then the other lifts ({ups})")
        look(page, os.path.join(shots, "phone-844x390-dpr3.png"), 844, 390, 3)

        page.pump(0.5)
        check(not page.errors, "no page errors" + ("" if not page.errors else ": " + "; ".join(page.errors)))
        print("console:")
        for kind, text in page.console:
            print(f"  [{kind}] {text}")

    print(f"web smoke: {len(failures)} check(s) failed" if failures else "web smoke: all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except cdp.CdpError as e:
        print("FAIL  " + str(e))
        sys.exit(1)
