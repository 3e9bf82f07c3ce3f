/*
 * Tests which modes the mode screen opens, how Night is earned or bought, and what the screen
 * writes, logs and shows as it is activated. Night has two ways in, the three level counters and a
 * purchase with coins, and both end in the same NightMode entry of the store. Where switches or
 * lists on the handler have to be set first, the screen is built inactive with
 * modeSelection(false) and activated by the test.
 */
#include <set>
#include <string>
#include <vector>

#include "ScreenFixture.h"

using namespace cb;
using namespace cb::test;

namespace {
using ModeScreen = ScreenFixture;

// Night sits at index 2 of these lists, whereas the level selection screen counts snow as 2 and
// night as 3. The lock has to be the opposite of the button, and a mismatch is reported here.
bool nightOpen(ModeSelection& ms) {
    const bool interactable = ms.modesButtons[2]->getComponent<Button>()->interactable;
    EXPECT_EQ(interactable, !ms.lockImages[2]->activeSelf());
    return interactable;
}
}  // namespace

TEST_F(ModeScreen, NightOpensOnlyWhenTheFirstThreeCountersStandAtNine) {
    struct Case {
        int day, autumn, snow, nightMode;
        bool open;
    };
    // All three counters must be exactly 9: 9/9/9 opens Night and stores 1, while 10/10/10 does
    // not. A stored NightMode of 1 keeps it open without them, as with 3/0/0.
    const Case cases[] = {
        {0, 0, 0, 0, false},  {9, 9, 9, 0, true},   {10, 10, 10, 0, false}, {10, 9, 9, 0, false},
        {9, 10, 9, 0, false}, {9, 9, 10, 0, false}, {10, 10, 10, 1, true},  {3, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.day << "/" << c.autumn << "/" << c.snow << " NightMode " << c.nightMode);
        prefs.wipe();
        prefs.setInt(keys::DayLevelsCompleted, c.day);
        prefs.setInt(keys::AutumnLevelsCompleted, c.autumn);
        prefs.setInt(keys::SnowLevelsCompleted, c.snow);
        prefs.setInt(keys::NightMode, c.nightMode);
        ModeSelection& ms = modeSelection();
        EXPECT_EQ(nightOpen(ms), c.open);
        EXPECT_EQ(prefs.getInt(keys::NightMode), c.open ? 1 : 0);
        // The other modes are never touched.
        EXPECT_TRUE(ms.modesButtons[0]->getComponent<Button>()->interactable);
        world.destroy(ms.gameObject());
        frames(1);
    }
}

TEST_F(ModeScreen, BuyingNightNeedsTenThousandCoins) {
    ModeSelection& ms = modeSelection();
    call(ms, "openNightModePanel");
    ASSERT_TRUE(shown(ms.NightMoodPannal));

    // One coin short: the panel closes, a notice appears, and neither the coins nor NightMode
    // change.
    prefs.setInt(keys::TotalCash, 9999);
    call(ms, "OnBuybtnclick");
    EXPECT_FALSE(shown(ms.NightMoodPannal));
    EXPECT_EQ(prefs.getInt(keys::TotalCash), 9999);
    EXPECT_EQ(prefs.getInt(keys::NightMode), 0);
    EXPECT_FALSE(nightOpen(ms));
    EXPECT_EQ(world.notices().history(), std::vector<std::string>{"Not enough coins: Night costs 10000"});

    // The exact price is enough and leaves 0. The panel has to be opened again because the refused
    // buy closed it.
    prefs.setInt(keys::TotalCash, 10000);
    call(ms, "openNightModePanel");
    call(ms, "OnBuybtnclick");
    EXPECT_EQ(world.notices().history().size(), 1u) << "a buy that went through says nothing more";
    EXPECT_EQ(prefs.getInt(keys::TotalCash), 0);
    EXPECT_EQ(prefs.getInt(keys::NightMode), 1);
    EXPECT_TRUE(nightOpen(ms));
    EXPECT_TRUE(shown(ms.NightMoodPannal));  // stays until its back button
    frames(1);
    EXPECT_EQ(ms.totalCoinsText->text, "0");
    call(ms, "Onbackbtn");
    call(ms, "openNightModePanel");  // Night is open: nothing to offer
    EXPECT_FALSE(shown(ms.NightMoodPannal));
}

