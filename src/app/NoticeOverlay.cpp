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
    auto card = [&](const char* name, Anchor a, glm::vec2 at, Color color, Ref<Text>& text) -> GameObject& {
        Image& panel = b.panel(canvas, name, a, at, {900, 64}, color, 16);
        panel.raycastTarget = false;
        Text& t = b.text(panel.gameObject(), "Text", "", Anchor::Center, {0, 0}, {860, 56}, 24, Style::textLight(),
                         Text::Align::Center, true);
        text = &t;
        panel.gameObject().setActive(false);
        return panel.gameObject();
    };
    overlay.notice_ = &card("Notice", Anchor::Top, {0, 96}, Style::panel(), overlay.noticeText_);
    overlay.status_ = &card("StatusNotice", Anchor::Bottom, {0, -120}, Color::bytes(150, 50, 40, 235),
                            overlay.statusText_);
    return overlay;
}

void NoticeOverlay::lateUpdate() {
    Notices& n = world().notices();
    const Notices::Notice* now = n.current(world().time().unscaledTime);
    notice_->setActive(now != nullptr);
    if (now) noticeText_->text = now->text;
    std::string lines;
    for (const auto& [topic, text] : n.status()) lines += (lines.empty() ? "" : "  |  ") + text;
    status_->setActive(!lines.empty());
    statusText_->text = lines;
}

}  // namespace cb
