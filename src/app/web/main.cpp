// The page's start: the same game and command line as the desktop's, with the browser
// running the frames. The page's shell has mounted the stored folders and passes the
// query's arguments (a scenario file for the tests) as the command line.
#include <SDL.h>
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/DesktopApp.h"
#include "app/FrameLoop.h"
#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "app/ScriptedRun.h"
#include "common/GameIdentity.h"
#include "content/Sounds.h"
#include "platform/core/Module.h"
#include "platform/core/World.h"
#include "platform/os/web/WebLinkOpener.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TextMirror.h"
#include "platform/ui/UiSystem.h"

using namespace cb;

namespace {
// The frames run after main has returned: what they use lives here, not on its stack.
std::unique_ptr<Game> game;
std::unique_ptr<DesktopApp> app;
std::unique_ptr<ScenarioRunner> runner;

void scriptDone(int code) {
    std::cout << std::flush;
    EM_ASM({ if (Module.citybusScriptDone) Module.citybusScriptDone($0); }, code);
}

// A phone shows its keyboard only for a focused text element of the page: while a field
// of the game is being edited, the shell's hidden one has the focus and the two keep the
// same text.
class TextEntry : public Module {
public:
    void afterLateUpdate(World& world) override {
        auto* ui = world.module<UiSystem>();
        auto* field = ui ? dynamic_cast<InputField*>(ui->editing()) : nullptr;
        if (field && !field->editing()) field = nullptr;
        const auto tell = mirror.sync(field);
        if (!tell && (field != nullptr) == shown_) return;
        shown_ = field != nullptr;
        EM_ASM({ if (Module.citybusTextEntry) Module.citybusTextEntry($0, $1, UTF8ToString($2)); },
               shown_, tell.has_value(), tell ? tell->c_str() : "");
    }

    TextMirror mirror;

private:
    bool shown_ = false;
};
TextEntry* textEntry = nullptr;
}  // namespace

// The page's hidden field's whole text, after each change an on-screen keyboard made.
extern "C" EMSCRIPTEN_KEEPALIVE void citybus_web_text(const char* utf8) {
    if (textEntry) textEntry->mirror.fromEditor(utf8);
}

// The page covered by its hint to turn the phone sideways: the level pauses, as it does when
// the tab is hidden.
extern "C" EMSCRIPTEN_KEEPALIVE void citybus_web_covered() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    if (SDL_Window* w = SDL_GL_GetCurrentWindow()) e.window.windowID = SDL_GetWindowID(w);
    SDL_PushEvent(&e);
}

int main(int argc, char** argv) {
    useGameIdentity();
    CommandLine cl;
    std::string error;
    if (!CommandLine::parse({argv + 1, argv + argc}, cl, error)) {
        std::cerr << "citybus: " << error << "\n";
        return 2;
    }
    Game::Options opts;
    opts.prefsPath = cl.prefsPath;
    opts.seed = cl.seed.value_or(1);
    const bool scripted = !cl.script.empty();
    // In a scenario the runner's lines are the page's output; the game's log is its errors.
    opts.logToConsole = !scripted;
    opts.logToStderr = scripted;
    opts.logToFile = false;  // the browser's console is the page's log
    game = std::make_unique<Game>(opts);
    World& world = game->world();

    if (scripted && !cl.watch) {
        const int code = runScriptFile(world, cl.script, cl.frameStep, std::cout, std::cerr);
        scriptDone(code);
        return code;
    }

    if (!scripted) content::prepareSounds();
    DesktopApp::Options o;
    // The canvas takes the browser's window; SDL follows it from there.
    o.width = EM_ASM_INT({ return window.innerWidth; });
    o.height = EM_ASM_INT({ return window.innerHeight; });
    // The browser paces the frames to the screen; a cap of ours could only block it.
    o.calmFpsCap = 0;
    o.gles = true;
    o.keepLog = scripted;
    app = std::make_unique<DesktopApp>(world, o);
    if (!app->open(error)) {
        std::cerr << "citybus: cannot draw in this browser: " << error << "\n";
        return 1;
    }
    int start = 0;
    for (int i : {2, 1, 0})  // splash, menu, gameplay: the earliest that is built
        if (world.hasScene(i)) start = i;
    WebLinkOpener::install(world);
    textEntry = &world.addModule(std::make_unique<TextEntry>());
    if (scripted) {
        // Drawn: one of the scenario's frames in each of the browser's, on the canvas, so
        // the page's input reaches the game while the scenario waits.
        runner = makeScriptRunner(world, cl.frameStep, std::cout, std::cerr);
        runner->stepper = [](float step) { return app->showFrame(step); };
        if (!runner->beginFile(cl.script)) {
            scriptDone(runner->exitCode());
            return runner->exitCode();
        }
        FrameLoop::run([] { return runner->step(); },
                       [] {
                           app->finish();
                           scriptDone(runner->exitCode());
                       });
        return 0;
    }
    world.loadSceneNow(start);
    return app->run();
}
