/*
 * Keeps one caption pill on a canvas of its own, built at the first request and found again at
 * later ones. Showing a line sets its text and an end time, and the late update hides the pill
 * once unscaled time reaches that end.
 */
#include "app/CaptionOverlay.h"

#include "content/UiBuilder.h"
#include "platform/core/World.h"

namespace cb {

using ui::Anchor;
using ui::Style;
using ui::UiBuilder;

CB_REFLECT(CaptionOverlay) {}

CaptionOverlay& CaptionOverlay::of(World& world) {
    if (auto* existing = world.findComponent<CaptionOverlay>(true)) return *existing;
    UiBuilder b(world);
    // Above the game and the ads alike, clear of the driving controls' row.
    GameObject& canvas = b.canvas("CaptionCanvas", 1100);
    world.dontDestroyOnLoad(canvas);
    auto& overlay = canvas.addComponent<CaptionOverlay>();
    Image& pill = b.panel(canvas, "Caption", Anchor::Bottom, {0, -150}, {900, 52}, Color::bytes(14, 22, 40, 235), 26);
    pill.raycastTarget = false;
    Text& text = b.text(pill.gameObject(), "CaptionText", "", Anchor::Center, {0, 0}, {860, 44}, 24, Style::textLight(),
                        Text::Align::Center, true);
    pill.gameObject().setActive(false);
    overlay.pill_ = &pill.gameObject();
    overlay.text_ = &text;
    return overlay;
}

void CaptionOverlay::show(std::string text, double seconds) {
    text_->text = std::move(text);
    // A new line restarts the count instead of adding to it: shown at 10 for 3 seconds it ends at
    // 13, and another shown at 12 ends at 15.
    until_ = world().time().unscaledTime + seconds;
    pill_->setActive(true);
}

std::string CaptionOverlay::shown() const {
    return pill_->activeSelf() ? text_->text : std::string();
}

void CaptionOverlay::lateUpdate() {
    if (pill_->activeSelf() && world().time().unscaledTime >= until_) pill_->setActive(false);
}

}  // namespace cb
