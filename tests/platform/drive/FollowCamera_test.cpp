#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/drive/FollowCamera.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/StaticBoxes.h"

using namespace cb;

TEST(FollowCamera, ChasesFromBehindAndStaysOutOfBuildings) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    world.addModule(std::make_unique<PhysicsSystem>(world));
    auto& bus = world.createObject("Bus").addComponent<VehicleController>();
    auto& cam = world.createObject("Camera").addComponent<FollowCamera>();
    cam.targetVehicle = &bus;
    for (int i = 0; i < 30; ++i) world.frame(1 / 60.f);
    // The bus faces -z: the camera sits behind it, at +z, and looks at it.
    EXPECT_NEAR(cam.transform().position().z, cam.distance, 0.5);
    EXPECT_LT(glm::dot(cam.transform().forward(), glm::vec3(0, 0, -1)), 1.0f);
    EXPECT_GT(glm::dot(cam.transform().forward(), glm::vec3(0, 0, -1)), 0.8f);

    // A building right behind the bus: the camera comes in front of its wall.
    world.createObject("Wall").addComponent<StaticBoxes>().boxes.push_back({{0, 10, 12}, {20, 10, 2}, 0});
    for (int i = 0; i < 60; ++i) world.frame(1 / 60.f);
    EXPECT_LT(cam.transform().position().z, 10.0f);
}
