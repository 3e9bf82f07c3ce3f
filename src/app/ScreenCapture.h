#pragma once
#include <memory>
#include <string>

namespace cb {

class World;
class GlContext;
class RenderSystem;

/// Pictures of a world's current frame as PNG files. Uses the world's own renderer when it
/// has one (a window); otherwise a hidden offscreen GL context made on first use and kept for
/// the rest of the process (the GL driver keeps global state that it never hands back).
class ScreenCapture {
public:
    explicit ScreenCapture(int width = 1280, int height = 720);
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    /// Draws the current frame and writes it to `path` (folders are made as needed). False
    /// with `error` set when there is no GL or the file cannot be written.
    bool capture(World& world, const std::string& path, std::string& error);

private:
    int width_, height_;
    GlContext* context_ = nullptr;
    std::unique_ptr<RenderSystem> render_;
};

}  // namespace cb
