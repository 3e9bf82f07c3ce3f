#!/usr/bin/env python3
"""The page's figures: its compressed download (wasm + js + data, gzip -9 as a static host
sends them) and the time from the start of loading to the splash's first frame in headless
Chromium with its software GL, over fresh loads (nothing cached: the server says no-store).

  bench/web_figures.py [--dir build/web] [--runs 5]
Targets: download <= 8 MB compressed, first frame <= 2000 ms."""

import argparse
import gzip
import os
import re
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
import cdp  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "web"))
    ap.add_argument("--runs", type=int, default=5)
    a = ap.parse_args()

    total_raw = total_gz = 0
    print(f"{'file':<20}{'bytes':>12}{'gzip -9':>12}")
    for name in ("citybus.wasm", "citybus.js", "citybus.data", "index.html"):
        with open(os.path.join(a.dir, name), "rb") as f:
            raw = f.read()
        gz = len(gzip.compress(raw, 9))
        total_raw += len(raw)
        total_gz += gz
        print(f"{name:<20}{len(raw):>12,}{gz:>12,}")
    print(f"{'download':<20}{total_raw:>12,}{total_gz:>12,}   ({total_gz / 1e6:.2f} MB of 8 MB)")

    times = []
    with cdp.StaticServer(a.dir) as server, cdp.Browser() as browser:
        page = browser.page
        for _ in range(a.runs):
            mark = len(page.console)
            page.open(server.url("index.html"), 1280, 720)
            line = page.wait_console(r"^Page: first frame \d+ ms", 60, mark)
            times.append(int(re.search(r"(\d+) ms", line).group(1)))
            page.open("about:blank")
    print(f"load to the splash's first frame, {a.runs} loads: median {statistics.median(times):.0f} ms, "
          f"best {min(times)} ms, worst {max(times)} ms (target 2000 ms)")


if __name__ == "__main__":
    main()
