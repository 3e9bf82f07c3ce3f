/*
 * Drives the bus's collision handler by calling its trigger methods directly with tagged objects,
 * then checks the panels, rigid bodies and log for the result. The handler picks its reaction by
 * the other object's tag. Level endings appear after a delay, so those tests run the world for
 * just over three seconds before looking.
 */
#include "level/GameplayFixture.h"
#include "vehicle/TrafficAICollision.h"

using namespace cb;
using namespace cb::test;

namespace {

class Collisions : public GameplayFixture {
protected:
    CarCollisionController& handler() { return *bus(0).getComponent<CarCollisionController>(); }
};

TEST_F(Collisions, TripPointsReachTheController) {
    startLevel(0, 0, 0);
    EXPECT_EQ(CarCollisionController::Instance.get(), &handler());
    handler().onTriggerEnter(*gm->firstTriggerCube[0]);
    EXPECT_TRUE(gm->LoadButton->activeSelf());
    handler().onTriggerEnter(*gm->secondTriggerCube[0]);
    EXPECT_TRUE(gm->UnloadButton->activeSelf());
    handler().onTriggerEnter(*gm->thirdTriggerCube[0]);
    run(3.1);
    EXPECT_TRUE(gm->levelCompletePanel->activeSelf());
}

TEST_F(Collisions, WaterFailsTheLevelUnlessItIsComplete) {
    startLevel();
    handler().onTriggerEnter(tagged("Lake", "water"));
    run(3.1);
    EXPECT_TRUE(gm->levelFailedPanel->activeSelf());

    // Builds the level anew, since the first half has already failed it. An active level-complete
    // panel is enough to keep the water from failing it.
    SetUp();
    startLevel();
    gm->levelCompletePanel->setActive(true);
    handler().onTriggerEnter(tagged("Lake", "water"));
    run(3.1);
    EXPECT_FALSE(gm->levelFailedPanel->activeSelf());
    EXPECT_TRUE(logged("Level Completed"));
}

TEST_F(Collisions, TrafficCarsAreKinematicWhileTheyOverlapTheBus) {
    startLevel();
    GameObject& car = tagged("Car", "TrafficCar");
    RigidBody& rb = car.addComponent<RigidBody>();
    handler().onTriggerEnter(car);
    EXPECT_TRUE(rb.isKinematic());
    handler().onTriggerExit(car);
    EXPECT_FALSE(rb.isKinematic());
    EXPECT_EQ(loggedCount("AI Car Exited"), 1);

    // The second entry makes the car kinematic again, and the zone's exit alone undoes that. The
    // count stays at 1 because only the bus's own exit writes the message.
    handler().onTriggerEnter(car);
    GameObject& zone = world->createObject("TrafficZone");
    zone.addComponent<TrafficAICollision>().onTriggerExit(car);
    EXPECT_FALSE(rb.isKinematic()) << "the zone's exit wins even inside the bus's volume";
    EXPECT_EQ(loggedCount("AI Car Exited"), 1);
}

TEST_F(Collisions, TagsMatchExactly) {
    startLevel();
    // "Water" and "Trafficcar" differ only in case from tags that do work in the tests above.
    for (const char* tag : {"first trigger", "FirstTrigger", "Water", "fuelpump", "Trafficcar", ""}) {
        GameObject& other = tagged("Other", tag);
        other.addComponent<RigidBody>();
        carRigidBody::CurrentFuel = 10;
        handler().onTriggerEnter(other);
        handler().onTriggerExit(other);
        EXPECT_FALSE(other.getComponent<RigidBody>()->isKinematic());
    }
    // Longer than the delay before a failure panel, so a level failed by a wrong match would show
    // by now.
    run(3.2);
    EXPECT_FALSE(gm->LoadButton->activeSelf());
    EXPECT_FALSE(gm->levelFailedPanel->activeSelf());
    EXPECT_FALSE(refuelPanel->activeSelf());
    EXPECT_FALSE(logged("AI Car Exited"));
}

}  // namespace
