#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/render/IconSet.h"

namespace cb {

/// An icon set rasterised into one 8-bit coverage texture, a cell per icon.
class IconAtlas {
public:
    static constexpr int kCell = 96;
    static constexpr int kColumns = 8;

    explicit IconAtlas(const IconSet& icons);  // CPU only; the texture is made on first use
    ~IconAtlas();
    IconAtlas(const IconAtlas&) = delete;
    IconAtlas& operator=(const IconAtlas&) = delete;

    const IconSet& icons() const { return icons_; }
    /// Texture coordinates of an icon's cell: min and max corner.
    glm::vec4 uv(IconSet::Id icon) const;
    GLuint texture();

    int width() const { return kCell * kColumns; }
    int height() const { return kCell * rows(); }

private:
    int rows() const { return std::max(1, (int(icons_.size()) + kColumns - 1) / kColumns); }
    IconSet icons_;
    std::vector<std::uint8_t> pixels_;
    GLuint texture_ = 0;
};

}  // namespace cb
