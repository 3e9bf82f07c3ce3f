#include "ScreenFixture.h"
#include "menus/SocialReward.h"

using namespace cb;
using namespace cb::test;

namespace {
using SocialRewards = ScreenFixture;
const char* const kButtons[] = {"facebookLikeButton", "twitterFollowButton", "shareButton",
                                "youtubeSubscribeButton"};
}  // namespace

// The four rewards share their flags across the three screens: each pays 100 once, wherever
// it is taken first.
TEST_F(SocialRewards, EachPaysOnceAcrossTheThreeScreens) {
    MainMenuManager& mm = mainMenu();
    ModeSelection& ms = modeSelection();
    BusSelection& bs = garage();
    frames(1);
    prefs.setInt(keys::TotalCash, 500);

    Component* screens[] = {&mm, &ms, &bs};
    // Each network is first taken on a different screen, then pressed on all three.
    const int firstOn[] = {0, 1, 2, 1};
    int expected = 500;
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(kButtons[n]);
        call(*screens[firstOn[n]], kButtons[n]);
        expected += 100;
        EXPECT_EQ(prefs.getInt(keys::TotalCash), expected);
        EXPECT_EQ(prefs.getInt(SocialReward::flags[n]), 1);
        for (Component* s : screens) call(*s, kButtons[n]);
        EXPECT_EQ(prefs.getInt(keys::TotalCash), expected);
    }
}

TEST_F(SocialRewards, MainMenuTextsChangeTwoSecondsAfterAPress) {
    MainMenuManager& mm = mainMenu();
    frames(1);
    prefs.setInt(keys::CoinsGivenOnYoutubeClick, 1);  // taken earlier on another screen
    call(mm, "facebookLikeButton");
    call(mm, "youtubeSubscribeButton");
    EXPECT_EQ(prefs.getInt(keys::TotalCash), 100);
    seconds(1.9);
    EXPECT_TRUE(shown(mm.facebooktext1));
    EXPECT_FALSE(shown(mm.facebooktext3));  // as the menu opened, until the refresh
    seconds(0.2);
    EXPECT_FALSE(shown(mm.facebooktext1));
    EXPECT_FALSE(shown(mm.facebooktext2));
    EXPECT_TRUE(shown(mm.facebooktext3));
    EXPECT_FALSE(shown(mm.youtubetext1));
    EXPECT_TRUE(shown(mm.youtubetext3));
    // Networks not taken keep their offer texts and hide the "taken" one.
    EXPECT_TRUE(shown(mm.twittertext1));
    EXPECT_TRUE(shown(mm.twittertext2));
    EXPECT_FALSE(shown(mm.twittertext3));
    EXPECT_FALSE(shown(mm.sharetext3));
}

// A reward taken on an earlier visit shows as taken as soon as the menu opens.
TEST_F(SocialRewards, MainMenuTextsAreRightFromItsFirstFrame) {
    prefs.setInt(keys::CoinsGivenOnTwitterClick, 1);
    MainMenuManager& mm = mainMenu();
    EXPECT_FALSE(shown(mm.twittertext1));
    EXPECT_FALSE(shown(mm.twittertext2));
    EXPECT_TRUE(shown(mm.twittertext3));
    EXPECT_TRUE(shown(mm.facebooktext1));
    EXPECT_TRUE(shown(mm.facebooktext2));
    EXPECT_FALSE(shown(mm.facebooktext3));
}

TEST_F(SocialRewards, GarageTextsMatchTheFlagsBothWays) {
    BusSelection& bs = garage();
    frames(1);
    bs.facebooktext1->gameObject().setActive(false);  // stale look from an earlier visit
    prefs.setInt(keys::CoinsGivenOnShareClick, 1);
    call(bs, "checkIfOfferAvailedOrNot");
    EXPECT_TRUE(shown(bs.facebooktext1));
    EXPECT_TRUE(shown(bs.facebooktext2));
    EXPECT_FALSE(shown(bs.facebooktext3));
    EXPECT_FALSE(shown(bs.sharetext1));
    EXPECT_FALSE(shown(bs.sharetext2));
    EXPECT_TRUE(shown(bs.sharetext3));
}
