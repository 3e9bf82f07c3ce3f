#include "level/GameplayFixture.h"

using namespace cb;
using namespace cb::test;

namespace {

using Pause = GameplayFixture;

TEST_F(Pause, PauseHoldsTheBusAndTimerButNotTheClock) {
    startLevel(0, 0, 2);
    TimeManager::istimerstart = true;
    carRigidBody::checkk = true;
    world->time().timeScale = 0.5f;
    gm->onPauseButtonClick();
    EXPECT_TRUE(gm->pausePanel->activeSelf());
    EXPECT_TRUE(body(2).isKinematic());
    EXPECT_FALSE(controller(2).playerControl);
    EXPECT_FALSE(TimeManager::istimerstart);
    EXPECT_TRUE(carRigidBody::checkk);
    EXPECT_EQ(world->time().timeScale, 0.5f);

    gm->onResumeButtonClick();
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_FALSE(gm->pausePanel->activeSelf());
    EXPECT_TRUE(TimeManager::istimerstart);
    EXPECT_FALSE(body(2).isKinematic());
    EXPECT_TRUE(controller(2).playerControl);
}

TEST_F(Pause, ResumeAtAPumpLeavesTheConstraints) {
    startLevel(0, 0, 1);
    body(1).setConstraints(RigidBody::FreezeAll);
    gm->onResumeButtonClick();
    EXPECT_TRUE(TimeManager::istimerstart);
    EXPECT_TRUE(controller(1).playerControl);
    EXPECT_EQ(body(1).constraints(), RigidBody::FreezeAll);
}

}  // namespace
