/*
 * Draws the world's current frame and writes it as a PNG by one of two paths. A world with a
 * RenderSystem module is drawn by that; otherwise a renderer is created on a hidden GL context and
 * reused by later captures. The context is shared by the whole process, while each ScreenCapture
 * owns the renderer it made on it.
 */
#include "app/ScreenCapture.h"

#include <filesystem>

#include "content/Icons.h"
#include "platform/core/World.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"

namespace cb {

ScreenCapture::ScreenCapture(int width, int height) : width_(width), height_(height) {}

namespace {

GlContext* offscreenContext(int width, int height, std::string& error) {
    static GlContext* context = nullptr;
    static std::string failure;
    static bool tried = false;
    // One attempt per process: a failure is remembered and handed back to later callers, and the
    // first caller's width and height settle the size for all.
    if (!tried) {
        tried = true;
        GlContextOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        options.vsync = false;
        options.resizable = false;
        context = GlContext::create(options, failure).release();
    }
    if (!context) error = failure;
    return context;
}

}  // namespace

ScreenCapture::~ScreenCapture() {
    // The renderer frees its GL objects as it is destroyed, which needs their context current.
    // context_ is null when no offscreen context was obtained.
    if (context_) context_->makeCurrent();
    render_.reset();
}

bool ScreenCapture::capture(World& world, const std::string& path, std::string& error) {
    std::error_code ec;
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    if (RenderSystem* own = world.module<RenderSystem>()) {
        own->render(world);
        if (own->writePng(path)) return true;
        error = "cannot write " + path;
        return false;
    }
    if (!render_) {
        std::string why;
        context_ = offscreenContext(width_, height_, why);
        if (context_) render_ = RenderSystem::create(*context_, why, {}, content::icons());
        if (!render_) {
            error = "no offscreen GL context for screenshots (" + why + ")";
            return false;
        }
    }
    // Another context may have become current since the last capture.
    context_->makeCurrent();
    render_->draw(world, context_->drawableSize());
    if (render_->writePng(path)) return true;
    error = "cannot write " + path;
    return false;
}

}  // namespace cb
