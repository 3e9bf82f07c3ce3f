/*
 * Checks which banners and which full-screen ad the placement components bring up or take down as
 * their panels become active and inactive. The fixture builds a service with all eleven banner
 * slots requested and reduces their state to a set of names, so one parameterised test can compare
 * it with a table row per component. The separate tests below cover network B being ready, a
 * destroyed panel, a world with no service, and the demo screen's direct calls.
 */
#include <gtest/gtest.h>

#include <set>

#include "ads/AdsFixture.h"
#include "ads/DemoScript.h"
#include "ads/ExitSetingAds.h"
#include "ads/FAilPauseComp.h"
#include "ads/FREECoinsPanelBanners.h"
#include "ads/GamePlayLoadingBanner.h"
#include "ads/Pauseadds.h"
#include "ads/SidePannal.h"
#include "ads/loadingpanelBanners.h"
#include "ads/modeSelectionbanners.h"

using namespace cb;
using cb::testing::AdsFixture;

namespace {

// These names are the keys given to bannerSlot(). The helpers use its result without a null check,
// so a name added here also needs its request flag set in makeFullService().
const char* const allSlots[] = {
    "SmartBanner",           "TopLeftBanner",     "TopRightBanner",
    "TopRightLargeBanner",   "TopCenterBanner",   "BottomLeftBanner",
    "BottomLeftLargeBanner", "BottomRightBanner", "BottomRightLargeBanner",
    "BottomCenterBanner",    "TopLeftLargeBanner"};
using Slots = std::set<std::string>;

class PlacementFixture : public AdsFixture {
protected:
    // Network B is held back first, so a placement that asks for a full-screen ad gets network A's
    // interstitial, which is what the table expects. A test that wants B's video turns it on
    // afterwards.
    AdsScript& makeFullService() {
        nets->control("B", "default", "notready");
        AdsScript& ads = makeService([](AdsScript& a) {
            // Pointers to members let one loop set the eleven flags, and it runs in the callback
            // that makeService() takes for setting up the service.
            for (bool AdsScript::*f :
                 {&AdsScript::Req_SmartBanner, &AdsScript::Req_TopLeftBanner,
                  &AdsScript::Req_TopRightBanner, &AdsScript::Req_TopRightLargeBanner,
                  &AdsScript::Req_TopCenterBanner, &AdsScript::Req_BottomLeftBanner,
                  &AdsScript::Req_BottomLeftLargeBanner, &AdsScript::Req_BottomRightBanner,
                  &AdsScript::Req_BottomRightLargeBanner, &AdsScript::Req_BottomCenterBanner,
                  &AdsScript::Req_TopLeftLargeBanner})
                a.*f = true;
        });
        settle();
        return ads;
    }
    Slots visible(AdsScript& ads) {
        Slots out;
        for (const char* s : allSlots)
            if (ads.bannerSlot(s)->visible()) out.insert(s);
        return out;
    }
    void setAll(AdsScript& ads, bool shown) {
        for (const char* s : allSlots)
            shown ? ads.bannerSlot(s)->show() : ads.bannerSlot(s)->hide();
    }
};

// One row of the table. The sets hold slot names from allSlots, and fullScreen is compared with
// showing(), where "none" stands for no ad on screen.
struct PlacementCase {
    const char* name;
    void (*add)(GameObject&);
    Slots shows;       // shown when the panel becomes active
    Slots hides;       // hidden when it becomes active
    Slots hidesAfter;  // hidden when it becomes inactive
    const char* fullScreen;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives the component types one common function signature, so that a table row can carry its type
// as a plain function pointer.
template <class T>
void addPlacement(GameObject& o) {
    o.addComponent<T>();
}

class Placements : public PlacementFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placements, ShowOnActivationHideOnDeactivation) {
    const PlacementCase c = GetParam();
    AdsScript& ads = makeFullService();
    GameObject& panel = world.createObject(c.name);
    // Inactive before the component is added, so that the activation below is the one being
    // measured.
    panel.setActive(false);
    c.add(panel);

    // From nothing shown: the panel's banners come and go with it.
    setAll(ads, false);
    panel.setActive(true);
    EXPECT_EQ(visible(ads), c.shows);
    EXPECT_EQ(showing(), c.fullScreen);
    panel.setActive(false);
    // What should remain is the shown set less the ones taken down: for Pauseadds,
    // BottomLeftLargeBanner less itself leaves nothing.
    Slots left = c.shows;
    for (auto& s : c.hidesAfter) left.erase(s);
    EXPECT_EQ(visible(ads), left);

