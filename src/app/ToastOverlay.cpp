/*
 * Shows one line of text on a panel and hides it when its time is up. Each overlay is found by its
 * canvas name or built on first request; show() sets the text and end time and activates the
 * panel, and lateUpdate() deactivates it. The panel's active flag is what tells whether a line is
 * showing.
 */
#include "app/ToastOverlay.h"

#include "content/UiBuilder.h"
#include "platform/core/World.h"

namespace cb {

using ui::Anchor;
using ui::Style;
using ui::UiBuilder;

CB_REFLECT(ToastOverlay) {}

ToastOverlay& ToastOverlay::of(World& world) { return find(world, "ToastCanvas", 96, true); }

ToastOverlay& ToastOverlay::captions(World& world) { return find(world, "CaptionCanvas", -150, false); }

ToastOverlay& ToastOverlay::find(World& world, const std::string& name, float offset, bool top) {
    if (GameObject* existing = world.findPath(name))
        if (auto* t = existing->getComponent<ToastOverlay>()) return *t;
    UiBuilder b(world);
    // Above the game and the ads alike.
    GameObject& canvas = b.canvas(name, 1100);
    world.dontDestroyOnLoad(canvas);
    auto& toast = canvas.addComponent<ToastOverlay>();
    Image& pill = b.panel(canvas, "Toast", top ? Anchor::Top : Anchor::Bottom, {0, offset}, {900, 52},
                          Color::bytes(14, 22, 40, 235), 26);
    pill.raycastTarget = false;
    Text& text = b.text(pill.gameObject(), "ToastText", "", Anchor::Center, {0, 0}, {860, 44}, 22, Style::textLight());
    text.raycastTarget = false;
    // Only the panel is switched off: the component sits on the canvas, outside what it hides.
    pill.gameObject().setActive(false);
    toast.pill_ = &pill.gameObject();
    toast.text_ = &text;
    return toast;
}

void ToastOverlay::show(std::string text, double seconds) {
    text_->text = std::move(text);
    // Unscaled, so slowing the game does not hold the line: shown at 10.0 for 3.5 seconds, it goes
    // at the first late update from 13.5 on.
    until_ = world().time().unscaledTime + seconds;
    pill_->setActive(true);
}

std::string ToastOverlay::shown() const {
    return pill_->activeSelf() ? text_->text : std::string();
}

void ToastOverlay::lateUpdate() {
    if (pill_->activeSelf() && world().time().unscaledTime >= until_) pill_->setActive(false);
}

}  // namespace cb
