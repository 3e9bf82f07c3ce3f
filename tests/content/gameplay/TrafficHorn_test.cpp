/*
 * Counts how often a horn's audio source plays while one car stands at different places around a
 * bus. SetUp puts the bus, the car and the horn in a bare world, the cases place the car and set
 * what the two vehicles report, and run() steps frames so that the horn component can react. The
 * outcome is read from playCount(), which keeps adding up over a test, and from the captions
 * module.
 */
#include "content/gameplay/TrafficHorn.h"

#include <gtest/gtest.h>

#include "platform/audio/Captions.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/drive/VehicleController.h"
#include "platform/traffic/TrafficCar.h"

namespace cb {
namespace {

constexpr float kFrame = 1 / 30.f;

// The bus at the origin facing -z, standing; one car that stands where each case puts it.
struct Honking : ::testing::Test {
    MemoryPreferenceStore prefs;
    World world{prefs};
    VehicleController* bus = nullptr;
    TrafficCar* car = nullptr;
    AudioSource* horn = nullptr;
    Captions* captions = nullptr;
    void SetUp() override {
        ClassRegistry::resetAllStatics();
        captions = &world.addModule(std::make_unique<Captions>());
        bus = &world.createObject("Bus").addComponent<VehicleController>();
        car = &world.createObject("Car").addComponent<TrafficCar>();
        GameObject& o = world.createObject("TrafficHorn");
        horn = &o.addComponent<AudioSource>();
        auto clip = std::make_shared<AudioClip>();
        clip->samples = {0.0f};
        clip->caption = "[Horn]";
        horn->clip = clip;
        o.addComponent<TrafficHorn>().horn = horn;
    }
    void TearDown() override { ClassRegistry::resetAllStatics(); }
    void run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.frame(kFrame);
    }
};

TEST_F(Honking, ACarHeldUpRightBehindTheStandingBusHonksOnceAWhile) {
    car->transform().setPosition({0, 0, 9});  // behind: the bus faces -z
    // The checks fall after about 3, 6, 16 and 31 s of waiting, so the first honk must come
    // between 3 and 6 s and the second between 16 and 31 s.
    run(3);
    EXPECT_EQ(horn->playCount(), 0u) << "not at once";
    run(3);
    EXPECT_EQ(horn->playCount(), 1u);
    run(10);
    EXPECT_EQ(horn->playCount(), 1u) << "and not again straight away";
    run(15);
    EXPECT_EQ(horn->playCount(), 2u);
    ASSERT_FALSE(captions->take().empty());
}

TEST_F(Honking, NoHornForACarElsewhereOrABusThatCannotMove) {
    struct Case {
        const char* what;
        glm::vec3 at;
        float carSpeed;
        bool waiting, playerControl;
        float busKmh;
    };
    const Case cases[] = {
        {"ahead of the bus", {0, 0, -9}, 0, false, true, 0},
        {"in the next lane", {4, 0, 9}, 0, false, true, 0},
        {"far behind", {0, 0, 30}, 0, false, true, 0},
        {"still moving", {0, 0, 9}, 3, false, true, 0},
        {"held at a junction", {0, 0, 9}, 0, true, true, 0},
        {"the bus boarding (the game holds it)", {0, 0, 9}, 0, false, false, 0},
        {"the bus driving", {0, 0, 9}, 0, false, true, 30},
    };
    for (const Case& c : cases) {
        // One world serves all the cases, so each round sets the place, the reported state and the
        // control flag afresh and compares with the count taken just before its run.
        car->transform().setPosition(c.at);
        car->report(1, 0, c.carSpeed, c.waiting);
        bus->playerControl = c.playerControl;
        bus->reportDrive(c.busKmh, 800);
        const unsigned before = horn->playCount();
        // Eight seconds is longer than the 6 s by which the other test has its first honk, so a
        // car wrongly taken as waiting would show.
        run(8);
        EXPECT_EQ(horn->playCount(), before) << c.what;
    }
}

}  // namespace
}  // namespace cb
