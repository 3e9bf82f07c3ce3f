/*
 * Feeds a bus a speed, a direction and an engine state, runs a frame and reads the gauge: the
 * rounded text, the dial and the lit gear letter. One bus and one gauge serve all the rows, so the
 * engine state carries over from row to row. The gauge gets no reference to the bus and has to
 * find it by itself.
 */
#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/drive/VehicleController.h"
#include "vehicle/Speedometer.h"

using namespace cb;

TEST(Speedometer, ShowsTheSpeedInKmhAndWhichWayTheGearboxDrives) {
    ClassRegistry::resetAllStatics();
    MemoryPreferenceStore store;
    World world{store};
    auto& bus = world.createObject("Bus").addComponent<VehicleController>();
    GameObject& gauge = world.createObject("Speedometer");
    auto& s = gauge.addComponent<Speedometer>();
    s.speedText = &world.createObject("Speed", &gauge).addComponent<Text>();
    s.dial = &world.createObject("Dial", &gauge).addComponent<Image>();
    s.driveGear = &world.createObject("D", &gauge).addComponent<Text>();
    s.reverseGear = &world.createObject("R", &gauge).addComponent<Text>();
    world.frame(1 / 60.f);
    struct Case {
        float kmh;
        bool reversing, engine;
        const char* shown;
        bool driveLit, reverseLit;
    };
    const Case cases[] = {
        {0.4f, false, true, "0", true, false},    // creeping at rest reads as standing
        {42.6f, false, true, "43", true, false},
        {-7.2f, true, true, "7", false, true},    // backwards reads as a speed, in reverse
        {0.0f, false, false, "0", false, false},  // engine off: no gear lit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmh);
        // toggleEngine just flips the state, so it is called when the state differs: the first row
        // turns the engine on and the last turns it off.
        if (bus.engineRunning() != c.engine) bus.toggleEngine();
        bus.reportDrive(c.kmh, 900, c.reversing);
        world.frame(1 / 60.f);
        EXPECT_EQ(s.speedText->text, c.shown);
        EXPECT_EQ(s.driveGear->color == s.litGear, c.driveLit);
        EXPECT_EQ(s.reverseGear->color == s.litReverse, c.reverseLit);
        // The dial takes the unrounded speed without its sign: -7.2 fills 7.2 / fullScale while
        // the text reads 7.
        EXPECT_NEAR(s.dial->fillAmount(), std::abs(c.kmh) / s.fullScale, 1e-4f);
    }
}
