/*
 * Exercises the garage screen: browsing four buses, buying them, choosing one to play and
 * reopening the screen. Handlers are called by name, and results are read from the preferences,
 * the widgets and the log. BusToPlay holds the bus being looked at, while BusToPlayInGame holds
 * the one chosen with Play, and the two may differ. Ownership is a separate flag per bus, which
 * decides between the play button and the buy button with its price badge.
 */
#include "ScreenFixture.h"
#include "shell/dontDestryOnLoad.h"

using namespace cb;
using namespace cb::test;

namespace {
struct Garage : ScreenFixture {
    // Which bus is on the turntable, and that it is the only one.
    int busShown(BusSelection& bs) {
        int shownBus = -1, count = 0;
        for (int i = 0; i < 4; ++i)
            if (bs.buses[i]->activeSelf()) shownBus = i, ++count;
        EXPECT_EQ(count, 1);
        // The panel's own record of the current bus must agree with the model that is really
        // active.
        EXPECT_EQ(bs.CurrentActiveTruck.get(), bs.buses[shownBus].get());
        return shownBus;
    }
    bool badgeShown(BusSelection& bs) { return bs.busPriceImage->gameObject().activeSelf(); }
    bool badgeUsable(BusSelection& bs) {
        return bs.busPriceImage->getComponent<Button>()->interactable;
    }
    // Moves forward only, pressing Next until the stored BusToPlay reaches the target. With bus 2
    // stored, asking for bus 1 presses nothing.
    void goTo(BusSelection& bs, int bus) {
        while (prefs.getInt(keys::BusToPlay) < bus) call(bs, "onNextButtonClick");
    }
};
}  // namespace

TEST_F(Garage, OpensOnTheFreeBus) {
    BusSelection& bs = garage();
    frames(1);
    EXPECT_EQ(busShown(bs), 0);
    // Opening the garage stores the free bus as purchased, although nothing was bought.
    EXPECT_EQ(prefs.getInt(keys::Bus0Purchased), 1);
    EXPECT_TRUE(shown(bs.playButton));
    EXPECT_FALSE(badgeShown(bs));
    EXPECT_FALSE(bs.leftArrowButton->interactable);
    EXPECT_TRUE(bs.rightArrowButton->interactable);
    EXPECT_FLOAT_EQ(bs.accelerationSlider->value(), 0.4f);
    EXPECT_EQ(bs.busPriceText->text, "FREE");
    EXPECT_EQ(world.app().sleepTimeout, -1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, bs.MainAudio);
    // Compares the whole log from the start, so an extra line or a changed order while opening
    // fails here.
    EXPECT_EQ(world.log().captured(),
              (std::vector<std::string>{"Vehicle Selection Enabled", "Default"}));
}

TEST_F(Garage, ArrowsBrowseAndLog) {
    BusSelection& bs = garage();
    frames(1);
    // Leaves out the lines logged while opening, so the next comparison sees just this press.
    world.log().mark();
    call(bs, "onNextButtonClick");
    EXPECT_EQ(logSinceMark(), (std::vector<std::string>{"1", "Default", "No Arrow Disabled"}));
    EXPECT_EQ(busShown(bs), 1);
    EXPECT_FALSE(shown(bs.playButton));
    EXPECT_TRUE(shown(bs.buyBusButtons[1]));
    EXPECT_TRUE(badgeShown(bs));
    EXPECT_EQ(bs.busPriceText->text, "3000");
    EXPECT_FLOAT_EQ(bs.brakeSlider->value(), 0.5f);
    EXPECT_TRUE(bs.leftArrowButton->interactable);
    EXPECT_TRUE(bs.rightArrowButton->interactable);

    world.log().mark();
    call(bs, "onNextButtonClick");
    call(bs, "onNextButtonClick");
    // Each press logs three lines: the bus number, "Default" and the state of the arrows. Two
    // presses therefore give six entries, the last one reporting the end of the row.
    EXPECT_EQ(logSinceMark(), (std::vector<std::string>{"2", "Default", "No Arrow Disabled", "3",
                                                        "Default", "Right Arrow Disabled"}));
    EXPECT_EQ(busShown(bs), 3);
    EXPECT_FALSE(shown(bs.buyBusButtons[2]));
    EXPECT_TRUE(shown(bs.buyBusButtons[3]));
    EXPECT_FALSE(bs.rightArrowButton->interactable);
    // On the last bus the badge does not take presses; stepping back to bus 2 must make it usable
    // again.
    EXPECT_FALSE(badgeUsable(bs));

    world.log().mark();
    call(bs, "onPreviousButtonClick");
    EXPECT_TRUE(badgeUsable(bs));
    EXPECT_FALSE(shown(bs.buyBusButtons[3]));
    EXPECT_EQ(busShown(bs), 2);
    call(bs, "onPreviousButtonClick");
    call(bs, "onPreviousButtonClick");
    EXPECT_EQ(logSinceMark(), (std::vector<std::string>{"2", "Default", "No Arrow Disabled", "1",
                                                        "Default", "No Arrow Disabled", "0",
                                                        "Default", "Left Arrow Disabled"}));
    EXPECT_EQ(busShown(bs), 0);
    EXPECT_FALSE(bs.leftArrowButton->interactable);
    EXPECT_TRUE(shown(bs.playButton));
}

