#include "app/DesktopApp.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/DesktopInput.h"
#include "app/FrameLoop.h"
#include "app/WindowPlacement.h"
#include "content/AppIcon.h"
#include "content/Icons.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MixerBackend.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/Background.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/drive/VehicleController.h"
#include "platform/os/UserDirs.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/UiSystem.h"
#include "shell/DisplaySettings.h"

namespace cb {

namespace {
constexpr float kMaxFrameDelta = 0.1f;  // a stall (a dragged window) is not a time jump
constexpr int kIconSize = 64;

// A path as a person reads it: the home folder as "~".
std::string shortPath(const std::filesystem::path& p) {
    const std::string s = p.string();
    const char* home = std::getenv("HOME");
    if (!home || !*home) return s;
    const std::string h = std::string(home);
    if (s.size() > h.size() && s.compare(0, h.size(), h) == 0 && s[h.size()] == '/') return "~" + s.substr(h.size());
    return s;
}
}

using Clock = std::chrono::steady_clock;

struct DesktopApp::Sound {
    Mixer mixer;
    // The device's lines wait until its opening says whether they tell of trouble.
    std::vector<std::string> lines;
    SdlAudioDevice device;
    MixerBackend backend{mixer};
    Sound() : device([this](const std::string& l) { lines.push_back(l); }) {}
};

DesktopApp::DesktopApp(World& world, const Options& options)
    : world_(world), options_(options), meter_([&world](const std::string& l) { world.log().info(l); }) {}

DesktopApp::~DesktopApp() {
    if (contextView_ && !options_.offscreen) WindowPlacement::remember(world_.prefs(), contextView_->window());
    input_.reset();
    if (auto* audio = world_.module<AudioSystem>()) audio->setBackend(nullptr);
    if (sound_) sound_->device.close();
    sound_.reset();
}

bool DesktopApp::open(std::string& error) {
    GlContextOptions o;
    o.width = options_.width;
    o.height = options_.height;
    o.fullscreen = options_.fullscreen && !options_.offscreen;
    o.hidden = options_.offscreen;
    o.vsync = !options_.offscreen;
    o.offscreenFallback = options_.offscreen;
    o.gles = options_.gles;
    // The interface's fonts and icon sheet take no GL: they load while the display and the
    // driver start.
    auto assets = std::async(backgroundLaunch(), [] { return UiAssets::load({}, content::icons()); });
    const bool videoUp = !options_.offscreen && placeWindow(o);
    auto context = GlContext::create(o, error);
    // The context holds the video subsystem now; starting it twice cost a second
    // connection to the display (~50 ms of the start).
    if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!context) return false;
    // With a display named but nothing answering there, SDL falls back to drawing offscreen:
    // a game nobody can see would run for ever. Only an asked-for offscreen run may do that.
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (!options_.offscreen && context->offscreen() && !(forced && std::string(forced) == "offscreen")) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        error = std::string("no display server answers at ") +
                (display && *display ? std::string("DISPLAY=") + display
                                     : std::string("WAYLAND_DISPLAY=") + (wayland ? wayland : "")) +
                " (only an invisible offscreen window could be made)";
        return false;
    }
    if (!options_.offscreen) context->setIcon(AppIcon::rgba(kIconSize), kIconSize);
    auto render = RenderSystem::create(*context, error, {}, assets.get());
    if (!render) return false;
    // The world owns the renderer and, through it, the context; we keep a view of both.
    render->adoptContext(std::move(context));
    contextView_ = &render->context();
    ui_ = world_.module<UiSystem>();
    if (!ui_) ui_ = &world_.addModule(std::make_unique<UiSystem>(world_));
    render_ = &world_.addModule(std::move(render));
    // A window shows its last picture until a new one is swapped in; offscreen pictures
    // are read back from every frame.
    render_->setSkipUnchanged(!options_.offscreen);
    resize();
    const glm::ivec2 px = contextView_->drawableSize();
    world_.log().info("Drawing " + std::to_string(px.x) + "x" + std::to_string(px.y) + " with " +
                      contextView_->rendererName());

    return true;
}

