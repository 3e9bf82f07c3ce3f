#pragma once
#include <filesystem>
#include <functional>
#include <vector>
#include <memory>
#include <string>

namespace cb {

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
        bool offscreen = false; // a hidden window (or no display at all): the demo's pictures
        float duration = 0;     // seconds of real time to run; 0 until the window closes
        int startScene = 0;
    };

    DesktopApp(World& world, const Options& options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    /// Opens the window; false with `error` set when there is no display or no GL.
    bool open(std::string& error);
    /// Plays until the window closes or the game quits. Returns the exit code.
    int run();
    /// Runs frames at a fixed step without a window shown, writing PNGs at the given
    /// seconds into `folder`; calls `at(second)` before each picture. Returns how many it wrote.
    int runPictures(const std::filesystem::path& folder, const std::vector<float>& seconds,
                    float step, const std::function<void(float)>& at = {});

    RenderSystem* renderSystem() const { return render_; }
    GlContext* context() const { return contextView_; }

    /// The level's own pause, when a level is being played: the first living GameManager's
    /// onPauseButtonClick. False when there is none. `onlyActive` asks for an active one.
    static bool pauseLevel(World& world, bool onlyActive = false);
    /// Where a screenshot key's pictures go: the pictures folder, else the state folder.
    static std::filesystem::path screenshotFolder();

private:
    struct Sound;
    void placeWindow(GlContextOptions& o);
    void resize();
    void takeScreenshot();

    World& world_;
    Options options_;
    GlContext* contextView_ = nullptr;  // owned by the render system
    RenderSystem* render_ = nullptr;
    UiSystem* ui_ = nullptr;
    std::unique_ptr<Sound> sound_;
    bool screenshotWanted_ = false;
    bool quit_ = false;
};

}  // namespace cb
