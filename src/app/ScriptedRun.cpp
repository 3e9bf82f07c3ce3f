#include "app/ScriptedRun.h"

#include "app/AdCommands.h"
#include "app/DrivingCommands.h"
#include "app/LinkCommands.h"
#include "app/ScenarioRunner.h"

namespace cb {

int runScriptFile(World& world, const std::string& path, float frameStep, std::ostream& out, std::ostream& err) {
    ScenarioRunner runner(world, out, err);
    addDrivingCommands(runner);
    addAdCommands(runner);
    addLinkCommands(runner);
    runner.frameStep = frameStep;
    return runner.runFile(path);
}

}  // namespace cb
