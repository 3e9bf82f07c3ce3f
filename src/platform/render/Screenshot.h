#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cb {

/// Pixels of the default framebuffer. Read before swapping: the offscreen driver has no
/// back buffer to keep.
class Screenshot {
public:
    /// RGBA rows from the top of the picture.
    static std::vector<std::uint8_t> readPixels(int width, int height);
    static bool writePng(const std::string& path, int width, int height);
};

}  // namespace cb
