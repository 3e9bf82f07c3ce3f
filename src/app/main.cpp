#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/DesktopApp.h"
#include "app/DrivingCommands.h"
#include "app/Game.h"
#include "app/ResetSettings.h"
#include "app/ScenarioRunner.h"
#include "app/ScriptedRun.h"
#include "content/Sounds.h"
#include "common/GameIdentity.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/Paths.h"
#include "platform/os/desktop/DesktopLinkOpener.h"

using namespace cb;

namespace {

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::filesystem::path demoFolder() {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const auto folder = Paths::stateDir() / "demo" / stamp;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

DesktopApp::Options windowOptions(const CommandLine& cl) {
    DesktopApp::Options o;
    o.width = cl.windowWidth;
    o.height = cl.windowHeight;
    o.fitScreen = !cl.windowSizeGiven;
    o.fullscreen = cl.fullscreen;
    o.fpsCap = cl.fpsCap;
    o.duration = cl.duration;
    return o;
}

// The game's own level, toured by the autopilot, when the gameplay scene is built.
int gameTour(World& world, const std::filesystem::path& folder) {
    const std::string shot = "screenshot \"" + folder.string() + "/";
    std::stringstream script;
    // The tour plays on a store of its own so the player's progress stays as it was; it
    // outlives the world, which may still write while it closes.
    static MemoryPreferenceStore prefs;
    world.setPrefs(prefs);
    script << "prefs set-int TotalCash 500\n"
              "scene 2\n"
              "run 1\n"
           << shot << "01-objective.png\"\n"
           << "click StartObjectivePanel/Card/OkButton\n"
              "run 3\n"
           << shot << "02-driving.png\"\n"
           << "drive-to \"First Trigger\"\n"
           << shot << "03-at-the-stop.png\"\n"
           << "click LoadButton\n"
              "run 4.5\n"
           << shot << "04-boarding.png\"\n"
           << "run 6\n"
           << shot << "05-objective.png\"\n";
    std::ostringstream out, err;
    ScenarioRunner runner(world, out, err);
    addDrivingCommands(runner);
    runner.frameStep = 1.0f / 30.0f;
    const int code = runner.runStream(script, "demo tour");
    if (code == 2) std::cerr << "citybus: the tour stopped early: " << err.str();
    int written = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".png") ++written;
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    useGameIdentity();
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

    if (cl.resetSettings) return resetSettings(Game::settingsFile(cl.prefsPath), std::cin, std::cout);

    Game::Options opts;
    opts.prefsPath = cl.prefsPath;
    opts.seed = cl.seed.value_or(1);
    const bool scripted = !cl.script.empty();
    // In a scenario the runner owns standard output; the game's log goes to standard error.
    opts.logToConsole = !scripted && (!cl.autoplay || cl.watch);
    opts.logToStderr = scripted;
    opts.logToFile = !scripted && !cl.autoplay;
    // A player in a window is told of trouble only; the log file keeps every line.
    const bool windowed = !cl.headless && !cl.autoplay && haveDisplay();
    if (windowed && !cl.verbose) opts.consoleLevel = Log::Level::Warning;
    // The autoplay keeps the player's progress as it was unless it is given a store.
    opts.memoryPrefs = cl.autoplay && cl.prefsPath.empty();
    Game game(opts);
    World& world = game.world();

    if (cl.autoplay) {
        if (!world.hasScene(2)) {
            std::cerr << "citybus: the gameplay scene is not built; nothing to play.\n";
            return 1;
        }
        Autoplay autoplay(world, std::cout);
        autoplay.frameStep = cl.frameStep;
        autoplay.timeLimit = cl.timeLimit;
        autoplay.verbose = std::getenv("CITYBUS_AUTOPLAY_STEPS") != nullptr;
        if (const char* shots = std::getenv("CITYBUS_AUTOPLAY_SHOTS")) autoplay.shots = shots;
        if (!cl.watch) {
            // Nothing is drawn unless it takes pictures, and nothing is heard.
            world.app().presented = !autoplay.shots.empty();
            content::leaveOutMusic();
            return autoplay.run(cl.firstLevel, cl.lastLevel);
        }
        DesktopApp app(world, windowOptions(cl));
        if (!app.open(error)) {
            std::cerr << "citybus: cannot open a window to watch: " << error << "\n";
            return 1;
        }
        autoplay.stepper = [&app](float step) { return app.showFrame(step); };
        const int code = autoplay.run(cl.firstLevel, cl.lastLevel);
        app.finish();
        return code;
    }

    if (scripted && !cl.watch) return runScriptFile(world, cl.script, cl.frameStep, std::cout, std::cerr);
    if (scripted) {
        // Each of the scenario's frames drawn in a window, at its own frame step.
        DesktopApp::Options o = windowOptions(cl);
        o.keepLog = true;
        DesktopApp app(world, o);
        if (!app.open(error)) {
            std::cerr << "citybus: cannot open a window to watch: " << error << "\n";
            return 1;
        }
        auto runner = makeScriptRunner(world, cl.frameStep, std::cout, std::cerr);
        runner->stepper = [&app](float step) { return app.showFrame(step); };
        const int code = runner->runFile(cl.script);
        app.finish();
        return code;
    }

    constexpr int startScene = 0;  // the splash

    if (cl.headless) {
        world.loadSceneNow(startScene);
        const double limit = cl.duration > 0 ? cl.duration : 30.0;
        for (double t = 0; t < limit && !world.app().quitRequested; t += cl.frameStep) world.frame(cl.frameStep);
        return 0;
    }
    if (!haveDisplay()) {
        if (!cl.demo) std::cout << "citybus: no display; running the demo offscreen.\n";
        const auto folder = demoFolder();
        const int shots = gameTour(world, folder);
        std::cout << "citybus: " << shots << " demo pictures in " << folder.string() << "\n";
        return shots > 0 ? 0 : 1;
    }

    // The clips are synthesised while the splash shows, not when the menu loads.
    content::prepareSounds();
    DesktopApp app(world, windowOptions(cl));
    if (!app.open(error)) {
        std::cerr << "citybus: cannot open a window: " << error << "\n";
        return 1;
    }
    // A real window: links open in the desktop's programs.
    DesktopLinkOpener().install(world);
    world.loadSceneNow(startScene);
    return app.run();
}
