#include <iostream>
#include <string>
#include <vector>

#include "app/AdCommands.h"
#include "app/CommandLine.h"
#include "app/DrivingCommands.h"
#include "app/Game.h"
#include "app/LinkCommands.h"
#include "app/ScenarioRunner.h"

using namespace cb;

int main(int argc, char** argv) {
    CommandLine cl;
    std::string error;
    if (!CommandLine::parse({argv + 1, argv + argc}, cl, error)) {
        std::cerr << "citybus: " << error << "\n" << CommandLine::usage();
        return 2;
    }
    if (cl.help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (cl.version) {
        std::cout << "citybus " << CITYBUS_VERSION << "\n";
        return 0;
    }

    Game::Options opts;
    opts.prefsPath = cl.prefsPath;
    opts.seed = cl.seed.value_or(1);
    const bool scripted = !cl.script.empty();
    // In a scenario the runner owns standard output; the game's log goes to standard error.
    opts.logToConsole = !scripted;
    opts.logToStderr = scripted;
    opts.logToFile = !scripted;
    Game game(opts);
    World& world = game.world();

    if (scripted) {
        ScenarioRunner runner(world, std::cout, std::cerr);
        addDrivingCommands(runner);
        addAdCommands(runner);
        addLinkCommands(runner);
        runner.frameStep = cl.frameStep;
        return runner.runFile(cl.script);
    }

    if (!cl.headless) std::cout << "citybus: no window yet; running headless.\n";
    if (!world.hasScene(0)) {
        std::cout << "citybus: the game's scenes are not built yet; the engine starts and stops.\n";
        world.frame(cl.frameStep);
        return 0;
    }
    world.loadSceneNow(0);
    const double limit = cl.duration > 0 ? cl.duration : 30.0;
    for (double t = 0; t < limit && !world.app().quitRequested; t += cl.frameStep) world.frame(cl.frameStep);
    return 0;
}
