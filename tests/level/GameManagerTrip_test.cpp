/*
 * Plays the pick-up and drop-off of a trip by calling the controller's handlers directly, then
 * running frames until the delayed steps arrive. The handlers do part of their work at once and
 * leave the rest to later frames, so many checks come in pairs, just before a step is due and just
 * after it. Times passed to run() are real seconds, while the cut-scenes halve the time scale, so
 * a wait in game time takes twice as long here. The "Trigger Entered" log lines tell a test that a
 * cut-scene has ended.
 */
#include "level/GameplayFixture.h"
#include "vehicle/CharacterCollision.h"

using namespace cb;
using namespace cb::test;

namespace {

class Trip : public GameplayFixture {
protected:
    GameObject& arrows(int level) { return *gm->arrowPrintsOnEachLevel[level]; }
};

TEST_F(Trip, LoadPromptFreezesTheBus) {
    startLevel(1, 0, 2);
    gm->OnFirstTriggerLoadPanel();
    EXPECT_TRUE(body(2).isKinematic());
    EXPECT_TRUE(gm->LoadUnloadPanel->activeSelf());
    EXPECT_TRUE(gm->LoadButton->activeSelf());
    EXPECT_FALSE(gm->UnloadButton->activeSelf());
}

TEST_F(Trip, PickUpCutSceneRunsItsStepsAtHalfSpeed) {
    startLevel(1, 0, 3);
    gm->onStartGameObjectiveOkButtonClick();
    // Set to true first, so that the false expected below can only come from the calls that
    // follow.
    carRigidBody::checkk = true;
    gm->OnFirstTriggerLoadPanel();
    gm->onFirstTrigger();

    // At once.
    EXPECT_FALSE(gm->LoadButton->activeSelf());
    EXPECT_FALSE(carRigidBody::checkk);
    EXPECT_FALSE(TimeManager::istimerstart);
    EXPECT_FALSE(controller(3).engineAudio);
    EXPECT_EQ(controller(3).maxEngineSoundVolume, 0.0f);
    EXPECT_EQ(gm->firstTriggerObjectiveText->text, "Take them to the drop-off 1");
    // Level 1's SetDown marker stands at (100, 2, 51), so the bus is expected 3 units above it, at
    // the same x and z.
    EXPECT_EQ(bus(3).transform().position(), glm::vec3(100, 5, 51));
    EXPECT_FALSE(gm->firstTriggerCube[1]->activeSelf());
    EXPECT_TRUE(gm->secondTriggerCube[1]->activeSelf());
    EXPECT_TRUE(gm->FlashPanel->activeSelf());
    EXPECT_EQ(world->time().timeScale, 1.0f);

    run(0.5);
    EXPECT_EQ(world->time().timeScale, 0.5f);
    EXPECT_FALSE(gm->vehicleCamera->activeSelf());
    EXPECT_TRUE(gm->carAnimationCamera[3]->activeSelf());

    run(3.9);  // 2 s of game time at half speed take 4 s
    EXPECT_TRUE(gm->characterOnEachLevel[1]->activeSelf());
    run(0.2);
    EXPECT_FALSE(gm->characterOnEachLevel[1]->activeSelf());
    // The rider groups are chosen by bus and then indexed by level: bus 3 uses the fourth group,
    // entry 1 is this level's, and the group of bus 0 must stay hidden.
    EXPECT_TRUE(gm->characterToExitFromCar4[1]->activeSelf());
    EXPECT_FALSE(gm->characterToExitFromCar1[1]->activeSelf());

    // 0.5 + 3.9 + 0.2 + 0.8 s is 5.4 s of real time, and the next run makes it 5.6 s, so the end
    // of the cut-scene must fall between the two.
    run(0.8);
    EXPECT_FALSE(logged("First Trigger Entered"));
    run(0.2);
    EXPECT_TRUE(logged("First Trigger Entered"));
    EXPECT_EQ(gm->firstTriggerCube[1]->getComponent<MinimapMarker>(), nullptr);
    EXPECT_FALSE(arrows(1).child(0).activeSelf());
    EXPECT_TRUE(arrows(1).child(1).activeSelf());
    EXPECT_TRUE(gm->canvas->activeSelf());
    EXPECT_FALSE(gm->FlashPanel->activeSelf());
    EXPECT_TRUE(gm->vehicleCamera->activeSelf());
    EXPECT_FALSE(gm->carAnimationCamera[3]->activeSelf());
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_TRUE(TimeManager::istimerstart);
    EXPECT_FLOAT_EQ(controller(3).maxEngineSoundVolume, 0.6f);
    EXPECT_FALSE(body(3).isKinematic());
    EXPECT_TRUE(controller(3).playerControl);
    EXPECT_FALSE(gm->onFirstTriggerObjectivePanel->activeSelf());
}

// The pick-up silences the engine for its cut-scene only: the bus is heard again when it
// drives on, and after the drop-off too.
TEST_F(Trip, TheEngineIsHeardAgainOnceTheCutScenesEnd) {
    startLevel(1, 0, 3);
    // The fixture's buses carry no engine sound, so the test attaches one; a single silent sample
    // is enough, because only the source's volume is read.
    AudioSource& engine = bus(3).addComponent<AudioSource>();
    engine.clip = std::make_shared<AudioClip>(AudioClip{"engine", 44100, {0.0f}});
    controller(3).engineSound = &engine;
    step();
    // Guards the rest of the test: if the engine were not audible to begin with, the silence
    // expected in the cut-scene would prove nothing.
    ASSERT_GT(engine.volume, 0.0f);

    gm->OnFirstTriggerLoadPanel();
    gm->onFirstTrigger();
    run(1.0);
    EXPECT_EQ(engine.volume, 0.0f);
    run(5.0);
    ASSERT_TRUE(logged("First Trigger Entered"));
    // One more frame gives the controller a chance to set the source's volume from the restored
    // maximum.
    step();
    EXPECT_GE(engine.volume, 0.05f) << "silent after the pick-up";

    gm->On2ndTriggerUnLoadPanel();
    gm->onSecondTrigger();
    run(6.0);
    ASSERT_TRUE(logged("Second Trigger Entered"));
    step();
    EXPECT_GE(engine.volume, 0.05f) << "silent after the drop-off";
}

TEST_F(Trip, DoorSequenceShowsThePickUpObjectiveAfterSevenSeconds) {
    startLevel(0, 0, 1);
    // This object only plays the other side of the contact and is expected to vanish. The door
    // that opens is a different one, the animated child of bus 1, because that list is filled per
    // bus despite its name.
    GameObject& door = tagged("DoorVolume", "Car Door");
    gm->characterOnEachLevel[0]->addComponent<CharacterCollision>().onTriggerEnter(door);
    EXPECT_FALSE(door.activeSelf());
    EXPECT_TRUE(gm->carRightDoorOnEachLevel[1]->getComponent<Animator>()->GetBool("Open Car Door"));
    EXPECT_TRUE(gm->characterOnEachLevel[0]->getComponent<Animator>()->GetBool("Walk To Enter Car"));
    run(6.9);
    EXPECT_FALSE(gm->onFirstTriggerObjectivePanel->activeSelf());
    run(0.2);
    EXPECT_TRUE(gm->onFirstTriggerObjectivePanel->activeSelf());
    EXPECT_FALSE(gm->characterOnEachLevel[0]->activeSelf());
    EXPECT_TRUE(controller(1).playerControl);

    // Only the pick-up objective's OK plays the go sound.
    gm->onStartGameObjectiveOkButtonClick();
    gm->onSecondTriggerObjectiveOkButtonClick();
    EXPECT_EQ(gm->letsGoSound->playCount(), 0u);
    // The drop-off OK just pressed starts the timer as well, so it is stopped again to show that
    // the pick-up OK starts it by itself.
    TimeManager::istimerstart = false;
    gm->onFirstTriggerObjectiveOkButtonClick();
    EXPECT_EQ(gm->letsGoSound->playCount(), 1u);
    EXPECT_TRUE(TimeManager::istimerstart);
    EXPECT_FALSE(gm->onFirstTriggerObjectivePanel->activeSelf());
}

TEST_F(Trip, DropOffLeavesTheTimerStoppedUntilItsObjectiveIsConfirmed) {
    startLevel(2, 0, 3);
    // The pick-up is skipped here, so the riders it would have revealed are switched on by hand;
    // otherwise the later check that they are hidden would pass without the drop-off doing
    // anything.
    gm->characterToExitFromCar4[2]->setActive(true);
    TimeManager::istimerstart = true;
    gm->On2ndTriggerUnLoadPanel();
    EXPECT_TRUE(body(3).isKinematic());
    EXPECT_TRUE(gm->UnloadButton->activeSelf());
    // Unlike the pick-up, which moves the bus to the set-down marker, the drop-off must leave it
    // where it stands.
    const glm::vec3 where = bus(3).transform().position();
    gm->onSecondTrigger();
    EXPECT_FALSE(gm->UnloadButton->activeSelf());
    EXPECT_FALSE(TimeManager::istimerstart);
    EXPECT_TRUE(gm->thirdTriggerCube[2]->activeSelf());
    EXPECT_EQ(gm->secondTriggerObjectiveText->text, "Drive to the finish 2");

    run(0.5);
    EXPECT_TRUE(gm->SecondTriggerAnimCamera[3]->activeSelf());
    run(4.1);
    EXPECT_FALSE(gm->characterToExitFromCar4[2]->activeSelf());
    EXPECT_TRUE(gm->ObjectsOnSecondTriger[2]->activeSelf());
    run(1.0);
    EXPECT_TRUE(logged("Second Trigger Entered"));
    EXPECT_TRUE(gm->onSecondTriggerObjectivePanel->activeSelf());
    EXPECT_FALSE(arrows(2).child(1).activeSelf());
    EXPECT_TRUE(arrows(2).child(2).activeSelf());
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_FALSE(body(3).isKinematic());
    EXPECT_TRUE(controller(3).engineAudio);
    EXPECT_EQ(bus(3).transform().position(), where);
    // The pick-up restarts the timer when its cut-scene ends; after the drop-off it stays stopped
    // until OK is pressed.
    EXPECT_FALSE(TimeManager::istimerstart);

    gm->onSecondTriggerObjectiveOkButtonClick();
    EXPECT_TRUE(TimeManager::istimerstart);
    EXPECT_FALSE(gm->onSecondTriggerObjectivePanel->activeSelf());
}

}  // namespace
