/*
 * Builds a ScenarioRunner with the driving, ad and link commands and the given frame step, either
 * to hand to the caller or to play one file at once.
 */
#include "app/ScriptedRun.h"

#include "app/AdCommands.h"
#include "app/DrivingCommands.h"
#include "app/LinkCommands.h"
#include "app/ScenarioRunner.h"

namespace cb {

std::unique_ptr<ScenarioRunner> makeScriptRunner(World& world, float frameStep, std::ostream& out, std::ostream& err) {
    auto runner = std::make_unique<ScenarioRunner>(world, out, err);
    addDrivingCommands(*runner);
    addAdCommands(*runner);
    addLinkCommands(*runner);
    runner->frameStep = frameStep;
    return runner;
}

int runScriptFile(World& world, const std::string& path, float frameStep, std::ostream& out, std::ostream& err) {
    return makeScriptRunner(world, frameStep, out, err)->runFile(path);
}

}  // namespace cb
