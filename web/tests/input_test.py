#!/usr/bin/env python3
"""The page's gamepad and sound in headless Chromium. The browser has no pad of its own, so
a standard-mapping pad is put in place of navigator.getGamepads() before the game starts:
the game must see it, and its A and Start must take the player through the menus. The
page's sound output is tapped where it meets the speakers: silent before the first tap,
music once the player has tapped. With --wav FILE the tap also records a few seconds of
what came out."""

import argparse
import base64
import os
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import cdp  # noqa: E402
from page_test import check, difference, failures, wait_line  # noqa: E402

# Runs in the page before its own scripts: a fake pad, and a tap on everything that is
# connected to the speakers (a level meter, and a recorder when asked for).
PREPARE = r"""
(() => {
  const pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
               timestamp: 1, axes: [0, 0, 0, 0],
               buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
  navigator.getGamepads = () => [pad, null, null, null];
  window.testPad = {
    button(i, down) {
      pad.buttons[i] = {pressed: down, touched: down, value: down ? 1 : 0};
      pad.timestamp += 1;
    },
    connect() {
      const e = new Event('gamepadconnected');
      e.gamepad = pad;
      window.dispatchEvent(e);
    },
  };

  const taps = [];
  const record = {frames: [], seconds: 0, rate: 0};
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (dest, ...rest) {
    if (dest instanceof AudioDestinationNode) {
      const meter = this.context.createAnalyser();
      meter.fftSize = 2048;
      connect.call(this, meter);
      taps.push(meter);
      const rec = this.context.createScriptProcessor(4096, 1, 1);
      rec.onaudioprocess = (e) => {
        if (record.frames.length * 4096 >= record.seconds * e.inputBuffer.sampleRate) return;
        record.rate = e.inputBuffer.sampleRate;
        record.frames.push(Float32Array.from(e.inputBuffer.getChannelData(0)));
      };
      connect.call(this, rec);
      connect.call(rec, dest);
    }
    return connect.call(this, dest, ...rest);
  };
  window.testAudio = {
    taps: () => taps.length,
    peak() {
      let peak = 0;
      const d = new Float32Array(2048);
      for (const m of taps) {
        m.getFloatTimeDomainData(d);
        for (const v of d) peak = Math.max(peak, Math.abs(v));
      }
      return peak;
    },
    record(seconds) { record.frames = []; record.seconds = seconds; },
    recorded() {
      const n = record.frames.reduce((a, f) => a + f.length, 0);
      const pcm = new Int16Array(n);
      let i = 0;
      for (const f of record.frames)
        for (const v of f) pcm[i++] = Math.max(-32768, Math.min(32767, Math.round(v * 32767)));
      let s = '';
      const bytes = new Uint8Array(pcm.buffer);
      for (let j = 0; j < bytes.length; j += 8192) s += String.fromCharCode(...bytes.subarray(j, j + 8192));
      return {rate: record.rate, data: btoa(s)};
    },
  };
})();
"""

# The standard mapping's button numbers.
A, B, START = 0, 1, 9


def loudest(page, seconds):
    """The highest sample level seen at the speakers over a few looks."""
    peak = 0.0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        peak = max(peak, page.evaluate("testAudio.peak()") or 0.0)
        page.pump(0.1)
    return peak


def press(page, button):
    page.evaluate(f"testPad.button({button}, true)")
    page.pump(0.3)
    page.evaluate(f"testPad.button({button}, false)")
    page.pump(0.3)


def write_wav(path, rate, pcm):
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(pcm)) + pcm)


def run(page, server, wav):
    # A returning player: named, past the first start, so the menu opens on its home screen.
    page.open(server.url("index.html?script=scenarios/returning_player.scn"), 1280, 720)
    check(wait_line(page, r"passed, 0 failed", 60, 0) is not None, "the store is seeded")
    end = time.monotonic() + 10
    while time.monotonic() < end and (page.evaluate("Module.citybusSyncing()") or
                                      page.evaluate("Module.citybusSyncs") < 1):
        page.pump(0.1)

    page.call("Page.addScriptToEvaluateOnNewDocument", {"source": PREPARE})
    page.open(server.url("index.html"), 1280, 720)
    page.evaluate("testPad.connect()")
    pad = wait_line(page, r"^Gamepad: ", 30, 0)
    check(pad is not None, f"the game opens the pad ({pad})")
    check(wait_line(page, r"^Scene 1 drawn", 60, 0) is not None, "the menu follows the splash")
    page.pump(1.5)
    peak = loudest(page, 1.5)
    check(peak == 0, f"silent before any gesture (peak {peak:.4f})")

    # The pad is no gesture to the browser: the first tap starts the sound.
    page.tap(200, 700)
    peak = loudest(page, 3)
    check(peak > 0.01, f"sound at the speakers after the first tap (peak {peak:.4f}, "
          f"{page.evaluate('testAudio.taps()')} outputs tapped)")
    if wav:
        page.evaluate("testAudio.record(4)")
        page.pump(5)
        got = page.evaluate("testAudio.recorded()")
        write_wav(wav, int(got["rate"]), base64.b64decode(got["data"]))
        print(f"wrote {wav} at {int(got['rate'])} Hz", flush=True)

    home = page.screenshot()
    at = len(page.console)
    press(page, A)  # PLAY: the home screen's own prompt
    check(wait_line(page, r"^The No Of Levels Completed", 10, at) is not None, "the pad's A plays")
    page.pump(1)
    modes = page.screenshot()
    press(page, START)  # the way back
    page.pump(1)
    back = page.screenshot()
    away, again = difference(home, modes), difference(home, back)
    check(away > 10 and again < away / 3,
          f"the pad's Start goes back home (mode screen {away:.1f} from home, back {again:.1f})")
    check(not page.errors, "no console errors" + ("" if not page.errors else f": {page.errors[:3]}"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", required=True, help="the built page")
    ap.add_argument("--wav", help="also record a few seconds of the sound into this file")
    a = ap.parse_args()
    with cdp.StaticServer(a.dir) as server, cdp.Browser() as browser:
        run(browser.page, server, a.wav)
    print(f"{len(failures)} failed", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
