/*
 * Takes one bus through driving forward, reversing, losing the controls and driving forward again,
 * with one world frame after each change. The lamps come with the built bus, while the beep source
 * is made here and handed to the component.
 */
#include <gtest/gtest.h>

#include "content/Sounds.h"
#include "content/gameplay/BusLamps.h"
#include "content/models/BusBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/drive/VehicleController.h"

using namespace cb;

// Backing up lights the white lamps at the back and sounds the beep; forward, or with the
// controls taken away (a cut-scene, the pause), both are off.
TEST(BusLamps, ReversingLightsTheLampsAndSoundsTheBeepWhileThePlayerDrives) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    GameObject& bus = models::buildBus(world, 0);
    auto& vc = bus.addComponent<VehicleController>();
    auto& beep = world.createObject("Beep", &bus).addComponent<AudioSource>();
    beep.clip = content::sounds().reverseBeep;
    beep.loop = true;
    bus.addComponent<BusLamps>().reverseBeep = &beep;
    GameObject* lamps = bus.findChild("Reverse Lights");
    ASSERT_NE(lamps, nullptr);
    struct Step {
        const char* what;
        bool reversing, control, lit;
    };
    // The steps share one bus, so their order matters: the third keeps reversing and removes only
    // control, which shows that either condition alone puts lamps and beep out.
    for (const Step& s : {Step{"forward", false, true, false}, Step{"reversing", true, true, true},
                          Step{"reversing, controls taken", true, false, false}, Step{"forward again", false, true, false}}) {
        vc.playerControl = s.control;
        // Reversing is reported both as a flag and as a negative speed, -8 against 20 forward.
        vc.reportDrive(s.reversing ? -8.0f : 20.0f, 1000, s.reversing);
        world.frame(1 / 60.f);
        EXPECT_EQ(lamps->activeSelf(), s.lit) << s.what;
        EXPECT_EQ(beep.isPlaying(), s.lit) << s.what;
    }
}