TEST_F(Garage, BuyingNeedsThePriceInCoins) {
    struct Case {
        int bus, cash;
        bool bought;
    };
    // Each price is tried one coin short and then exactly: 2999 buys nothing, while 3000 buys bus
    // 1 and leaves 0.
    const Case cases[] = {{1, 2999, false}, {1, 3000, true},  {2, 5999, false},
                          {2, 6000, true},  {3, 8999, false}, {3, 9000, true}};
    // Indexed by bus number, so the free bus needs its zero at the front.
    const int prices[] = {0, 3000, 6000, 9000};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bus " << c.bus << " with " << c.cash);
        // Clears the purchase flags and cash of the case before; otherwise bus 1 would still be
        // owned when bus 2 is tried.
        prefs.wipe();
        prefs.setInt(keys::TotalCash, c.cash);
        BusSelection& bs = garage();
        frames(1);
        goTo(bs, c.bus);
        call(bs, "onBuyButtonClick");
        EXPECT_EQ(prefs.getInt(keys::busPurchasedKey(c.bus)), c.bought ? 1 : 0);
        EXPECT_EQ(prefs.getInt(keys::TotalCash), c.bought ? c.cash - prices[c.bus] : c.cash);
        EXPECT_EQ(shown(bs.successfulPurchasePanel), c.bought);
        EXPECT_EQ(shown(bs.UnSuccessfulPurchasePanel), !c.bought);
        // Holds after a successful purchase as well: the coins and the flag have changed by now,
        // but the buttons still show the bus as locked.
        EXPECT_FALSE(shown(bs.playButton));  // the layout waits for the panel's OK
        call(bs, c.bought ? "onSuccessfulPanelOkButtonClick" : "onUnSuccessfulPanelOkButtonClick");
        EXPECT_FALSE(shown(bs.successfulPurchasePanel));
        EXPECT_FALSE(shown(bs.UnSuccessfulPurchasePanel));
        EXPECT_EQ(shown(bs.playButton), c.bought);
        EXPECT_EQ(shown(bs.buyBusButtons[c.bus]), !c.bought);
        EXPECT_EQ(badgeShown(bs), !c.bought);
        // Gives the panel a frame to write the new balance into its label before the text is read.
        frames(1);
        EXPECT_EQ(bs.totalCash->text, std::to_string(prefs.getInt(keys::TotalCash)));
        // Removes this garage before the next case builds its own in the same world.
        world.destroy(bs.gameObject());
        frames(1);
    }
}

TEST_F(Garage, BuyOnTheFreeBusDoesNothing) {
    // More than any bus costs, so a lack of coins cannot be why nothing happens.
    prefs.setInt(keys::TotalCash, 50000);
    BusSelection& bs = garage();
    call(bs, "onBuyButtonClick");
    EXPECT_EQ(prefs.getInt(keys::TotalCash), 50000);
    EXPECT_FALSE(shown(bs.successfulPurchasePanel));
    EXPECT_FALSE(shown(bs.UnSuccessfulPurchasePanel));
}