void DesktopApp::openSound() {
    soundTried_ = true;
    sound_ = std::make_unique<Sound>();
    const bool opened = sound_->device.open(sound_->mixer);
    for (const std::string& l : sound_->lines) world_.log().write(opened ? Log::Level::Info : Log::Level::Warning, l);
    sound_->lines.clear();
    if (opened) {
        if (auto* audio = world_.module<AudioSystem>()) audio->setBackend(&sound_->backend);
    } else {
        sound_.reset();  // plays on in silence; the device said why in the log
    }
}

bool DesktopApp::placeWindow(GlContextOptions& o) {
    // The desktop matches the window to its menu entry by this class; a player's own wins.
    setenv("SDL_VIDEO_X11_WMCLASS", CITYBUS_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", CITYBUS_APP_ID, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "City Bus");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;  // the context's own start says why
    const auto screens = WindowPlacement::usableAreas();
    std::optional<glm::ivec2> asked;
    if (!options_.fitScreen) asked = glm::ivec2(options_.width, options_.height);
    const WindowPlacement::Choice c = WindowPlacement::choose(world_.prefs(), screens, asked);
    o.width = c.rect.w;
    o.height = c.rect.h;
    o.centred = c.centred;
    o.x = c.rect.x;
    o.y = c.rect.y;
    o.maximized = c.maximized;
    const glm::ivec2 least = WindowPlacement::minimumFor(screens.empty() ? WindowPlacement::Rect{} : screens.front());
    o.minWidth = least.x;
    o.minHeight = least.y;
    return true;  // still up: the caller ends this start once the context has its own
}

void DesktopApp::resize() {
    if (!contextView_ || !ui_) return;
    const glm::ivec2 px = contextView_->drawableSize();
    ui_->setViewport(px.x, px.y);
}

bool DesktopApp::pauseLevel(World& world, bool onlyActive) {
    Component* gm = world.findComponentByClass("GameManager");
    if (!gm || (onlyActive && !gm->isActiveAndEnabled())) return false;
    const MethodInfo* m = gm->classInfo().findMethod("onPauseButtonClick");
    if (!m) return false;
    if (world.time().timeScale == 0) return true;  // paused already: pressing again would resume
    world.guard(gm, "onPauseButtonClick", [&] { m->invoke(*gm, Arg{}); });
    return true;
}

std::filesystem::path DesktopApp::screenshotFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (auto pictures = UserDirs::find("PICTURES"); pictures && fs::is_directory(*pictures, ec))
        return *pictures / "City Bus";
    if (const char* home = std::getenv("HOME"); home && *home) {
        fs::path pictures = fs::path(home) / "Pictures";
        if (fs::is_directory(pictures, ec)) return pictures / "City Bus";
    }
    return Paths::stateDir() / "screenshots";
}

void DesktopApp::takeScreenshot() {
    namespace fs = std::filesystem;
    const fs::path folder = screenshotFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    fs::path file = folder / (std::string("citybus-") + stamp + ".png");
    for (int i = 2; fs::exists(file, ec); ++i)
        file = folder / (std::string("citybus-") + stamp + "-" + std::to_string(i) + ".png");
    // Said on screen too: the player would otherwise not know where the picture went.
    if (render_ && render_->writePng(file.string())) {
        world_.log().info("Screenshot saved to " + file.string());
        world_.notices().post("Saved to " + shortPath(file), 4);
    } else {
        world_.log().warning("Screenshot failed: cannot write " + file.string());
        world_.notices().post("Could not save the screenshot in " + shortPath(folder), 6);
    }
}

void DesktopApp::startInput() {
    if (input_) return;
    DesktopInput::Callbacks cb;
    cb.quit = [this] { quit_ = true; };
    cb.focusLost = [this] { pauseLevel(world_); };
    cb.toggleFullscreen = [this] {
        contextView_->toggleFullscreen();
        world_.log().info(contextView_->fullscreen() ? "Fullscreen" : "Windowed");
        resize();
    };
    cb.screenshot = [this] { screenshotWanted_ = true; };
    cb.resized = [this](int, int) { resize(); };
    input_ = std::make_unique<DesktopInput>(world_, *ui_, contextView_->window(), cb);
    started_ = last_ = Clock::now();
}

