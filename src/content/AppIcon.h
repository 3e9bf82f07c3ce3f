#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cb {

/// The program's own icon, drawn in code so that the window, the desktop menu and the
/// package all show the same picture at every size: a yellow bus on a blue tile.
/// packaging/citybus.svg is the same drawing for the scalable size.
class AppIcon {
public:
    /// `size` x `size` pixels, RGBA with straight alpha, rows from the top.
    static std::vector<std::uint8_t> rgba(int size);
    /// Writes rgba(size) as a PNG; false when the file cannot be written.
    static bool writePng(const std::string& path, int size);
};

}  // namespace cb
