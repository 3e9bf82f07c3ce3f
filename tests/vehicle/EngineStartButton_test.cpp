/*
 * Toggles a bus's engine and checks, after a frame, that the start button's label and border
 * follow. The test gives the button no reference to the bus, so the component has to find it in
 * the world by itself.
 */
#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/drive/VehicleController.h"
#include "vehicle/EngineStartButton.h"

using namespace cb;

// The label and the lit rim follow the engine both ways, and the scene's own size comes
// back with the short word.
TEST(EngineStartButton, ShowsWhetherTheEngineRuns) {
    ClassRegistry::resetAllStatics();
    MemoryPreferenceStore store;
    World world{store};
    auto& bus = world.createObject("Bus").addComponent<VehicleController>();
    GameObject& button = world.createObject("StartButton");
    auto& state = button.addComponent<EngineStartButton>();
    state.back = &button.addComponent<Image>();
    state.label = &world.createObject("Label", &button).addComponent<Text>();
    state.label->text = "START";
    state.label->fontSize = 30;

    world.frame(1 / 60.f);
    EXPECT_EQ(state.label->text, "START");
    EXPECT_EQ(state.back->borderWidth, 0.0f);
    // The engine starts off, so the first toggle turns it on. The third pass shows that going back
    // to START loses nothing the button needs to light up again.
    for (const bool running : {true, false, true}) {
        SCOPED_TRACE(running);
        bus.toggleEngine();
        world.frame(1 / 60.f);
        EXPECT_EQ(state.label->text, running ? "ENGINE ON" : "START");
        EXPECT_EQ(state.label->fontSize, running ? state.runningFontSize : 30.0f);
        EXPECT_EQ(state.back->borderColor == state.litRim, running);
        EXPECT_EQ(state.back->borderWidth > 0, running);
    }
}
