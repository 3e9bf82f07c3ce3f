/*
 * Builds a canvas with two text cards and refreshes them each frame from the world's notices.
 * install creates both cards hidden and stores references to them; lateUpdate then fills, shows or
 * hides them. The component sits on the canvas and not on a card, so hiding a card does not switch
 * off the object that updates it.
 */
#include "app/NoticeOverlay.h"

#include "content/UiBuilder.h"
#include "platform/core/World.h"

namespace cb {

using ui::Anchor;
using ui::Style;
using ui::UiBuilder;

CB_REFLECT(NoticeOverlay) {}

NoticeOverlay& NoticeOverlay::install(World& world) {
    UiBuilder b(world);
    // Above the ads too: a notice is about the game itself.
    GameObject& canvas = b.canvas("NoticeCanvas", 1100);
    world.dontDestroyOnLoad(canvas);
    auto& overlay = canvas.addComponent<NoticeOverlay>();
    // Below the level's title and timer, above the driving controls.
    auto card = [&](const char* name, glm::vec2 at, glm::vec2 size, float font, Color color,
                    Ref<Text>& text) -> GameObject& {
        Image& panel = b.panel(canvas, name, Anchor::Top, at, size, color, 16);
        panel.raycastTarget = false;
        Text& t = b.text(panel.gameObject(), "Text", "", Anchor::Center, {0, 0}, size - glm::vec2(40, 8), font,
                         Style::textLight(), Text::Align::Center, true);
        text = &t;
        panel.gameObject().setActive(false);
        return panel.gameObject();
    };
    overlay.notice_ = &card("Notice", {0, 150}, {760, 64}, 22, Style::panel(), overlay.noticeText_);
    overlay.status_ = &card("StatusNotice", {0, 212}, {700, 44}, 20, Color::bytes(150, 50, 40, 235),
                            overlay.statusText_);
    return overlay;
}

void NoticeOverlay::lateUpdate() {
    Notices& n = world().notices();
    // The unscaled clock is passed, so a time scale of 0 does not hold a notice's timing still.
    const Notices::Notice* now = n.current(world().time().unscaledTime);
    notice_->setActive(now != nullptr);
    if (now) noticeText_->text = now->text;
    std::string lines;
    // The separator goes only between texts: A and B give "A  |  B". With no status the string
    // stays empty, which hides the card below.
    for (const auto& [topic, text] : n.status()) lines += (lines.empty() ? "" : "  |  ") + text;
    status_->setActive(!lines.empty());
    statusText_->text = lines;
}

}  // namespace cb
