#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>
#include <memory>
#include <string>

#include "app/FrameMeter.h"

namespace cb {

class DesktopInput;
class World;
class UiSystem;
class GlContext;
class RenderSystem;
struct GlContextOptions;

/// The desktop program's main loop: a window with a GL context, the interface laid out for
/// its drawable size, input, the world's frames at the measured time, sound on a device,
/// screenshots, fullscreen, and the game's pause when the window goes to the background.
class DesktopApp {
public:
    struct Options {
        int width = 1280, height = 720;
        // The size and place kept from the last run, or a size that fits the screen, instead
        // of width x height.
        bool fitScreen = false;
        bool fullscreen = false;
        int fpsCap = 0;         // 0: vsync only
        // Frames a second at most whenever the bus is not being driven (menus, panels,
        // cut-scenes, a paused level); 0: no such cap.
        int calmFpsCap = 60;
        bool gles = false;      // an OpenGL ES 3.0 context (a page's WebGL 2)
        bool offscreen = false; // a hidden window, drawn offscreen where there is no display
        float duration = 0;     // seconds of real time to run; 0 until the window closes
        int startScene = 0;
        bool keepLog = false;   // the log's lines kept for a scenario that expects them
    };

    DesktopApp(World& world, const Options& options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    /// Opens the window; false with `error` set when there is no display or no GL.
    bool open(std::string& error);
    /// Plays until the window closes or the game quits (the page: starts the browser's
    /// frames and returns at once). Returns the exit code.
    int run();
    /// One frame of `delta` game seconds in the window: input, the world's frame, the swap,
    /// then the wait the frame cap asks for. False once the window should close.
    bool showFrame(float delta);
    /// Logs the figures of the frames shown so far.
    void finish();
    /// True while the player is driving the bus: the only time frames are not capped.
    static bool driving(World& world);
    RenderSystem* renderSystem() const { return render_; }
    GlContext* context() const { return contextView_; }

    /// The level's own pause, when a level is being played: the first living GameManager's
    /// onPauseButtonClick. False when there is none. `onlyActive` asks for an active one.
    static bool pauseLevel(World& world, bool onlyActive = false);
    /// Frames a second at most for the --fps flag (0: none) and the frame-rate setting
    /// (0 vsync, 30, 60, -1 unlimited); 0 leaves the pace to vsync or to nothing.
    static int capFor(int flagFps, int setting);
    /// The swap interval they ask for: 0 only for the unlimited setting with no flag.
    static int swapIntervalFor(int flagFps, int setting);
    /// Where a screenshot key's pictures go: the pictures folder, else the state folder.
    static std::filesystem::path screenshotFolder();

private:
    struct Sound;
    /// True when it started the video subsystem, which the caller then quits.
    bool placeWindow(GlContextOptions& o);
    void openSound();
    void resize();
    void takeScreenshot();
    void startInput();
    /// Frames a second at most this frame (0: as vsync allows): --fps or the setting, and
    /// the calm cap outside driving; turns vsync off and on as the setting asks.
    int frameCap();

    World& world_;
    Options options_;
    GlContext* contextView_ = nullptr;  // owned by the render system
    RenderSystem* render_ = nullptr;
    UiSystem* ui_ = nullptr;
    std::unique_ptr<Sound> sound_;
    bool soundTried_ = false;
    std::unique_ptr<DesktopInput> input_;
    FrameMeter meter_;
    std::chrono::steady_clock::time_point started_{}, last_{};
    long long frames_ = 0;
    std::uint64_t scenesSeen_ = 0;
    bool screenshotWanted_ = false;
    int swapInterval_ = 1;  // the context is made with vsync on
    bool quit_ = false;
};

}  // namespace cb