    // From everything shown: what it hides.
    nets->screen().close();
    // The first activation's ad has just been closed, so a full-screen ad seen in the second pass
    // must come from the second activation.
    settle();
    setAll(ads, true);
    panel.setActive(true);
    // With everything up beforehand, showing adds nothing and only the hiding can be seen. For
    // loadingpanelBanners, 11 slots less 3 leave 8 while active, and less its 2 large banners
    // leave 6 afterwards.
    Slots after;
    for (const char* s : allSlots)
        if (!c.hides.count(s)) after.insert(s);
    EXPECT_EQ(visible(ads), after);
    EXPECT_EQ(showing(), c.fullScreen) << "asked again on every activation";
    panel.setActive(false);
    for (auto& s : c.hidesAfter) after.erase(s);
    EXPECT_EQ(visible(ads), after);
}

// Sets shared by several rows. Each row below takes down on deactivation exactly what it put up,
// so the same set serves as shows and hidesAfter.
const Slots bottomCorners{"BottomLeftBanner", "BottomRightBanner"};
const Slots topLarge{"TopLeftLargeBanner", "TopRightLargeBanner"};

// The closing lambda makes the component's name the test's suffix. GoogleTest wants such suffixes
// unique and made of letters, digits and underscores, so a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(
    AllPlacements, Placements,
    ::testing::Values(
        PlacementCase{"SidePannal",
                      addPlacement<SidePannal>,
                      {"BottomLeftLargeBanner"},
                      {},
                      {"BottomLeftLargeBanner"},
                      "none"},
        PlacementCase{
            "ExitSetingAds", addPlacement<ExitSetingAds>, bottomCorners, {}, bottomCorners, "none"},
        PlacementCase{"FREECoinsPanelBanners",
                      addPlacement<FREECoinsPanelBanners>,
                      bottomCorners,
                      {},
                      bottomCorners,
                      "none"},
        PlacementCase{"modeSelectionbanners",
                      addPlacement<modeSelectionbanners>,
                      bottomCorners,
                      {},
                      bottomCorners,
                      "none"},
        PlacementCase{"FAilPauseComp",
                      addPlacement<FAilPauseComp>,
                      {"BottomLeftLargeBanner"},
                      {"TopRightBanner"},
                      {"BottomLeftLargeBanner"},
                      "A interstitial"},
        PlacementCase{"Pauseadds",
                      addPlacement<Pauseadds>,
                      {"BottomLeftLargeBanner"},
                      {"TopRightBanner"},
                      {"BottomLeftLargeBanner"},
                      "A interstitial"},
        PlacementCase{"GamePlayLoadingBanner",
                      addPlacement<GamePlayLoadingBanner>,
                      topLarge,
                      {"TopLeftBanner", "TopRightBanner", "BottomLeftLargeBanner"},
                      topLarge,
                      "A interstitial"},
        PlacementCase{"loadingpanelBanners",
                      addPlacement<loadingpanelBanners>,
                      topLarge,
                      {"SmartBanner", "BottomRightBanner", "BottomLeftBanner"},
                      topLarge,
                      "A interstitial"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlacementFixture, PauseAskNetworkBFirst) {
    AdsScript& ads = makeFullService();
    nets->control("B", "default", "ready");
    settle();
    auto before = ads.Interstitial;
    // The object is active from the start, so adding the component is enough to set the placement
    // off.
    world.createObject("PausePanel").addComponent<Pauseadds>();
    EXPECT_EQ(showing(), "B default");
    // Compares the interstitial object itself: a fresh request would have put another one in its
    // place.
    EXPECT_EQ(ads.Interstitial, before) << "network B's video requests no interstitial";
}

// No setActive(false) is called here: destroying the object has to take the banners down by
// itself, and a frame is run before looking.
TEST_F(PlacementFixture, ADestroyedPanelHidesItsBanners) {
    AdsScript& ads = makeFullService();
    GameObject& screen = world.createObject("ModeSelection");
    screen.addComponent<modeSelectionbanners>();
    EXPECT_EQ(visible(ads), bottomCorners);
    world.destroy(screen);
    step();
    EXPECT_TRUE(visible(ads).empty());
}

// Uses the plain fixture and never calls makeService(). The loading panel is a demanding choice,
// since it shows banners, hides others and asks for a full-screen ad. Both its activation and its
// deactivation run here.
TEST_F(AdsFixture, PlacementsWithoutAServiceDoNothing) {
    GameObject& panel = world.createObject("Loading");
    panel.addComponent<loadingpanelBanners>();
    panel.setActive(false);
    step();
    EXPECT_EQ(showing(), "none");
    EXPECT_TRUE(nets->localA().banners().empty());
}

TEST_F(PlacementFixture, DemoScreenCallsTheService) {
    AdsScript& ads = makeFullService();
    auto& demo = world.createObject("Demo").addComponent<DemoScript>();
    demo.ShowBanner();
    demo.ShowBannerLarge();
    // Comparing the whole set also proves that no other slot was visible, and the two hides that
    // follow must each take down only their own banner.
    EXPECT_EQ(visible(ads), (Slots{"TopLeftBanner", "TopRightLargeBanner"}));
    demo.HideBanner();
    EXPECT_EQ(visible(ads), Slots{"TopRightLargeBanner"});
    demo.HideBannerLarge();
    EXPECT_TRUE(visible(ads).empty());
    demo.ShowInterstitial();
    EXPECT_EQ(showing(), "A interstitial");
}

}  // namespace
