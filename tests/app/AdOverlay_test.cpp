/*
 * Checks the overlay that puts the simulated ad networks' state on screen as ordinary UI objects.
 * The tests change that state through the networks, run a frame or more, and then look up the
 * overlay's objects by path; a frame must pass after each change before the view reflects it.
 * Clicking the skip and close buttons checks the way back, from the overlay to the ad on screen.
 */
#include <gtest/gtest.h>

#include "app/AdOverlay.h"
#include "content/BannerSlots.h"
#include "platform/adnet/AdNetworks.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

using namespace cb;

namespace {
class AdOverlayTest : public ::testing::Test {
protected:
    // Short times keep the frame counts low: at 60 frames a second a load of 0.1 s takes about 6
    // frames, so the step(12) calls below leave room to spare.
    AdOverlayTest() {
        AdSettings s;
        s.loadSeconds = 0.1;
        s.videoSeconds = 2;
        nets = &world.addModule(std::make_unique<AdNetworks>(s));
        AdOverlay::install(world);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.frame(1 / 60.f);
    }
    GameObject& at(const char* path) {
        GameObject* o = world.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Declared before world, which is constructed from it: members are built in this order and
    // destroyed in reverse.
    MemoryPreferenceStore prefs;
    World world{prefs};
    AdNetworks* nets = nullptr;
};
}  // namespace

TEST_F(AdOverlayTest, BannersAppearAtTheirAnchorsInTheirSizesOnlyWhileVisible) {
    auto small = nets->a().createBanner("unit", BannerSize, AdPosition::BottomRight);
    auto large = nets->a().createBanner("unit", MediumRectangleSize, AdPosition::TopLeft);
    small->load(AdRequest::plain());
    large->load(AdRequest::plain());
    large->hide();
    step(12);
    GameObject& view = at("AdOverlayCanvas/AdBanners/AdBanner0");
    EXPECT_TRUE(view.activeInHierarchy());
    EXPECT_EQ(world.findPath("AdOverlayCanvas/AdBanners/AdBanner1"), nullptr);  // the hidden one needs no view
    const Rect r = view.getComponent<RectTransform>()->canvasRect();
    EXPECT_FLOAT_EQ(r.w, 320 * ui::kBannerUnitsPerDp);
    EXPECT_FLOAT_EQ(r.h, 50 * ui::kBannerUnitsPerDp);
    // The right and bottom edges meet the corner of a 1280 by 720 canvas, with y growing
    // downwards.
    EXPECT_FLOAT_EQ(r.x + r.w, 1280);
    EXPECT_FLOAT_EQ(r.y + r.h, 720);

    small->hide();
    large->show();
    step();
    // The large banner now appears in AdBanner0, which held the small one: views are handed to
    // whichever banners are visible and belong to none of them.
    const Rect l = at("AdOverlayCanvas/AdBanners/AdBanner0").getComponent<RectTransform>()->canvasRect();
    EXPECT_FLOAT_EQ(l.x, 0);
    EXPECT_FLOAT_EQ(l.y, 0);
    EXPECT_FLOAT_EQ(l.h, 250 * ui::kBannerUnitsPerDp);
    large->hide();
    step();
    // The view outlives its banner and is merely switched off.
    EXPECT_FALSE(at("AdOverlayCanvas/AdBanners/AdBanner0").activeInHierarchy());
}

TEST_F(AdOverlayTest, AVideoCountsDownWithSkipThenLeavesAndAnInterstitialClosesByItsButton) {
    nets->b().initialize("game", true);
    step(12);
    ASSERT_TRUE(nets->b().isReady("rewardedVideo"));
    nets->b().show("rewardedVideo");
    step();
    EXPECT_TRUE(at("AdOverlayCanvas/AdScreen").activeInHierarchy());
    EXPECT_EQ(at("AdOverlayCanvas/AdScreen/AdCountdown").getComponent<Text>()->text, "2 s");
    EXPECT_TRUE(at("AdOverlayCanvas/AdScreen/AdSkipButton").activeInHierarchy());
    EXPECT_FALSE(at("AdOverlayCanvas/AdScreen/AdCloseButton").activeInHierarchy());
    // With the frame before, 91 frames or about 1.52 s of the 2 s have run. The 0.48 s left read
    // "1 s", so a part of a second counts as a whole one.
    step(90);
    EXPECT_EQ(at("AdOverlayCanvas/AdScreen/AdCountdown").getComponent<Text>()->text, "1 s");
    at("AdOverlayCanvas/AdScreen/AdSkipButton").getComponent<Button>()->click();
    step();
    EXPECT_FALSE(nets->screen().showing().has_value());
    EXPECT_FALSE(at("AdOverlayCanvas/AdScreen").activeInHierarchy());

    auto inter = nets->a().createInterstitial("unit");
    inter->load(AdRequest::plain());
    step(12);
    inter->show();
    step();
    // The reverse of the video: an interstitial offers the close button and no skip.
    EXPECT_TRUE(at("AdOverlayCanvas/AdScreen/AdCloseButton").activeInHierarchy());
    EXPECT_FALSE(at("AdOverlayCanvas/AdScreen/AdSkipButton").activeInHierarchy());
    at("AdOverlayCanvas/AdScreen/AdCloseButton").getComponent<Button>()->click();
    step();
    EXPECT_FALSE(at("AdOverlayCanvas/AdScreen").activeInHierarchy());
}
