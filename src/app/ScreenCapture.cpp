#include "app/ScreenCapture.h"

#include <filesystem>

#include "platform/core/World.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"

namespace cb {

ScreenCapture::ScreenCapture(int width, int height) : width_(width), height_(height) {}

ScreenCapture::~ScreenCapture() {
    render_.reset();  // its GL objects go while the context is still there
    context_.reset();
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
    if (failed_) {
        error = failure_;
        return false;
    }
    if (!render_) {
        GlContextOptions options;
        options.width = width_;
        options.height = height_;
        options.hidden = true;
        options.vsync = false;
        options.resizable = false;
        std::string why;
        context_ = GlContext::create(options, why);
        if (context_) render_ = RenderSystem::create(*context_, why);
        if (!render_) {
            render_.reset();
            context_.reset();
            failed_ = true;
            failure_ = "no offscreen GL context for screenshots (" + why + ")";
            error = failure_;
            return false;
        }
    }
    context_->makeCurrent();
    render_->draw(world, context_->drawableSize());
    if (render_->writePng(path)) return true;
    error = "cannot write " + path;
    return false;
}

}  // namespace cb