TEST_F(ModeScreen, OpeningDrawsOneCrossPromotionAndLogsProgress) {
    prefs.setInt(keys::LevelsCompleted, 12);
    ModeSelection& ms = modeSelection(false);
    // The list grows to six entries, with 3 to 5 repeating the first ad, yet the draw must stay
    // within 0 to 2.
    for (int i = 0; i < 3; ++i) ms.CrossPromoAds.push_back(ms.CrossPromoAds[0]);  // longer list
    std::set<int> drawn;
    // Enough rounds for all three numbers to turn up: with even draws, one would be missing about
    // once in 1100 runs.
    for (int round = 0; round < 20; ++round) {
        world.log().mark();
        ms.gameObject().setActive(true);
        const int n = ms.crossPromoAdToShow;
        drawn.insert(n);
        // Fatal checks, because n is used as an index right after them.
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 2);
        EXPECT_TRUE(shown(ms.CrossPromoAds[n]));
        EXPECT_EQ(logSinceMark(), (std::vector<std::string>{
                                      "Now showing the cross promo Ad number: " + std::to_string(n),
                                      "The No Of Levels Completed 12"}));
        ms.gameObject().setActive(false);
        for (auto& ad : ms.CrossPromoAds) EXPECT_FALSE(ad->activeSelf());
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
}

TEST_F(ModeScreen, DevelopmentSwitchesWriteInTheirPlace) {
    ModeSelection& ms = modeSelection(false);
    ms.customPrefs = true;
    ms.daylevelscompleted = ms.autumnlevelscompleted = ms.snowlevelscompleted = 9;
    ms.nightlevelscompleted = 2;
    ms.totalLevelsCompleted = 29;
    ms.customLevelsCompletedPreferences = true;
    ms.levelsCompleted = 5;
    ms.gameObject().setActive(true);
    EXPECT_TRUE(nightOpen(ms));  // the written counters count at once
    EXPECT_EQ(prefs.getInt(keys::NightLevelsCompleted), 2);
    EXPECT_EQ(logged("The No Of Levels Completed 5"), 1);

    // customLevelsCompletedPreferences is still on with 5, so the 0 logged below means the wipe
    // also undoes that write.
    ms.gameObject().setActive(false);
    ms.deleteAllPreferences = true;
    ms.customPrefs = false;
    ms.gameObject().setActive(true);
    EXPECT_EQ(logged("The No Of Levels Completed 0"), 1);  // wiped just before the line
    EXPECT_EQ(prefs.getInt(keys::NightMode), 0);
}

TEST_F(ModeScreen, ModeChoiceAndFreeCoinsPanel) {
    ModeSelection& ms = modeSelection();
    call(ms, "modeToPlay", 3);
    EXPECT_EQ(prefs.getInt(keys::ModeToPlay), 3);
    call(ms, "onFreeCoinsPanelClick");
    EXPECT_TRUE(shown(ms.freeCoinsPanel));
    // No frame runs after this, so the back handler itself has to refresh the text to 600.
    prefs.setInt(keys::TotalCash, 600);
    call(ms, "onFreeCoinsPanelBackClick");
    EXPECT_FALSE(shown(ms.freeCoinsPanel));
    EXPECT_EQ(ms.totalCoinsText->text, "600");
}

// Night is sold once: a second press on the buy button, or a buy when Night is open already,
// takes no coins.
TEST_F(ModeScreen, NightIsSoldOnlyOnce) {
    // Enough for two purchases, so an unchanged balance after the second press can't be put down
    // to a lack of coins.
    prefs.setInt(keys::TotalCash, 25000);
    ModeSelection& ms = modeSelection();
    call(ms, "openNightModePanel");
    call(ms, "OnBuybtnclick");
    EXPECT_EQ(prefs.getInt(keys::TotalCash), 15000);
    EXPECT_TRUE(shown(ms.NightMoodPannal));
    EXPECT_FALSE(shown(ms.nightBuyButton)) << "the panel shows Night as owned";
    EXPECT_TRUE(shown(ms.nightOwnedNote));
    EXPECT_EQ(ms.nightOfferText->text, ms.nightOwnedLine) << "no price offered for what is owned";
    call(ms, "OnBuybtnclick");
    EXPECT_EQ(prefs.getInt(keys::TotalCash), 15000);
    EXPECT_EQ(prefs.getInt(keys::NightMode), 1);

    prefs.setInt(keys::TotalCash, 12000);
    call(ms, "OnBuybtnclick");
    EXPECT_EQ(prefs.getInt(keys::TotalCash), 12000);

    // Offered again on a fresh store, the panel shows its buy button.
    prefs.wipe();
    // The owned look is still up from the purchase; closing and reopening makes the panel choose
    // again from the wiped store.
    call(ms, "Onbackbtn");
    call(ms, "openNightModePanel");
    EXPECT_TRUE(shown(ms.nightBuyButton));
    EXPECT_FALSE(shown(ms.nightOwnedNote));
    EXPECT_EQ(ms.nightOfferText->text, ms.nightOfferLine);
}
