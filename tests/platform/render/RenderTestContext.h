#pragma once
// A hidden GL window per GL dialect, made once and kept for the whole test run (the GL driver
// keeps global state of its own that would read as leaks if unloaded), and a fresh renderer
// per test. Tests skip when there is no GL.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"

namespace cb::test {

inline GlContext* sharedGlContext(bool gles, int width, int height, std::string& error) {
    struct Entry {
        GlContext* context;
        std::string error;
    };
    static auto& contexts = *new std::map<std::tuple<bool, int, int>, Entry>();
    auto key = std::make_tuple(gles, width, height);
    auto it = contexts.find(key);
    if (it == contexts.end()) {
        GlContextOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        options.vsync = false;
        options.resizable = false;
        options.gles = gles;
        Entry e{nullptr, {}};
        e.context = GlContext::create(options, e.error).release();
        it = contexts.emplace(key, e).first;
    }
    error = it->second.error;
    return it->second.context;
}

struct RenderTestContext {
    GlContext* context = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::string error;

    explicit RenderTestContext(bool gles = false, int width = 160, int height = 120) {
        context = sharedGlContext(gles, width, height, error);
        if (!context) return;
        context->makeCurrent();
        renderer = Renderer::create(*context, error);
    }
    bool ok() const { return context && renderer; }
    glm::ivec2 size() const { return context->drawableSize(); }
    Viewport viewport() const { return {0, 0, size().x, size().y}; }
    std::vector<std::uint8_t> pixels() const { return Screenshot::readPixels(size().x, size().y); }
    glm::ivec3 pixel(const std::vector<std::uint8_t>& px, int x, int y) const {
        EXPECT_TRUE(x >= 0 && y >= 0 && x < size().x && y < size().y) << x << "," << y;
        x = std::clamp(x, 0, size().x - 1);
        y = std::clamp(y, 0, size().y - 1);
        std::size_t i = (std::size_t(y) * std::size_t(size().x) + std::size_t(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

}  // namespace cb::test
