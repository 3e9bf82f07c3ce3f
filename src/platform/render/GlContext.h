#pragma once
#include "platform/core/AppIdentity.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Window;
union SDL_Event;

namespace cb {

struct GlContextOptions {
    std::string title = appIdentity().title;
    int width = 1280;
    int height = 720;
    bool centred = true;       // else at x, y in screen units
    int x = 0, y = 0;
    bool maximized = false;
    int minWidth = 0, minHeight = 0;  // 0: no minimum
    bool hidden = false;      // tests and benchmarks draw without showing a window
    bool vsync = true;
    bool fullscreen = false;  // borderless fullscreen on the desktop
    bool resizable = true;
    bool gles = false;        // OpenGL ES 3.0 instead of desktop 3.3 core
    /// With no display, try SDL's offscreen driver (EGL pbuffer) before giving up.
    bool offscreenFallback = true;
};

/// An SDL window with a current OpenGL 3.3 core (or ES 3.0) context.
class GlContext {
public:
    /// Returns null and fills `error` when no window or context can be made (no display, no GL):
    /// the caller then runs without rendering.
    static std::unique_ptr<GlContext> create(const GlContextOptions& options, std::string& error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    /// Size in screen coordinates (what input events report).
    glm::ivec2 windowSize() const;
    /// Size in pixels of the framebuffer; larger than the window size on HiDPI screens.
    glm::ivec2 drawableSize() const;
    /// Drawable pixels per window unit.
    float pixelScale() const;

    /// Tracks resizes and display changes; true when the drawable size may have changed.
    bool handleEvent(const SDL_Event& event);

    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void toggleFullscreen() { setFullscreen(!fullscreen_); }

    /// The window's icon: `size` x `size` RGBA pixels, rows from the top.
    void setIcon(const std::vector<std::uint8_t>& rgba, int size);

    /// Makes this the thread's current context (needed only when several exist).
    void makeCurrent() const;

    /// Presents the frame. The offscreen driver has no back buffer to show: read pixels first.
    void swap();

    /// A PNG of the current frame (call before swap()).
    bool writePng(const std::string& path) const;

    bool gles() const { return gles_; }
    bool offscreen() const { return offscreen_; }
    const std::string& rendererName() const { return renderer_; }
    bool softwareRenderer() const;
    SDL_Window* window() const { return window_; }

private:
    GlContext() = default;
    static std::unique_ptr<GlContext> tryCreate(const GlContextOptions& options, std::string& error);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    std::string renderer_;
};

}  // namespace cb
