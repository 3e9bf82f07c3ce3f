// Scenario lines from arbitrary bytes: every line either runs, fails an expectation or is
// refused with an error; none may crash, hang or run without bound.
#include <cstdint>
#include <sstream>
#include <string>

#include "app/AdCommands.h"
#include "app/DrivingCommands.h"
#include "app/LinkCommands.h"
#include "app/ScenarioRunner.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cb::ClassRegistry::resetAllStatics();
    cb::MemoryPreferenceStore prefs;
    cb::World world(prefs);
    world.registerScene(0, "empty", [](cb::World& w, cb::Scene&) { w.createObject("Thing"); });
    std::ostringstream out, err;
    cb::ScenarioRunner runner(world, out, err);
    cb::addDrivingCommands(runner);
    cb::addAdCommands(runner);
    cb::addLinkCommands(runner);
    // Pictures would be files written wherever a line says.
    runner.addCommand("screenshot", [](cb::ScenarioRunner&, const cb::ScenarioRunner::Args&) {});
    runner.limits.maxRunSeconds = 2;
    runner.limits.maxFrames = 200;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const int code = runner.runStream(in, "fuzz");
    if (code < 0 || code > 2) __builtin_trap();
    return 0;
}
