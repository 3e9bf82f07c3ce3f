/*
 * Fills a world with the splash screen's objects in one pass: the loading script, the flag
 * carrier, the ad service, a camera and the picture on a canvas. Nothing is kept between calls, so
 * calling it twice on the same world would add a second set. The picture is nested: the blocks and
 * road hang under the background, the logo and texts under the canvas, so each group follows its
 * own parent.
 */
#include "content/splash/SplashScene.h"

#include "ads/AdsScript.h"
#include "content/GameRewards.h"
#include "content/Skies.h"
#include "content/UiBuilder.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Spinner.h"
#include "shell/SplashLoading.h"
#include "shell/dontDestryOnLoad.h"
#include "shell/loadingIconRotator.h"

namespace cb {

using ui::Anchor;
using ui::Style;
using ui::UiBuilder;

void buildSplashScene(World& w, Scene& scene) {
    scene.renderSettings.skybox = content::sky(0);
    w.createObject("Splash").addComponent<SplashLoading>();
    w.createObject("Flags").addComponent<dontDestryOnLoad>();

    // The slots the screens use: main menu and level selection (smart and bottom corners),
    // the side and pause panels (bottom-left large), the loading panels (top large) and the
    // level's two top corners.
    auto& ads = w.createObject("AdService").addComponent<AdsScript>();
    // The settings are assigned right after addComponent, before control returns to the caller.
    // GameRewards is handed over through a shared pointer, so it lives as long as the service
    // holds it.
    ads.isTest = true;
    ads.rewards = std::make_shared<GameRewards>();
    ads.Req_SmartBanner = true;
    ads.Req_TopLeftBanner = true;
    ads.Req_TopRightBanner = true;
    ads.Req_BottomLeftBanner = true;
    ads.Req_BottomRightBanner = true;
    ads.Req_TopLeftLargeBanner = true;
    ads.Req_TopRightLargeBanner = true;
    ads.Req_BottomLeftLargeBanner = true;
    ads.Req_RewardedVideo = true;

    w.createObject("SplashCamera").addComponent<Camera>();

    UiBuilder b(w);
    GameObject& canvas = b.canvas("SplashCanvas", 0);
    GameObject& bg = b.fill(canvas, "Background");
    auto& sky = bg.addComponent<Image>();
    sky.color = Color::bytes(24, 52, 96);
    sky.shape = Image::Shape::Rect;
    static const float heights[] = {140, 220, 170, 280, 190, 240, 150, 300, 180, 230, 160, 260, 200, 170};
    // The 14 here must match the number of heights. Blocks start 91.4 apart and are 86 wide,
    // leaving gaps of 5.4; the last starts at 1188.2 and ends at 1274.2, so the row spans about
    // 1280.
    for (int i = 0; i < 14; ++i)
        b.image(bg, "Block" + std::to_string(i), Anchor::BottomLeft, {91.4f * static_cast<float>(i), -70},
                {86, heights[i]}, Color::bytes(38, 72, 124))
            .cornerRadius = 4;
    Image& road = b.image(bg, "Road", Anchor::Bottom, {0, 0}, {1400, 74}, Color::bytes(44, 48, 58));
    road.shape = Image::Shape::Rect;

    Image& badge = b.image(canvas, "Logo", Anchor::Center, {0, -130}, {200, 200}, Style::accent());
    badge.shape = Image::Shape::Circle;
    badge.shadow = true;
    // Parented to the badge rather than the canvas, so its centre offset of zero keeps it in the
    // middle of the circle wherever the badge is moved.
    b.image(badge.gameObject(), "Bus", Anchor::Center, {0, 0}, {130, 130}, Style::panel(), "bus");
    Text& title = b.text(canvas, "Title", "City Bus", Anchor::Center, {0, 40}, {800, 110}, 96, Style::textLight(),
                         Text::Align::Center, true);
    title.shadow = true;
    b.text(canvas, "Tagline", "Pick them up. Drop them off. Beat the clock.", Anchor::Center, {0, 112}, {900, 44}, 30,
           Style::accent());
    // Both components go on the icon's own object, so they share its one transform.
    Image& spinner = b.image(canvas, "LoadingIcon", Anchor::Bottom, {0, -120}, {56, 56}, Style::textLight(), "spinner");
    spinner.gameObject().addComponent<Spinner>();
    spinner.gameObject().addComponent<loadingIconRotator>();
}

}  // namespace cb
