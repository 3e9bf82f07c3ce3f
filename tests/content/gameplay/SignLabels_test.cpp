#include <gtest/gtest.h>

#include "content/gameplay/SignLabels.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/StaticBoxes.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace cb;

namespace {

using Kind = SignLabels::Kind;

// A camera at the origin looking along -z, and three plates to write on.
TEST(SignLabels, WritesTheNearestReadablePlatesInViewAndNoOthers) {
    MemoryPreferenceStore prefs;
    World world{prefs};
    world.addModule(std::make_unique<PhysicsSystem>(world));
    GameObject& camObj = world.createObject("Camera");
    camObj.transform().setPosition({0, 2, 0});
    camObj.addComponent<Camera>();
    GameObject& holder = world.createObject("Labels");
    holder.addComponent<RectTransform>().stretch();
    auto& labels = holder.addComponent<SignLabels>();
    labels.camera = &camObj;
    for (int i = 0; i < 3; ++i) {
        GameObject& plate = world.createObject("Plate", &holder);
        plate.addComponent<RectTransform>();
        plate.addComponent<Image>();
        GameObject& name = world.createObject("Name", &plate);
        name.addComponent<RectTransform>();
        name.addComponent<Text>();
        labels.plates.push_back(&plate);
    }
    const glm::vec2 facingUs{0, 1}, edgeOn{1, 0};
    labels.signs = {
        {{1, 3, -20}, facingUs, "Near Street", Kind::Street},
        {{-1, 3, -10}, edgeOn, "Edge-on Street", Kind::Street},
        {{0, 3, -60}, facingUs, "Far Street", Kind::Street},   // beyond a street sign's reach
        {{2, 3, -15}, facingUs, "Hidden Street", Kind::Street},
        {{0, 3, 10}, facingUs, "Behind Street", Kind::Street},
        {{-3, 3, -30}, {}, "Oak Road", Kind::Stop},             // read from anywhere
        {{-2, 3, -25}, facingUs, "Cross Avenue", Kind::Street}, // two plates on one post: the one
        {{-2, 2.5f, -25}, {1, 1}, "Along Road", Kind::Street},  // seen more squarely is written
        {{-4, 3, -36}, facingUs, "Spare Street", Kind::Street}, // one plate too many
        {{0, 6, -150}, facingUs, "West Depot", Kind::Depot},    // a depot's board reads from far
    };
    // A wall between the camera and the hidden plate only.
    world.createObject("Wall").addComponent<StaticBoxes>().boxes.push_back({{2, 3, -12}, {0.6f, 3, 0.3f}, 0});
    for (int i = 0; i < 3; ++i) world.frame(1 / 60.f);  // the wall enters the physics at its first step
    EXPECT_EQ(labels.shown(), (std::vector<std::string>{"Near Street", "Cross Avenue", "Oak Road"}));
    GameObject& first = *labels.plates[0];
    GameObject& second = *labels.plates[1];
    ASSERT_TRUE(first.activeSelf());
    EXPECT_EQ(first.findChild("Name")->getComponent<Text>()->text, "Near Street");
    const glm::vec2 at = first.getComponent<RectTransform>()->anchoredPosition;
    EXPECT_GT(at.x, 0) << "right of the middle, as the plate is";
    EXPECT_LT(at.y, 0) << "above the middle";
    EXPECT_GT(first.findChild("Name")->getComponent<Text>()->fontSize,
              second.findChild("Name")->getComponent<Text>()->fontSize) << "the nearer plate reads larger";

    // A control the driver needs where the nearest name would be written: that name is left
    // unwritten and the next one takes its plate; a control elsewhere, or one not showing,
    // hides nothing.
    GameObject& wheel = world.createObject("Wheel", &holder);
    wheel.addComponent<RectTransform>().place({0.5f, 0.5f}, at + glm::vec2(30, 8), {60, 60});
    GameObject& corner = world.createObject("Corner", &holder);
    corner.addComponent<RectTransform>().place({0, 1}, {20, -20}, {200, 200});
    labels.keepClear = {&wheel, &corner};
    world.frame(1 / 60.f);
    EXPECT_EQ(labels.shown(), (std::vector<std::string>{"Cross Avenue", "Oak Road", "Spare Street"}));
    wheel.setActive(false);
    world.frame(1 / 60.f);
    EXPECT_EQ(labels.shown(), (std::vector<std::string>{"Near Street", "Cross Avenue", "Oak Road"}));

    // With the others passed, the depot's board is written from 70 m and the spare plate hidden.
    camObj.transform().setPosition({0, 2, -80});
    world.frame(1 / 60.f);
    EXPECT_EQ(labels.shown(), (std::vector<std::string>{"West Depot"}));
    EXPECT_FALSE(second.activeSelf());
}

}  // namespace
