/*
 * Lays an icon set out as a grid of cells and uploads it as a texture with a full chain of smaller
 * levels. The first texture() call uploads and later ones just bind; from then on the destructor
 * too needs the GL context current.
 */
#include "platform/render/IconAtlas.h"

#include <algorithm>

namespace cb {

IconAtlas::IconAtlas(const IconSet& icons) : icons_(icons) {
    pixels_ = icons_.sheet(kCell, kColumns);
    // The upload reads width() x height() bytes, so the sheet must have that size.
    pixels_.resize(std::size_t(width()) * std::size_t(height()), 0);
}

IconAtlas::~IconAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

glm::vec4 IconAtlas::uv(IconSet::Id icon) const {
    int i = int(icon);
    // With ten icons the sheet is 768 x 192: icon 9 is in column 1, row 1, so u0 is 0.125 and v0
    // is 0.5.
    float u0 = float((i % kColumns) * kCell) / float(width());
    float v0 = float((i / kColumns) * kCell) / float(height());
    return {u0, v0, u0 + float(kCell) / float(width()), v0 + float(kCell) / float(height())};
}

GLuint IconAtlas::texture() {
    if (texture_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        return texture_;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The smallest levels have rows of 3 bytes and 1 byte, with no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The smaller levels are averaged here: the software rasteriser would first compile a
    // shader of its own to make them, which costs the first frame tens of milliseconds.
    std::vector<std::uint8_t> level = pixels_, next;
    int w = width(), h = height();
    for (GLint l = 0;; ++l) {
        glTexImage2D(GL_TEXTURE_2D, l, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, level.data());
        if (w == 1 && h == 1) break;
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        next.assign(std::size_t(nw) * std::size_t(nh), 0);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                // Once one side is down to 1, the clamp makes both samples along it the same
                // texel.
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                auto at = [&](int px, int py) { return unsigned(level[std::size_t(py) * std::size_t(w) + std::size_t(px)]); };
                next[std::size_t(y) * std::size_t(nw) + std::size_t(x)] =
                    std::uint8_t((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
            }
        level.swap(next);
        w = nw, h = nh;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture_;
}

}  // namespace cb