bool DesktopApp::driving(World& world) {
    const VehicleController* bus = VehicleController::current.get();
    return bus && bus->isActiveAndEnabled() && bus->playerControl && world.time().timeScale > 0;
}

int DesktopApp::capFor(int flagFps, int setting) {
    if (flagFps > 0) return flagFps;  // --fps wins over the setting
    return setting > 0 ? setting : 0;
}

int DesktopApp::swapIntervalFor(int flagFps, int setting) {
    // Unlimited lets frames go out without waiting for the screen; the others keep vsync.
    return flagFps <= 0 && setting == -1 ? 0 : 1;
}

int DesktopApp::frameCap() {
    const int setting = DisplaySettings::read(world_.prefs()).frameRateCap;
    if (const int interval = swapIntervalFor(options_.fpsCap, setting); interval != swapInterval_ && !options_.offscreen) {
        SDL_GL_SetSwapInterval(interval);
        swapInterval_ = interval;
    }
    // The player's cap, and the calm one on top of it whenever the bus is not being driven.
    const int own = capFor(options_.fpsCap, setting);
    const int calm = driving(world_) ? 0 : options_.calmFpsCap;
    if (calm > 0 && own > 0) return std::min(calm, own);
    return calm > 0 ? calm : own;
}

bool DesktopApp::showFrame(float delta) {
    startInput();
    const auto frameStart = Clock::now();
    input_->pump();
    const bool screenshot = screenshotWanted_;
    if (screenshot) render_->setSkipUnchanged(false);  // the picture is read from this frame
    world_.frame(delta);  // draws through the render system
    // Only the scenario runner reads the log's capture: a long session must not keep it.
    if (!options_.keepLog) world_.log().clearCapture();
    if (screenshot) {
        screenshotWanted_ = false;
        takeScreenshot();
        render_->setSkipUnchanged(!options_.offscreen);
    }
    const bool drawn = render_->presented();
    if (drawn) contextView_->swap();
    // Loads between frames (tools, the autoplay) count as well as those inside one.
    if (world_.scenesBuilt() != scenesSeen_) {
        scenesSeen_ = world_.scenesBuilt();
        meter_.loadStarted(world_.lastBuildStarted());
#ifdef __GLIBC__
        // The scene left behind and the new one's build temporaries are freed by now; hand their
        // pages back, or the driver's threads (which take memory from arenas of their own) grow
        // the peak on top of them.
        malloc_trim(0);
#endif
    }
    meter_.frameShown(world_.activeSceneIndex(), world_.activeScene(), Clock::now(), drawn);
    // The sound device opens once the first picture is up: a sound server can take tens of
    // milliseconds to answer, and the sources playing by then are picked up next frame.
    if (!soundTried_ && !options_.offscreen) openSound();
    ++frames_;
    if (quit_ || world_.app().quitRequested) return false;
    if (options_.duration > 0 && std::chrono::duration<float>(Clock::now() - started_).count() >= options_.duration)
        return false;
    if (const int cap = frameCap(); cap > 0)
        FrameLoop::waitUntil(frameStart + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(1.0 / cap)));
    return true;
}

int DesktopApp::run() {
    if (!render_) return 1;
    startInput();
    FrameLoop::run(
        [this] {
            const auto now = Clock::now();
            const float delta = std::chrono::duration<float>(now - last_).count();
            last_ = now;
            return showFrame(std::clamp(delta, 0.0f, kMaxFrameDelta));
        },
        [this] { finish(); });
    return 0;
}

void DesktopApp::finish() {
    meter_.finish();
    const float seconds = std::chrono::duration<float>(Clock::now() - started_).count();
    char line[96];
    std::snprintf(line, sizeof line, "Played %lld frames in %.1f s (%.1f a second)", frames_, seconds,
                  seconds > 0 ? double(frames_) / seconds : 0.0);
    world_.log().info(line);
}

}  // namespace cb
