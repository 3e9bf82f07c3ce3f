#!/usr/bin/env python3
"""A phone player's page (844x390, touch only): a name typed on an on-screen keyboard that
composes its words and deletes with its own key reaches the game as typed, and the name
panel opened again hands the stored name to the keyboard; a level under the hint to turn
the phone sideways pauses, as a hidden tab does."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import page_test as pt  # noqa: E402

check = pt.check
W, H = 844, 390


def entry_value(page):
    return page.evaluate("document.getElementById('text-entry').value")


def keyboard(page, player):
    """Types as a predictive keyboard does: each word composed letter by letter and then
    committed, a deletion made in the focused field itself (no key reaches the game)."""
    player.tap(700, 460)  # the name field
    for draft in ("Z", "Zo", "Zoe"):
        page.call("Input.imeSetComposition", {"text": draft, "selectionStart": len(draft),
                                              "selectionEnd": len(draft)})
        page.pump(0.2)
    page.call("Input.insertText", {"text": "Zoe"})
    page.pump(0.3)
    page.evaluate("document.execCommand('delete'), 1")
    page.pump(0.5)
    pt.saved_after(page, lambda: player.tap(640, 575))  # NEXT
    stored = pt.stored_text(page)
    check("Zo" in stored and "Zoe" not in stored and "ZZo" not in stored,
          "the composed and corrected name is stored as typed")
    # The driver's card opens the panel again with the stored name in its field: the
    # keyboard must hold it too, or its delete key would have nothing to delete.
    player.tap(225, 78)
    player.tap(700, 460)
    got = entry_value(page)
    check(got == "Zo", f"the keyboard is given the stored name to edit ({got!r})")
    player.tap(640, 575)


def covered_pauses(page, player, shots):
    """Turned upright mid-level the page shows only its hint; turned back, the level is
    paused: the clock has stopped and the pause panel is up."""
    s = player.s
    timer = tuple(round(v) for v in (W / 2 + (596 - 640) * s, 80 * s, W / 2 + (686 - 640) * s, 108 * s))
    player.tap(686, 648)  # START
    page.pump(1)
    a = page.screenshot()
    page.pump(2.2)
    b = page.screenshot()
    check(pt.difference(a, b, timer) > 1, "the level's clock runs")
    page.set_viewport(H, W, mobile=True)
    page.pump(1)
    hint = page.evaluate("getComputedStyle(document.getElementById('rotate')).display")
    check(hint == "flex", f"upright: the hint covers the game ({hint})")
    page.set_viewport(W, H, mobile=True)
    # The pause brings its advert stand-in; once it is skipped the pause panel stays still.
    page.pump(5)
    player.tap(1125, 640, "right")  # SKIP, once its countdown is over
    page.pump(1.5)
    c = page.screenshot(os.path.join(shots, "phone-turned-back.png"))
    page.pump(2.2)
    d = page.screenshot()
    still, covered = pt.difference(c, d, timer), pt.difference(b, c)
    check(still < 1 and covered > 5, "turned back: the level waits paused (the clock stopped, "
          f"the pause panel shows): clock changed {still:.2f}, picture {covered:.1f}")


def play(page, server, shots, _):
    # localhost: a secure origin, as a phone's installed page is; a fresh store.
    page.open(server.url("index.html").replace("127.0.0.1", "localhost"), W, H, mobile=True)
    if not check(pt.wait_line(page, r"^Scene 1 drawn", 60, 0) is not None, "the menu draws"):
        return
    page.pump(1.5)
    player = pt.Player(page, W, H)
    keyboard(page, player)
    if pt.into_level(page, player, 0, shots, "phone-turn"):
        covered_pauses(page, player, shots)


if __name__ == "__main__":
    sys.exit(pt.browser_main(play))
