/*
 * Checks the fuel cycle: burning, gauge colour, low-fuel warning, the dry stop, the pump and the
 * paid refill. The tank burns during frames while the static checkk is set, and it keeps
 * CurrentFuel, which the pump compares, in step with its own currentamount. Running nearly dry or
 * stopping at a pump opens the refuel panel and freezes the bus through its constraints until a
 * refill is done. Fuel, price and burn switch are statics that can outlive a level, so some tests
 * look at what startLevel does with leftovers.
 */
#include "level/GameplayFixture.h"

using namespace cb;
using namespace cb::test;

namespace {

// The gauge is compared with these exact colours: green on a full tank, yellow at 59, red at 30
// and at 24.
const Color kGreen = Color::bytes(14, 226, 0, 255);
const Color kYellow = Color::bytes(255, 255, 0, 255);
const Color kRed = Color::bytes(255, 0, 0, 255);

class Fuel : public GameplayFixture {
protected:
    Image& gauge() { return *tank->loadingbar; }
    CarCollisionController& handler(int b) { return *bus(b).getComponent<CarCollisionController>(); }
    /// Burns from `from` with a rate that takes one 0.1 s frame down to `to`.
    void burnOneFrame(float from, float to) {
        // A 0.1 s frame burns speed * 0.1, so going from 70 to 59 needs 110 a second. The rate
        // stays set afterwards, and later frames go on burning at it unless the test or the tank
        // switches checkk off.
        tank->currentamount = from;
        tank->speed = (from - to) / 0.1f;
        carRigidBody::checkk = true;
        world->frame(0.1f);
    }
};

TEST_F(Fuel, SceneStartTakesTheTankAsFullAndColoursItGreen) {
    startLevel();
    EXPECT_EQ(carRigidBody::Instance.get(), tank.get());
    EXPECT_EQ(tank->MaxFuel, 100.0f);
    EXPECT_EQ(gauge().color, kGreen);
}

TEST_F(Fuel, GaugeColoursWithinOneFrame) {
    struct Case {
        float from, to;
        Color colour;
        bool warned;
    };
    // The third row falls from 61 to 30 in one frame and must end red, not stop at yellow. The
    // fourth turns red and warns in the same frame; 30 does not warn yet, 24 does.
    for (const Case c : {Case{70, 59, kYellow, false}, Case{35, 30, kRed, false},
                         Case{61, 30, kRed, false}, Case{40, 24, kRed, true}}) {
        SCOPED_TRACE(c.to);
        SetUp();
        startLevel();
        burnOneFrame(c.from, c.to);
        EXPECT_NEAR(tank->currentamount, c.to, 1e-3);
        EXPECT_NEAR(carRigidBody::CurrentFuel, c.to, 1e-3);
        EXPECT_NEAR(gauge().fillAmount(), c.to / 100, 1e-5);
        EXPECT_EQ(gauge().color, c.colour);
        EXPECT_EQ(tank->warinigpnl->activeSelf(), c.warned);
        EXPECT_EQ(tank->amount, c.warned);
        TearDown();
    }
}

TEST_F(Fuel, WarningHidesAfterTenSecondsAndFreezesTheColour) {
    startLevel();
    burnOneFrame(26, 25);
    ASSERT_TRUE(tank->warinigpnl->activeSelf());
    // The helper left a rate of 10 a second, which would empty the tank in 2.5 s. At 0.5 the ten
    // seconds take about 5 units, so the dry stop does not get in the way of the warning.
    tank->speed = 0.5f;
    run(9.8, 0.1f);
    EXPECT_TRUE(tank->warinigpnl->activeSelf());
    EXPECT_EQ(gauge().color, kRed);
    run(0.3, 0.1f);
    EXPECT_FALSE(tank->warinigpnl->activeSelf());
}

TEST_F(Fuel, NearlyEmptyStopPricesTheRestAndFreezesTheBus) {
    startLevel(0, 0, 1);
    TimeManager::istimerstart = true;
    burnOneFrame(6, -1.3f);
    EXPECT_FALSE(carRigidBody::checkk);
    EXPECT_TRUE(tank->amountend);
    // The price is 2 for each missing unit, with the fuel cut to a whole number towards zero: -1.3
    // becomes -1, and (100 + 1) * 2 = 202.
    EXPECT_EQ(carRigidBody::CashToPay, 202);
    EXPECT_EQ(tank->fuelcash->text, "202");
    EXPECT_TRUE(carRigidBody::G90);
    EXPECT_TRUE(refuelPanel->activeSelf());
    EXPECT_EQ(body(1).constraints(), RigidBody::FreezeAll);
    EXPECT_FALSE(TimeManager::istimerstart);
    run(6, 0.1f);
    EXPECT_FALSE(gm->levelCompleteCameras[1]->activeSelf()) << "the dry stop does not fail the level";

    SetUp();
    startLevel();
    // 4.7 counts as 4, which gives 96 * 2 = 192; rounding to 5 would give 190.
    burnOneFrame(5.5f, 4.7f);
    EXPECT_EQ(carRigidBody::CashToPay, 192);
}

TEST_F(Fuel, BurningADryTankFailsTheLevel) {
    startLevel(0, 0, 0);
    // Running dry just stops the bus and switches checkk off. The level fails when the empty tank
    // is made to burn again, which is why the switch is set by hand below.
    burnOneFrame(6, -0.5f);
    carRigidBody::checkk = true;  // accelerator pressed again
    world->frame(0.1f);
    EXPECT_TRUE(gm->levelCompleteCameras[0]->activeSelf());
    run(5.2, 0.1f);
    EXPECT_TRUE(gm->isLevelFailed);
}

TEST_F(Fuel, PumpOpensTheRefuelPanelAtNinetyFourOrLess) {
    struct Case {
        float fuel;
        bool opens;
    };
    // The limit is inclusive: 94 opens the panel and 94.01 does not.
    for (const Case c : {Case{94.0f, true}, Case{94.01f, false}, Case{12.0f, true}}) {
        SCOPED_TRACE(c.fuel);
        SetUp();
        startLevel(0, 0, 2);
        TimeManager::istimerstart = true;
        carRigidBody::CurrentFuel = c.fuel;
        tank->currentamount = c.fuel;
        carRigidBody::checkk = true;
        handler(2).onTriggerEnter(tagged("Pump", "Fuelpump"));
        EXPECT_EQ(refuelPanel->activeSelf(), c.opens);
        EXPECT_EQ(TimeManager::istimerstart, !c.opens);
        EXPECT_EQ(body(2).constraints(), c.opens ? RigidBody::FreezeAll : RigidBody::None);
        // The dry stop does switch checkk off, so the two kinds of stop differ here.
        EXPECT_TRUE(carRigidBody::checkk) << "the pump leaves the burn switch alone";
        TearDown();
    }
}

// The pump compares the tank as it is: full at a level's start (whatever the last level
// left behind) and full again after a refill, before anything has burned.
TEST_F(Fuel, PumpSeesTheTankAsItIs) {
    struct Case {
        const char* when;
        float leftByTheLastLevel;
        bool refilled;
        float burnTo;
        bool stops;
    };
    for (const Case c : {Case{"at the start", 0, false, 100, false},
                         Case{"after a level that ended low", 30, false, 100, false},
                         Case{"after a refill", 0, true, 100, false},
                         Case{"with fuel burned", 0, false, 90, true}}) {
        SCOPED_TRACE(c.when);
        SetUp();
        // Written before startLevel, which has to overwrite it: a leftover 30 or 0 is under 94 and
        // would make the pump stop a bus with a full tank.
        carRigidBody::CurrentFuel = c.leftByTheLastLevel;
        startLevel(0, 0, 2);
        if (c.refilled) {
            burnOneFrame(45, 40);
            carRigidBody::checkk = false;
            // No frame runs between this refill and the pump, so CurrentFuel has to be full as
            // soon as RefilFuel returns.
            tank->RefilFuel();
        }
        // A burnTo of 100 stands for no burning at all. At 90 the price is (100 - 90) * 2 = 20.
        if (c.burnTo < 100) burnOneFrame(100, c.burnTo);
        handler(2).onTriggerEnter(tagged("Pump", "Fuelpump"));
        EXPECT_EQ(refuelPanel->activeSelf(), c.stops);
        EXPECT_EQ(body(2).constraints(), c.stops ? RigidBody::FreezeAll : RigidBody::None);
        if (c.stops) {
            EXPECT_EQ(tank->fuelcash->text, "20");
        }
        TearDown();
    }
}

// The burn switch is class-wide: a level left with the pedal held must not start the next
// one burning.
TEST_F(Fuel, ALevelStartsWithTheBurnSwitchOff) {
    startLevel();
    tank->reduceDrag();
    ASSERT_TRUE(carRigidBody::checkk);
    // Started again without SetUp in between, so the switch left on by the pedal is still set when
    // the new level begins.
    startLevel();
    EXPECT_FALSE(carRigidBody::checkk);
    run(2, 0.1f);
    EXPECT_EQ(tank->currentamount, 100.0f);
}

TEST_F(Fuel, CoinRefillAtExactlyThePriceAnimatesAndReleasesTheBus) {
    startLevel(0, 0, 3);
    burnOneFrame(6, 4.2f);  // price (100 - 4) * 2
    ASSERT_EQ(carRigidBody::CashToPay, 192);
    store.setInt(keys::TotalCash, 192);
    gm->RefillBtnClick();
    EXPECT_EQ(store.getInt(keys::TotalCash), 0);
    // fuelchk is set while the refill animation runs. A further press is then ignored: it is
    // neither charged nor answered with the warning panel.
    EXPECT_TRUE(CarCollisionController::fuelchk);
    // 400 would cover another 192, so a second charge would show.
    store.setInt(keys::TotalCash, 400);
    gm->RefillBtnClick();  // a second press during the animation charges nothing more
    EXPECT_EQ(store.getInt(keys::TotalCash), 400);
    EXPECT_FALSE(gm->wariningPAnnal->activeSelf());

    run(0.5, 0.1f);  // the animation runs from 50 at 50 a second
    EXPECT_TRUE(CarCollisionController::fuelchk);
    EXPECT_GT(gauge().fillAmount(), 0.5f);
    // 1.1 s have now passed, just over the 1.0 s needed from 50 to 100. The finished refill has to
    // undo all that the dry stop did: panel, timer, constraints, flags and colour.
    run(0.6, 0.1f);
    EXPECT_FALSE(CarCollisionController::fuelchk);
    EXPECT_EQ(tank->currentamount, 100.0f);
    EXPECT_FALSE(refuelPanel->activeSelf());
    EXPECT_TRUE(TimeManager::istimerstart);
    EXPECT_EQ(body(3).constraints(), RigidBody::None);
    EXPECT_FALSE(tank->amount);
    EXPECT_FALSE(tank->amountend);
    EXPECT_EQ(gauge().color, kGreen);
    EXPECT_EQ(carRigidBody::CurrentFuel, 100.0f) << "the pump sees the full tank";

    // A second refill in the level completes on the next frame.
    burnOneFrame(6, 4.0f);
    store.setInt(keys::TotalCash, 500);
    gm->RefillBtnClick();
    world->frame(0.1f);
    EXPECT_FALSE(CarCollisionController::fuelchk);
    EXPECT_EQ(tank->currentamount, 100.0f);
    EXPECT_EQ(store.getInt(keys::TotalCash), 500 - 192);
}

TEST_F(Fuel, RefusedRefillShowsTheWarningForOneAndAHalfSeconds) {
    startLevel();
    // A thousand coins are more than a refill costs, so it is the absent price that gets this one
    // refused.
    store.setInt(keys::TotalCash, 1000);
    gm->RefillBtnClick();  // no price computed yet in this run
    EXPECT_TRUE(gm->wariningPAnnal->activeSelf());
    EXPECT_EQ(store.getInt(keys::TotalCash), 1000);
    EXPECT_FALSE(CarCollisionController::fuelchk);
    // The warning is still up at 1.4 s and gone at 1.6 s, which brackets the one and a half
    // seconds.
    run(1.4, 0.1f);
    EXPECT_TRUE(gm->wariningPAnnal->activeSelf());
    run(0.2, 0.1f);
    EXPECT_FALSE(gm->wariningPAnnal->activeSelf());

    burnOneFrame(6, 4.2f);
    // One coin short of the 192 that 4.2 units left in the tank cost. Nothing is taken, and the
    // refuel panel stays open for another try.
    store.setInt(keys::TotalCash, 191);
    gm->RefillBtnClick();
    EXPECT_TRUE(gm->wariningPAnnal->activeSelf());
    EXPECT_EQ(store.getInt(keys::TotalCash), 191);
    EXPECT_TRUE(refuelPanel->activeSelf());
}

TEST_F(Fuel, AcceleratorPedalSetsDragAndTheBurnSwitch) {
    startLevel(0, 0, 2);
    // Pressing the pedal also puffs the exhaust, which happens just at low speed, so the bus is
    // reported as standing.
    controller(2).reportDrive(0, 800);
    tank->reduceDrag();
    EXPECT_FLOAT_EQ(body(2).drag, 0.05f);
    EXPECT_TRUE(carRigidBody::checkk);
    EXPECT_EQ(gm->Exhausts[2]->child(0).getComponent<ParticleEmitter>()->startSize, 20.0f);
    // Letting the pedal go raises the drag again and stops the burning.
    tank->IncreaseDrag();
    EXPECT_FLOAT_EQ(body(2).drag, 0.3f);
    EXPECT_FALSE(carRigidBody::checkk);
}

}  // namespace
