#pragma once
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/render/Icon.h"

namespace cb {

/// Every Icon rasterised once from signed-distance shapes into one 8-bit coverage texture.
class IconAtlas {
public:
    static constexpr int kCell = 96;
    static constexpr int kColumns = 8;

    IconAtlas();  // CPU only; the texture is made on first use
    ~IconAtlas();
    IconAtlas(const IconAtlas&) = delete;
    IconAtlas& operator=(const IconAtlas&) = delete;

    /// Signed distance from `p` to an icon's shape, in the square -1..1 with y up; negative
    /// inside. Lets other pictures (the program's own icon) draw the same shapes at any size.
    static float distance(Icon icon, glm::vec2 p);
    /// Coverage 0-255 of one icon, kCell x kCell, rows from the top.
    std::vector<std::uint8_t> coverage(Icon icon) const;
    /// Texture coordinates of an icon's cell: min and max corner.
    glm::vec4 uv(Icon icon) const;
    GLuint texture();

    int width() const { return kCell * kColumns; }
    int height() const { return kCell * rows(); }

private:
    static int rows() { return (int(Icon::Count) + kColumns - 1) / kColumns; }
    std::vector<std::uint8_t> pixels_;
    GLuint texture_ = 0;
};

}  // namespace cb
