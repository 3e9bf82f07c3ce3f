#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/drive/VehicleController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/StaticBoxes.h"

using namespace cb;

namespace {
struct DrivenBus : ::testing::Test {
    MemoryPreferenceStore prefs;
    World world{prefs};
    PhysicsSystem* physics = nullptr;
    void SetUp() override {
        physics = &world.addModule(std::make_unique<PhysicsSystem>(world));
        GameObject& ground = world.createObject("Ground");
        ground.addComponent<StaticBoxes>().boxes.push_back({{0, -0.5f, 0}, {200, 0.5f, 200}, 0});
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) world.frame(1 / 60.f);
    }
};
}  // namespace

// The physics makes the bus's vehicle through the factory its controller registers: it
// drives on its controls, and a kinematic car it runs into is not pushed.
TEST_F(DrivenBus, AKinematicCarIsNotPushedByTheBus) {
    GameObject& bus = world.createObject("Bus");
    bus.addComponent<RigidBody>().mass = 12000;
    auto& vc = bus.addComponent<VehicleController>();
    vc.toggleEngine();
    GameObject& car = world.createObject("Car");
    car.setTag("TrafficCar");
    car.transform().setPosition({0, 1, -14});
    Collider::box(car, glm::vec3(2));
    car.addComponent<RigidBody>().mass = 100;
    car.getComponent<RigidBody>()->setKinematic(true);
    vc.autopilotActive = true;
    vc.autopilot.throttle = 1;
    seconds(6);
    ASSERT_NE(physics->vehicleOf(bus), nullptr);
    EXPECT_LT(bus.transform().position().z, -1.0f);  // the bus drove forward (-z) into it
    EXPECT_NEAR(car.transform().position().z, -14, 1e-3);
    EXPECT_NEAR(car.transform().position().x, 0, 1e-3);
}

// Held kinematic at a stop, the bus reads as standing; let go, it drives again.
TEST_F(DrivenBus, AHeldBusReportsNoSpeed) {
    GameObject& bus = world.createObject("Bus");
    auto& rb = bus.addComponent<RigidBody>();
    rb.mass = 12000;
    auto& vc = bus.addComponent<VehicleController>();
    vc.toggleEngine();
    vc.autopilotActive = true;
    vc.autopilot.throttle = 1;
    seconds(3);
    EXPECT_GT(vc.speed(), 5.0f);
    rb.setKinematic(true);
    seconds(0.1f);
    EXPECT_EQ(vc.speed(), 0.0f);
    rb.setKinematic(false);
    seconds(1);
    EXPECT_GT(vc.speed(), 1.0f);
}
