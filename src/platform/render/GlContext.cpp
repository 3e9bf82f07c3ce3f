#include "platform/render/GlContext.h"

#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/render/Screenshot.h"

namespace cb {

namespace {

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

std::unique_ptr<GlContext> GlContext::create(const GlContextOptions& options, std::string& error) {
    if (auto ctx = tryCreate(options, error)) return ctx;
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (!options.offscreenFallback || (forced && *forced) || haveDisplay()) return nullptr;
    // Without a display SDL may have picked a driver that has no GL; the offscreen one has.
    std::string first = error;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    auto ctx = tryCreate(options, error);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    if (!ctx) error = first + "; offscreen: " + error;
    return ctx;
}

std::unique_ptr<GlContext> GlContext::tryCreate(const GlContextOptions& options,
                                                std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GlContext> ctx(new GlContext());
    ctx->gles_ = options.gles;
    const char* driver = SDL_GetCurrentVideoDriver();
    ctx->offscreen_ = driver && std::string(driver) == "offscreen";

    // Attributes must be set before the window exists.
    SDL_GL_ResetAttributes();
    if (options.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // Keep the GL library loaded for the life of the process: SDL unloads it with the last GL
    // window, and the driver leaves behind state that leak checkers report. The video
    // subsystem is not shut down with a context for the same reason; SDL_Quit ends both.
    static bool pinned = false;
    if (!pinned) pinned = SDL_GL_LoadLibrary(nullptr) == 0;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    const int x = options.centred ? int(SDL_WINDOWPOS_CENTERED) : options.x;
    const int y = options.centred ? int(SDL_WINDOWPOS_CENTERED) : options.y;
    ctx->window_ = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    if (!ctx->window_) {
        error = std::string("window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (options.minWidth > 0 && options.minHeight > 0)
        SDL_SetWindowMinimumSize(ctx->window_, options.minWidth, options.minHeight);
    ctx->fullscreen_ = options.fullscreen;
    ctx->context_ = SDL_GL_CreateContext(ctx->window_);
    if (!ctx->context_) {
        error = std::string("GL context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(ctx->window_, ctx->context_);
    int version = epoxy_gl_version();
    bool es = !epoxy_is_desktop_gl();
    ctx->gles_ = es;  // the shaders' dialect follows the context we got (a page's is always ES)
    if (version < 30 || (!es && version < 33)) {
        error = "GL version too old: " + std::to_string(version);
        return nullptr;
    }
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ctx->renderer_ = name ? name : "";
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);  // may fail offscreen; harmless
    return ctx;
}

GlContext::~GlContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    // SDL video and the GL library stay up for the process (see tryCreate).
    if (window_) SDL_DestroyWindow(window_);
}

glm::ivec2 GlContext::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 GlContext::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return windowSize();
    return {w, h};
}

float GlContext::pixelScale() const {
    glm::ivec2 win = windowSize();
    return win.x > 0 ? float(drawableSize().x) / float(win.x) : 1.0f;
}

bool GlContext::handleEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_))
        return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            return true;
        default:
            return false;
    }
}

void GlContext::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

void GlContext::setIcon(const std::vector<std::uint8_t>& rgba, int size) {
    if (size <= 0 || rgba.size() < std::size_t(size) * std::size_t(size) * 4) return;
    // The surface only borrows the pixels; SDL copies them into the window's icon.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), size, size, 32,
                                                           size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void GlContext::makeCurrent() const { SDL_GL_MakeCurrent(window_, context_); }

void GlContext::swap() { SDL_GL_SwapWindow(window_); }

bool GlContext::writePng(const std::string& path) const {
    glm::ivec2 size = drawableSize();
    return Screenshot::writePng(path, size.x, size.y);
}

bool GlContext::softwareRenderer() const {
    return renderer_.find("llvmpipe") != std::string::npos ||
           renderer_.find("softpipe") != std::string::npos ||
           renderer_.find("Software") != std::string::npos;
}

}  // namespace cb
