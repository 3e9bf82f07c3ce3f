/*
 * Draws the state of the local ad networks as interface. install builds the canvas and the
 * full-screen ad once; from then on lateUpdate copies the networks' state into the views each
 * frame. The buttons change nothing here themselves: they tell the network's screen to close or
 * skip, and the next lateUpdate shows the outcome. Banner views are created on demand and reused.
 */
#include "app/AdOverlay.h"

#include <cmath>

#include "content/BannerSlots.h"
#include "content/UiBuilder.h"
#include "platform/adnet/AdNetworks.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace cb {

using ui::Anchor;
using ui::Style;
using ui::UiBuilder;

CB_REFLECT(AdOverlay) {
    cls.method("onClose", &AdOverlay::onClose);
    cls.method("onSkip", &AdOverlay::onSkip);
}


AdOverlay& AdOverlay::install(World& world) {
    UiBuilder b(world);
    // Above every screen of the game.
    GameObject& canvas = b.canvas("AdOverlayCanvas", 1000);
    // Without this the canvas would go with the scene that was loaded when it was built.
    world.dontDestroyOnLoad(canvas);
    auto& overlay = canvas.addComponent<AdOverlay>();
    // Banners first, so that a full-screen ad covers them.
    overlay.bannerLayer_ = &b.fill(canvas, "AdBanners");

    GameObject& screen = b.modal(canvas, "AdScreen", Color::bytes(10, 14, 24, 250));
    b.text(screen, "AdLabel", "Advertisement", Anchor::TopLeft, {24, 18}, {300, 36}, 24, Style::textLight(),
           Text::Align::Left);
    b.image(screen, "AdPicture", Anchor::Center, {0, -60}, {260, 260}, Style::accent(), "bus");
    overlay.creative_ = &b.text(screen, "AdCreative", "", Anchor::Center, {0, 120}, {900, 70}, 44,
                                Style::textLight(), Text::Align::Center, true);
    overlay.countdown_ = &b.text(screen, "AdCountdown", "", Anchor::TopRight, {-110, 18}, {200, 40}, 28,
                                 Style::textLight(), Text::Align::Right);
    Button& skip = b.button(screen, "AdSkipButton", "SKIP", Anchor::BottomRight, {-40, -40}, {200, 64}, Style::panel());
    // The handler is bound by name, so the string must match the one registered in CB_REFLECT.
    skip.onClick.bind(overlay, "onSkip");
    skip.role = Button::Role::Cancel;
    overlay.skipButton_ = &skip.gameObject();
    Button& close = b.iconButton(screen, "AdCloseButton", "close", Anchor::TopRight, {-24, 14}, 56, Style::bad());
    close.onClick.bind(overlay, "onClose");
    close.role = Button::Role::Cancel;
    overlay.closeButton_ = &close.gameObject();
    // Stays hidden until lateUpdate finds an ad on show.
    screen.setActive(false);
    overlay.screen_ = &screen;
    return overlay;
}

GameObject& AdOverlay::bannerView(std::size_t i) {
    // Adds views until index i exists; a view is never removed, only hidden. The placeholder
    // anchor and size given here are replaced by lateUpdate.
    while (banners_.size() <= i) {
        UiBuilder b(world());
        Image& frame = b.panel(*bannerLayer_, "AdBanner" + std::to_string(banners_.size()), Anchor::Center, {0, 0},
                               {100, 100}, Style::panelLight(), 6);
        frame.borderColor = Style::accent();
        frame.borderWidth = 3;
        // Our banners lead nowhere: a press goes on to the game beneath.
        frame.raycastTarget = false;
        b.text(frame.gameObject(), "AdBadge", "Ad", Anchor::TopLeft, {8, 4}, {40, 22}, 16, Style::accent(),
               Text::Align::Left, true);
        b.image(frame.gameObject(), "AdBannerIcon", Anchor::Left, {48, 0}, {32, 32}, Style::info(), "bus").raycastTarget =
            false;
        b.text(frame.gameObject(), "AdBannerText", "", Anchor::Center, {20, 0}, {220, 40}, 20, Style::textDark());
        banners_.push_back(&frame.gameObject());
    }
    return *banners_[i];
}

void AdOverlay::lateUpdate() {
    auto* nets = world().module<AdNetworks>();
    if (!nets) return;
    std::size_t shown = 0;
    // Views are handed out in the order of the visible banners, not tied to one banner, so place,
    // size and text are written anew each frame. If banners 0 and 2 are visible, they use views 0
    // and 1.
    for (const auto& banner : nets->localA().banners()) {
        if (!banner->visible()) continue;
        GameObject& view = bannerView(shown++);
        // The same rectangle the game's layouts keep clear of.
        view.getComponent<RectTransform>()->place(ui::bannerAnchor(banner->position()), {0, 0},
                                                  ui::bannerSize(banner->size()));
        view.findChild("AdBannerText")->getComponent<Text>()->text = banner->creative();
        view.setActive(true);
    }
    // Hides views left over from a frame with more banners: after three visible banners drop to
    // one, views 1 and 2 are switched off.
    for (std::size_t i = shown; i < banners_.size(); ++i) banners_[i]->setActive(false);

    const auto ad = nets->screen().showing();
    screen_->setActive(ad.has_value());
    if (!ad) return;
    creative_->text = ad->creative;
    // Rounded up, so 4.2 s left reads "5 s" and the count does not show 0 while time remains; at
    // zero the text is empty.
    countdown_->text = ad->secondsLeft > 0 ? std::to_string(static_cast<int>(std::ceil(ad->secondsLeft))) + " s" : "";
    // Once the countdown has run out there is nothing left to skip, so the button goes even for a
    // skippable ad.
    skipButton_->setActive(ad->skippable && ad->secondsLeft > 0);
    closeButton_->setActive(ad->closable);
}

void AdOverlay::onClose() {
    if (auto* nets = world().module<AdNetworks>()) nets->screen().close();
}

void AdOverlay::onSkip() {
    if (auto* nets = world().module<AdNetworks>()) nets->screen().skip();
}

}  // namespace cb
