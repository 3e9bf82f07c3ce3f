/*
 * Steps a chase camera behind a bus frame by frame and checks where it ends up and which way it
 * looks: its swing after a turn, reduced motion, obstacles behind the bus, the different views and
 * the hiding of the bus's glass. The fixture builds a fresh world for each test. A test turns the
 * bus, changes a camera setting or adds a wall, then runs frames so the camera can react before
 * its transform is read. The bus is only ever rotated, never moved from the origin, so the
 * camera's world position is also its offset from the bus.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/drive/FollowCamera.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/StaticBoxes.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

using namespace cb;

namespace {

constexpr float kFrame = 1 / 60.f;

// A bus at the origin facing -z (no body: the tests move it by hand) and the camera on it.
class FollowCameraTest : public ::testing::Test {
protected:
    // Must stay declared before the world, which is constructed from it.
    MemoryPreferenceStore prefs;
    World world{prefs};
    // Both pointers are non-owning: the components belong to objects in the world and are set anew
    // in SetUp.
    VehicleController* bus = nullptr;
    FollowCamera* cam = nullptr;

    void SetUp() override {
        world.addModule(std::make_unique<PhysicsSystem>(world));
        bus = &world.createObject("Bus").addComponent<VehicleController>();
        GameObject& camObj = world.createObject("Camera");
        camObj.addComponent<Camera>();
        cam = &camObj.addComponent<FollowCamera>();
        cam->targetVehicle = bus;
    }
    void run(float seconds) {
        // Summing float steps can give one frame more or less than seconds * 60, so use this for
        // settling time, not for exact frame counts.
        for (float t = 0; t < seconds; t += kFrame) world.frame(kFrame);
    }
    void wall(glm::vec3 centre, glm::vec3 half) {
        // Takes half sizes: centre {0, 4, 14} with half {20, 4, 2} fills y 0 to 8 and z 12 to 16.
        // A wall stands on the ground when centre.y equals half.y.
        world.createObject("Wall").addComponent<StaticBoxes>().boxes.push_back({centre, half, 0});
    }
    glm::vec3 camPos() const { return cam->transform().position(); }
    glm::vec3 camForward() const { return cam->transform().forward(); }
    // The angle from the bus's heading to the camera's look, positive the way the bus turns
    // with a growing yaw.
    float lookAngle() const {
        // The difference is not wrapped, and a heading of -z lies right on atan2's jump between
        // 180 and -180 degrees. Read it with the bus turned well off yaw 0: at yaw 40 the heading
        // is -140 degrees, and a camera looking 10 degrees further gives -130, so +10.
        const glm::vec3 b = bus->transform().forward(), c = camForward();
        return std::atan2(c.x, c.z) - std::atan2(b.x, b.z);
    }
};

TEST_F(FollowCameraTest, ChasesFromBehindLookingAtTheRoadAhead) {
    run(0.5f);
    // The bus faces -z: the camera sits behind it, at +z, above it, and looks past it.
    EXPECT_NEAR(camPos().z, cam->distance, 0.5);
    EXPECT_NEAR(camPos().y, cam->height, 0.5);
    EXPECT_GT(glm::dot(camForward(), glm::vec3(0, 0, -1)), 0.9f);
}

TEST_F(FollowCameraTest, SwingsRoundBehindATurnedBusQuickly) {
    run(0.5f);
    bus->transform().setEulerAngles({0, 90, 0});
    run(0.5f);
    const glm::vec3 behind = -bus->transform().forward();
    // Height is dropped so that only the compass direction from the bus counts.
    const glm::vec3 flat = glm::normalize(glm::vec3(camPos().x, 0, camPos().z));
    EXPECT_GT(glm::dot(flat, behind), std::cos(glm::radians(20.0f))) << "within 20 degrees after half a second";
}

TEST_F(FollowCameraTest, LooksIntoTheTurnTheBusIsMaking) {
    run(0.5f);
    for (float yaw = 0; yaw < 40; yaw += 0.5f) {  // 30 degrees a second, both ways in turn
        bus->transform().setEulerAngles({0, yaw, 0});
        world.frame(kFrame);
    }
    const float left = lookAngle();
    // Sweeps 80 degrees in about 2.7 seconds, long enough for the look left over from the first
    // turn to swing to the other side.
    for (float yaw = 40; yaw > -40; yaw -= 0.5f) {
        bus->transform().setEulerAngles({0, yaw, 0});
        world.frame(kFrame);
    }
    const float right = lookAngle();
    EXPECT_GT(left, 0.05f);
    EXPECT_LT(right, -0.05f);
}

// Reduced motion: behind the bus sooner after a turn, and no look into the turn.
TEST_F(FollowCameraTest, ASteadyCameraStaysSquarelyBehindTheBus) {
    // Returns the cosine of the angle between the camera's direction from the bus and squarely
    // behind it. A camera that had not followed the 60 degree turn at all would score 0.5; the
    // 0.99 asked of the steady one allows about 8 degrees.
    auto swingAfterTurn = [&](bool steady) {
        cam->steady = steady;
        bus->transform().setEulerAngles({0, 0, 0});
        // Both measurements must start from the same place, not from where the previous swing left
        // the camera.
        cam->snap();
        for (int i = 0; i < 18; ++i) world.frame(kFrame);
        bus->transform().setEulerAngles({0, 60, 0});
        for (int i = 0; i < 12; ++i) world.frame(kFrame);  // a fifth of a second
        const glm::vec3 behind = -bus->transform().forward();
        return glm::dot(glm::normalize(glm::vec3(camPos().x, 0, camPos().z)), behind);
    };
    const float swinging = swingAfterTurn(false);
    const float steady = swingAfterTurn(true);
    EXPECT_GT(steady, 0.99f);
    EXPECT_GT(steady, swinging + 0.03f);

    cam->steady = true;
    bus->transform().setEulerAngles({0, 0, 0});
    cam->snap();
    for (float yaw = 0; yaw < 40; yaw += 0.5f) {
        bus->transform().setEulerAngles({0, yaw, 0});
        world.frame(kFrame);
    }
    EXPECT_NEAR(lookAngle(), 0.0f, 0.03f) << "it looks where the bus points";
}

TEST_F(FollowCameraTest, ClimbsOverALowBuildingBehindTheBusInsteadOfSqueezingOntoItsRoof) {
    // Eight metres tall, from 6 m behind the rear bumper to 10 m.
    wall({0, 4, 14}, {20, 4, 2});
    run(1.0f);
    EXPECT_GT(camPos().y, 8.0f) << "above its roof line";
    // The front is at z = 12, so half a metre over the roof edge is allowed, given the height
    // check above.
    EXPECT_LT(camPos().z, 12.5f) << "no farther back than its front";
    EXPECT_GT(camPos().z, 8.0f) << "not down on the bus's roof";
    const glm::vec3 toBus = glm::normalize(bus->transform().position() - camPos());
    EXPECT_GT(glm::dot(camForward(), toBus), 0.8f) << "the bus stays in view";
}

TEST_F(FollowCameraTest, BacksOntoATallWallWithoutGoingThroughIt) {
    run(0.5f);
    // Added only once the camera has settled, so the wall's near face at z = 10 comes between it
    // and the bus.
    wall({0, 10, 12}, {20, 10, 2});
    run(1.0f);
    EXPECT_LT(camPos().z, 10.0f);
    EXPECT_GT(camPos().y, 6.0f) << "raised as it came in";
}

TEST_F(FollowCameraTest, AThinPostBehindTheBusDoesNotPullTheCameraIn) {
    // Exactly on the line behind the bus but only 20 cm wide, so the camera should keep its full
    // distance.
    wall({0, 3, 12}, {0.1f, 3, 0.1f});
    run(1.0f);
    EXPECT_NEAR(camPos().z, cam->distance, 0.5);
}

TEST_F(FollowCameraTest, ABuildingCornerAcrossHalfItsLineKeepsTheCameraOutOfTheBuilding) {
    // A tall block whose corner reaches just past the line behind the bus.
    wall({9.8f, 15, 20}, {10, 15, 8});
    run(1.0f);
    const glm::vec3 p = camPos();
    // The limits are the block's own faces: x from 9.8 - 10 = -0.2, z from 20 - 8 = 12, and a top
    // at 30.
    EXPECT_FALSE(p.x > -0.2f && p.z > 12.0f && p.y < 30) << p.x << ", " << p.y << ", " << p.z;
}

TEST_F(FollowCameraTest, EachViewSitsWhereItShould) {
    // Nothing here hands the two eye objects to the camera, yet the cockpit rows expect their
    // exact heights, 2.0 and 3.5, and their z. The bus is unturned at the origin, so local and
    // world positions agree.
    GameObject& eye = world.createObject("Driver Eye", &bus->gameObject());
    eye.transform().localPosition = {-0.7f, 2.0f, -4.5f};
    GameObject& rear = world.createObject("Rear Eye", &bus->gameObject());
    rear.transform().localPosition = {0, 3.5f, 6.5f};
    struct Case {
        FollowCamera::View view;
        bool back;
        float minHeight, maxHeight;
        float z;          // where along the bus, roughly
        float lookAlong;  // the look's share along -z (the bus's heading)
    };
    const Case cases[] = {
        {FollowCamera::View::Chase, false, 5, 7, 15.5f, 0.9f},
        {FollowCamera::View::NearChase, false, 3.5f, 5, 11, 0.9f},
        {FollowCamera::View::Cockpit, false, 1.99f, 2.01f, -4.5f, 0.9f},
        {FollowCamera::View::High, false, 15, 25, 13, 0.5f},
        {FollowCamera::View::Chase, true, 5, 7, -15.5f, -0.9f},
        {FollowCamera::View::Cockpit, true, 3.49f, 3.51f, 6.5f, -0.85f},
    };
    for (const Case& c : cases) {
        // The last digit of the trace is 1 for a row that looks back.
        SCOPED_TRACE(static_cast<int>(c.view) * 10 + c.back);
        cam->setView(c.view);
        cam->lookBack = c.back;
        run(0.3f);
        EXPECT_GE(camPos().y, c.minHeight);
        EXPECT_LE(camPos().y, c.maxHeight);
        EXPECT_NEAR(camPos().z, c.z, 1.0f);
        // The sign picks the kind of bound: a positive share is a minimum along the heading, a
        // negative one a maximum, so -0.9 demands a look almost straight backwards.
        if (c.lookAlong > 0)
            EXPECT_GT(glm::dot(camForward(), glm::vec3(0, 0, -1)), c.lookAlong);
        else
            EXPECT_LT(glm::dot(camForward(), glm::vec3(0, 0, -1)), c.lookAlong);
    }
}

TEST_F(FollowCameraTest, FromTheDriversSeatTheBusOwnGlassIsNotDrawn) {
    // A single triangle is enough, since the glass material is what matters here, not the shape.
    auto glass = std::make_shared<MeshData>();
    glass->material = MeshMaterial::Glass;
    glass->indices = {0, 1, 2};
    glass->vertices.resize(3);
    GameObject& pane = world.createObject("Glass", &bus->gameObject());
    auto& mr = pane.addComponent<MeshRenderer>();
    mr.mesh = glass;
    run(0.1f);
    EXPECT_TRUE(mr.enabled());
    cam->setView(FollowCamera::View::Cockpit);
    run(0.1f);
    EXPECT_FALSE(mr.enabled());
    cam->lookBack = true;  // the reversing view is outside the bus
    run(0.1f);
    EXPECT_TRUE(mr.enabled());
    cam->lookBack = false;
    run(0.1f);
    EXPECT_FALSE(mr.enabled());
    cam->gameObject().setActive(false);  // a cut-scene's camera takes over
    // No frame runs in between, so switching the camera off must itself bring the glass back.
    EXPECT_TRUE(mr.enabled());
}

}  // namespace
