/*
 * Checks what a pause takes from the bus and what a resume gives back. Pausing makes the body
 * kinematic, takes playerControl away and stops the level timer, but leaves the time scale alone,
 * so cut-scenes and end sequences go on under the panel. Resuming restores the state found at the
 * pause, adjusted by whatever the level did in the meantime.
 */
#include "level/GameplayFixture.h"

using namespace cb;
using namespace cb::test;

namespace {

using Pause = GameplayFixture;

TEST_F(Pause, PauseHoldsTheBusAndTimerButNotTheClock) {
    startLevel(0, 0, 2);
    // Set by hand, since a level waits at its start objective with the timer stopped.
    TimeManager::istimerstart = true;
    carRigidBody::checkk = true;
    gm->onPauseButtonClick();
    EXPECT_TRUE(gm->pausePanel->activeSelf());
    EXPECT_TRUE(body(2).isKinematic());
    EXPECT_FALSE(controller(2).playerControl);
    EXPECT_FALSE(TimeManager::istimerstart);
    EXPECT_TRUE(carRigidBody::checkk);
    EXPECT_EQ(world->time().timeScale, 1.0f);

    gm->onResumeButtonClick();
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_FALSE(gm->pausePanel->activeSelf());
    EXPECT_TRUE(TimeManager::istimerstart);
    EXPECT_FALSE(body(2).isKinematic());
    EXPECT_TRUE(controller(2).playerControl);
}

TEST_F(Pause, ResumeAtAPumpLeavesTheConstraints) {
    startLevel(0, 0, 1);
    // A pump holds the bus through its constraints, not by making it kinematic, so resume has to
    // leave them alone. No pause came before this resume, and it starts the timer all the same.
    body(1).setConstraints(RigidBody::FreezeAll);
    gm->onResumeButtonClick();
    EXPECT_TRUE(TimeManager::istimerstart);
    EXPECT_TRUE(controller(1).playerControl);
    EXPECT_EQ(body(1).constraints(), RigidBody::FreezeAll);
}

// Resume gives back what the pause interrupted, not the driving state: a held bus stays held,
// a stopped clock stays stopped, the cut-scene's slow motion goes on.
TEST_F(Pause, ResumeRestoresTheStateThePauseInterrupted) {
    struct Case {
        const char* during;
        std::function<void(GameManager&)> reach;
        // Expected after the resume: timeScale, then istimerstart, isKinematic and playerControl.
        // The manager is a parameter of reach because the table is built before the rows start
        // their levels.
        float scale;
        bool timer, held, control;
    };
    const Case cases[] = {
        {"driving", [](GameManager& g) { g.onStartGameObjectiveOkButtonClick(); }, 1, true, false, true},
        {"the start objective", [](GameManager&) {}, 1, false, false, true},
        {"the pick-up cut-scene",
         [this](GameManager& g) {
             g.onStartGameObjectiveOkButtonClick();
             g.OnFirstTriggerLoadPanel();
             g.onFirstTrigger();
             run(1.0);
         },
         0.5f, false, true, true},
        {"a stop at a fuel pump",
         [this](GameManager& g) {
             g.onStartGameObjectiveOkButtonClick();
             // 50 is under the 94 at which a pump stops the bus, so the refuel panel opens.
             carRigidBody::CurrentFuel = 50;
             bus(1).getComponent<CarCollisionController>()->onTriggerEnter(tagged("Pump", "Fuelpump"));
         },
         1, false, false, true},
        {"the completion",
         [this](GameManager& g) {
             g.LevelComplete();
             run(4.2);
         },
         1, false, true, false},
        {"the failure",
         [this](GameManager& g) {
             g.GameOver();
             run(5.2);
         },
         1, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.during);
        SetUp();
        startLevel(0, 0, 1);
        c.reach(*gm);
        // The second pause must not save the already paused state, or the driving row would come
        // back held and with its timer stopped.
        gm->onPauseButtonClick();
        gm->onPauseButtonClick();  // twice, as a second Esc does
        step();
        gm->onResumeButtonClick();
        EXPECT_FALSE(gm->pausePanel->activeSelf());
        EXPECT_EQ(world->time().timeScale, c.scale);
        EXPECT_EQ(TimeManager::istimerstart, c.timer);
        EXPECT_EQ(body(1).isKinematic(), c.held);
        EXPECT_EQ(controller(1).playerControl, c.control);
        EXPECT_EQ(refuelPanel->activeSelf(), std::string(c.during) == "a stop at a fuel pump");
        TearDown();
    }
}

// What the level does under the pause panel counts: a cut-scene that ends while paused hands
// the bus over at the resume, not before; a failure while paused is not undone by the resume.
TEST_F(Pause, ChangesMadeWhilePausedTakeEffectAtTheResume) {
    startLevel(0, 0, 1);
    gm->onStartGameObjectiveOkButtonClick();
    gm->OnFirstTriggerLoadPanel();
    gm->onFirstTrigger();
    run(1.0);
    gm->onPauseButtonClick();
    // Long enough for the cut-scene to end under the panel. The assert below makes sure that it
    // did; otherwise the bus might still be held by the cut-scene and not by the pause.
    run(5.0);
    ASSERT_TRUE(logged("First Trigger Entered"));
    EXPECT_TRUE(body(1).isKinematic()) << "held under the pause panel";
    EXPECT_FALSE(controller(1).playerControl);
    EXPECT_FALSE(TimeManager::istimerstart);
    EXPECT_EQ(world->time().timeScale, 1.0f);
    gm->onResumeButtonClick();
    EXPECT_FALSE(body(1).isKinematic());
    EXPECT_TRUE(controller(1).playerControl);
    EXPECT_TRUE(TimeManager::istimerstart);

    gm->onPauseButtonClick();
    // The bus was free when this pause began, so a resume that simply put the saved state back
    // would release it after the failure.
    gm->GameOver();
    run(5.2);
    gm->onResumeButtonClick();
    EXPECT_TRUE(gm->isLevelFailed);
    EXPECT_TRUE(body(1).isKinematic());
    EXPECT_FALSE(controller(1).playerControl);
    EXPECT_FALSE(TimeManager::istimerstart);
}

}  // namespace
