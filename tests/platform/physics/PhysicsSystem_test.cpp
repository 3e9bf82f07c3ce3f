/*
 * Runs the physics components inside a whole World, frame by frame, and checks what game objects
 * get to see: where bodies end up and which trigger callbacks arrive. The fixture adds the physics
 * module and a ground before each test; a test then places crates and volumes, lets frames pass
 * and reads positions or the logged contacts. Contacts are delivered while frames run, so a moved
 * or reactivated object shows its effect only after the next frames.
 */
#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/StaticBoxes.h"

using namespace cb;

namespace {

// Counts contacts by the other object's tag; optionally switches something off on entry.
class ContactLog : public Component {
    CB_CLASS(ContactLog, Component)
public:
    std::vector<std::string> events;
    // When left unset, the handler only logs. The entry is logged before the switch-off, so the
    // side that does it still has its own event.
    Ref<GameObject> deactivateOnEnter;
    void onTriggerEnter(GameObject& other) override {
        events.push_back("enter " + other.tag());
        if (auto* o = deactivateOnEnter.get()) o->setActive(false);
    }
    void onTriggerExit(GameObject& other) override { events.push_back("exit " + other.tag()); }
};
CB_REFLECT(ContactLog) {}

// The module is added before the first object, and the ground box is centred at y = -0.5 with a
// half height of 0.5, so its top lies at y = 0.
struct Physics : ::testing::Test {
    MemoryPreferenceStore prefs;
    World world{prefs};
    void SetUp() override {
        world.addModule(std::make_unique<PhysicsSystem>(world));
        GameObject& ground = world.createObject("Ground");
        ground.addComponent<StaticBoxes>().boxes.push_back({{0, -0.5f, 0}, {200, 0.5f, 200}, 0});
    }
    void seconds(float s) {
        // Whole frames at 60 per second; a fraction of a frame is cut off, so 0.2 s gives 12
        // frames.
        for (int i = 0; i < static_cast<int>(s * 60); ++i) world.frame(1 / 60.f);
    }
    // A cube 2 m along each edge with a mass of 100, dynamic until a test says otherwise. Its
    // centre is at y = 1 when it rests on the ground.
    GameObject& crate(const char* name, glm::vec3 at, const char* tag = "Untagged") {
        GameObject& o = world.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        Collider::box(o, glm::vec3(2));
        o.addComponent<RigidBody>().mass = 100;
        return o;
    }
};

}  // namespace

TEST_F(Physics, AKinematicBodyHangsAndFallsWhenMadeDynamic) {
    GameObject& box = crate("Box", {0, 4, 0});
    box.getComponent<RigidBody>()->setKinematic(true);
    seconds(1);
    EXPECT_NEAR(box.transform().position().y, 4, 1e-3);
    box.getComponent<RigidBody>()->setKinematic(false);
    seconds(2);
    EXPECT_NEAR(box.transform().position().y, 1, 0.05);  // resting on the ground, 2 m tall
}

TEST_F(Physics, AllConstraintsHoldABodyInPlace) {
    GameObject& box = crate("Box", {0, 5, 0});
    box.getComponent<RigidBody>()->setConstraints(RigidBody::FreezeAll);
    seconds(1);
    EXPECT_NEAR(box.transform().position().y, 5, 1e-3);
    box.getComponent<RigidBody>()->setConstraints(RigidBody::None);
    // The drop from y = 5 to rest at y = 1 is 4 m, which takes about 0.9 s under earth-like
    // gravity, so 1.5 s leaves time to land.
    seconds(1.5f);
    EXPECT_LT(box.transform().position().y, 1.2f);
}

TEST_F(Physics, TriggersTellBothSidesOncePerEntry) {
    GameObject& volume = world.createObject("Finish");
    volume.setTag("Third Trigger");
    volume.transform().setPosition({0, 1, 0});
    Collider::box(volume, {4, 2, 4}, {}, true);
    auto& volumeLog = volume.addComponent<ContactLog>();

    GameObject& box = crate("Box", {0, 1, -10}, "Mover");
    auto& boxLog = box.addComponent<ContactLog>();
    box.getComponent<RigidBody>()->setKinematic(true);
    // Carried through the volume by hand: in, stays a while, out.
    for (int i = 0; i <= 120; ++i) {
        // Moves 1/6 m a frame from z = -10 to 10. The volume reaches 2 m from its centre and the
        // crate 1 m, so they overlap while z is between -3 and 3: some 36 frames that must yield
        // one entry.
        box.transform().setPosition({0, 1, -10 + i * (20.0f / 120)});
        world.frame(1 / 60.f);
    }
    EXPECT_EQ(volumeLog.events, (std::vector<std::string>{"enter Mover", "exit Mover"}));
    EXPECT_EQ(boxLog.events, (std::vector<std::string>{"enter Third Trigger", "exit Third Trigger"}));
}

TEST_F(Physics, AHandlerMaySwitchOffWhatItIsToldAbout) {
    GameObject& volume = world.createObject("Pump");
    volume.setTag("Fuelpump");
    volume.transform().setPosition({0, 1, 0});
    Collider::box(volume, {4, 2, 4}, {}, true);
    auto& volumeLog = volume.addComponent<ContactLog>();
    GameObject& box = crate("Box", {0, 1, 0}, "Mover");
    auto& boxLog = box.addComponent<ContactLog>();
    volumeLog.deactivateOnEnter = &box;  // switched off by the first side told of the contact
    seconds(0.5f);
    EXPECT_EQ(volumeLog.events, std::vector<std::string>{"enter Mover"});
    EXPECT_TRUE(boxLog.events.empty());  // gone before its turn came: not told
    // Without this the second entry would switch the box off again and its own log would stay
    // empty.
    volumeLog.deactivateOnEnter.reset();
    box.setActive(true);  // back again, still inside: a new entry for both
    seconds(0.5f);
    EXPECT_EQ(volumeLog.events, (std::vector<std::string>{"enter Mover", "enter Mover"}));
    EXPECT_EQ(boxLog.events, std::vector<std::string>{"enter Fuelpump"});
}

TEST_F(Physics, AVolumeOnAHeldBodyMeetsAKinematicWalker) {
    GameObject& carrier = crate("Carrier", {0, 4, 0});
    carrier.getComponent<RigidBody>()->setKinematic(true);
    GameObject& door = world.createObject("Door", &carrier);
    door.setTag("Car Door");
    // With the carrier at y = 4 the door sits at {3, 1, 0}, right where the walker stands. While
    // the carrier is at x = 60 the door is at x = 63, far out of reach.
    door.transform().localPosition = {3, -3, 0};
    Collider::box(door, {2, 2, 2}, {}, true);
    GameObject& walker = world.createObject("Walker");
    walker.transform().setPosition({3, 0.9f, 0});
    auto& c = walker.addComponent<Collider>();
    c.shape = Collider::Shape::Capsule;
    c.size = {0.6f, 1.8f, 0.6f};
    // The carrier is kinematic too, so no dynamic body takes part and the entry has to be found
    // between held ones.
    walker.addComponent<RigidBody>().setKinematic(true);
    auto& log = walker.addComponent<ContactLog>();
    carrier.transform().setPosition({60, 4, 0});  // held elsewhere first, then set down here
    seconds(0.2f);
    EXPECT_TRUE(log.events.empty());
    carrier.transform().setPosition({0, 4, 0});
    seconds(0.2f);
    EXPECT_EQ(log.events, std::vector<std::string>{"enter Car Door"});
}