TEST_F(Garage, ReopeningShowsBusZeroAndKeepsTheBusInPlay) {
    // Sets the flag directly, so bus 2 is playable without going through a purchase.
    prefs.setInt(keys::Bus2Purchased, 1);
    BusSelection& bs = garage();
    frames(1);
    goTo(bs, 2);
    EXPECT_TRUE(shown(bs.playButton));
    call(bs, "onPlayButtonClick");
    EXPECT_EQ(prefs.getInt(keys::BusToPlayInGame), 2);

    call(bs, "BackButton");
    EXPECT_FALSE(bs.buses[2]->activeSelf());
    // Back leaves the left arrow enabled, so finding it disabled at the end shows that reopening
    // set it again.
    EXPECT_TRUE(bs.leftArrowButton->interactable);
    // Switching the object off and on stands for leaving the garage and entering it again.
    // Browsing returns to bus 0, while the bus chosen with Play stays 2.
    bs.gameObject().setActive(false);
    bs.gameObject().setActive(true);
    EXPECT_EQ(busShown(bs), 0);
    EXPECT_EQ(prefs.getInt(keys::BusToPlay), 0);
    EXPECT_EQ(prefs.getInt(keys::BusToPlayInGame), 2);
    EXPECT_FALSE(bs.leftArrowButton->interactable);
}

// Left while a locked bus was shown, the garage opens again with bus 0's controls only, and
// the price badge answers a press on every locked bus, also after bus 3 was visited.
TEST_F(Garage, ReopeningAfterALockedBusShowsOnlyTheFreeBusControls) {
    for (int left : {1, 2, 3}) {
        SCOPED_TRACE(::testing::Message() << "left at bus " << left);
        prefs.wipe();
        BusSelection& bs = garage();
        frames(1);
        goTo(bs, left);
        call(bs, "BackButton");
        bs.gameObject().setActive(false);
        bs.gameObject().setActive(true);
        frames(1);
        EXPECT_EQ(busShown(bs), 0);
        EXPECT_TRUE(shown(bs.playButton));
        for (int b = 1; b < 4; ++b) EXPECT_FALSE(shown(bs.buyBusButtons[b])) << "buy button of bus " << b;
        EXPECT_FALSE(badgeShown(bs));
        // Stops before bus 3, whose badge is not usable even though it is locked.
        for (int b = 1; b < 3; ++b) {
            call(bs, "onNextButtonClick");
            EXPECT_TRUE(badgeShown(bs));
            EXPECT_TRUE(badgeUsable(bs)) << "badge on bus " << b;
        }
        world.destroy(bs.gameObject());
        frames(1);
    }
}

TEST_F(Garage, PosesSoundAndTheGarageFlag) {
    BusSelection& bs = garage();
    bs.busesResetPositions[1]->transform().setPosition({4, 0, -2});
    bs.busesResetPositions[1]->transform().setEulerAngles({0, 90, 0});
    // Moved well away from the reset pose first, so a call that did nothing would fail the checks.
    bs.buses[1]->transform().setPosition({9, 9, 9});
    call(bs, "resetCarsPositions");
    const glm::vec3 p = bs.buses[1]->transform().position();
    EXPECT_FLOAT_EQ(p.x, 4);
    EXPECT_FLOAT_EQ(p.z, -2);
    EXPECT_NEAR(bs.buses[1]->transform().eulerAngles().y, 90, 1e-3);

    bs.buttonClickSound->clip = bs.MainAudio;
    call(bs, "playButtonSound");
    EXPECT_TRUE(bs.buttonClickSound->isPlaying());

    // The panel is given no reference to the carrier, so setFromGarageBool has to reach it by
    // itself.
    auto& carrier = world.createObject("Carrier").addComponent<dontDestryOnLoad>();
    call(bs, "setFromGarageBool");
    EXPECT_TRUE(carrier.comingFromGarage);
}

TEST_F(Garage, DevelopmentSwitches) {
    prefs.setInt(keys::TotalCash, 777);
    // Built with false so that both switches can be set before activation, which is when they take
    // effect. The results also fix the order: preferences are deleted first and the buses unlocked
    // after, or the purchase flags would be lost with the coins.
    BusSelection& bs = garage(false);
    bs.deleteallpreferences = true;
    bs.unlockAllCars = true;
    bs.gameObject().setActive(true);
    EXPECT_EQ(prefs.getInt(keys::TotalCash), 0);
    for (int b = 0; b < 4; ++b) EXPECT_EQ(prefs.getInt(keys::busPurchasedKey(b)), 1) << b;
}
