/*
 * Reads the default framebuffer back as opaque RGBA rows, top row first, and can write them out as
 * a PNG. writePng gets its pixels from readPixels and takes an empty result as failure.
 */
#include "platform/render/Screenshot.h"

#include <cstring>

#include <epoxy/gl.h>
#include <stb_image_write.h>

namespace cb {

std::vector<std::uint8_t> Screenshot::readPixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::size_t row = std::size_t(width) * 4;
    std::vector<std::uint8_t> pixels(row * std::size_t(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom.
    std::vector<std::uint8_t> tmp(row);
    // Row y trades places with row height - 1 - y. With height 5, rows 0 and 4 swap, then 1 and 3,
    // and the middle row stays put.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + std::size_t(y) * row;
        std::uint8_t* b = pixels.data() + std::size_t(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Blending can leave partial alpha in the framebuffer, which would make the picture
    // see-through.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool Screenshot::writePng(const std::string& path, int width, int height) {
    std::vector<std::uint8_t> pixels = readPixels(width, height);
    if (pixels.empty()) return false;
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

}  // namespace cb
