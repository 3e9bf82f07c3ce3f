/*
 * Rasterises glyphs on the CPU the first time they are asked for and packs them left to right in
 * rows, page after page. glyph() fixes a glyph's texture coordinates at once but just queues its
 * pixels; texture() makes the missing page textures and uploads the queue, so call it after the
 * glyph lookups and before drawing. The constructor and the lookups make no GL calls, while
 * texture() and the destructor of an atlas with textures need the GL context current.
 */
#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <cmath>

namespace cb {

// Sizes under 4 are raised to 4. At size 32 the width doubles from 256 to 1024, the first step to
// reach 640, and the page height from 16 to 128, the first to reach 68.
FontAtlas::FontAtlas(std::shared_ptr<FontFace> face, int pixelSize)
    : face_(std::move(face)), pixelSize_(std::max(pixelSize, 4)) {
    const stbtt_fontinfo& info = face_->info();
    scale_ = stbtt_ScaleForPixelHeight(&info, float(pixelSize_));
    int a, d, g;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    ascent_ = float(a) * scale_;
    descent_ = float(d) * scale_;
    lineGap_ = float(g) * scale_;
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&info, 'H', scale_, scale_, &x0, &y0, &x1, &y1);
    // The box is relative to the baseline with y pointing down, so the top of the H is negative.
    capHeight_ = float(-y0);
    // Room for a few hundred glyphs at this size, over all the pages.
    side_ = 256;
    while (side_ < pixelSize_ * 20 && side_ < 2048) side_ *= 2;
    // A page fits a glyph twice the size's height: every glyph fits one.
    pageHeight_ = 16;
    while (pageHeight_ < pixelSize_ * 2 + 4 && pageHeight_ < side_) pageHeight_ *= 2;
}

FontAtlas::~FontAtlas() {
    if (!textures_.empty()) glDeleteTextures(GLsizei(textures_.size()), textures_.data());
}

const FontAtlas::Glyph& FontAtlas::glyph(std::uint32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    const stbtt_fontinfo& info = face_->info();
    Glyph g;
    int index = stbtt_FindGlyphIndex(&info, int(codepoint));
    // Index 0 means the face has no such glyph. The test for 0xFFFD stops the recursion when the
    // replacement is missing too, and the copy is cached under the requested code point.
    if (index == 0 && codepoint != 0xFFFD) {
        g = glyph(0xFFFD);  // the replacement box, or nothing if the face lacks it
        return glyphs_.emplace(codepoint, g).first->second;
    }
    int advance, lsb;
    stbtt_GetCodepointHMetrics(&info, int(codepoint), &advance, &lsb);
    g.advance = float(advance) * scale_;
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&info, int(codepoint), scale_, scale_, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    g.valid = true;
    if (w > 0 && h > 0) {
        // One texel stays free between glyphs so that linear filtering does not pick up a
        // neighbour.
        if (penX_ + w + 1 > side_) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        // Runs after the row wrap, which may have moved penY_ too far down. The pages together may
        // be no taller than side_, and a glyph too tall for an empty page opens none.
        if (penY_ + h + 1 > pageHeight_ && (pageCount_ + 1) * pageHeight_ <= side_ && h + 2 <= pageHeight_) {
            ++pageCount_;
            penX_ = 1;
            penY_ = 1;
            rowHeight_ = 0;
        }
        if (penY_ + h + 1 > pageHeight_) {
            g.valid = false;  // full: the glyph is skipped but still advances the pen
        } else {
            g.page = pageCount_ - 1;
            Pending p{g.page, penX_, penY_, w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h))};
            stbtt_MakeCodepointBitmap(&info, p.pixels.data(), w, h, w, scale_, scale_, int(codepoint));
            pending_.push_back(std::move(p));
            // Powers of two both: the texel coordinates come back exactly.
            const glm::vec2 s(1.0f / float(side_), 1.0f / float(pageHeight_));
            g.uv0 = glm::vec2(float(penX_), float(penY_)) * s;
            g.uv1 = glm::vec2(float(penX_ + w), float(penY_ + h)) * s;
            g.offset = glm::vec2(float(x0), float(y0));
            g.size = glm::vec2(float(w), float(h));
            penX_ += w + 1;
            rowHeight_ = std::max(rowHeight_, h);
            dirty_ = true;
        }
    }
    return glyphs_.emplace(codepoint, g).first->second;
}

float FontAtlas::kerning(std::uint32_t a, std::uint32_t b) const {
    return float(stbtt_GetCodepointKernAdvance(&face_->info(), int(a), int(b))) * scale_;
}

GLuint FontAtlas::texture(int page) {
    // Glyph rows are packed without padding; under GL's default alignment of 4, a 5-texel row
    // would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    while (int(textures_.size()) < pageCount_) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Cleared in strips: the gaps between glyphs must read as empty under the filter.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side_, pageHeight_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        const int rows = std::min(pageHeight_, 64);
        const std::vector<std::uint8_t> zeros(std::size_t(side_) * std::size_t(rows), 0);
        for (int y = 0; y < pageHeight_; y += rows)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, side_, std::min(rows, pageHeight_ - y), GL_RED, GL_UNSIGNED_BYTE,
                            zeros.data());
        textures_.push_back(t);
    }
    for (const Pending& p : pending_) {
        glBindTexture(GL_TEXTURE_2D, textures_[std::size_t(p.page)]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.w, p.h, GL_RED, GL_UNSIGNED_BYTE, p.pixels.data());
    }
    pending_.clear();
    pending_.shrink_to_fit();
    dirty_ = false;
    // An unknown page yields 0, which unbinds the texture.
    const GLuint t = pageTexture(page);
    glBindTexture(GL_TEXTURE_2D, t);
    return t;
}

GLuint FontAtlas::pageTexture(int page) const {
    return page >= 0 && std::size_t(page) < textures_.size() ? textures_[std::size_t(page)] : 0;
}

std::vector<std::uint32_t> FontAtlas::decodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text counts as malformed, which keeps the loop
        // below within the text.
        if (extra < 0 || i + std::size_t(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // For C3 A9, extra is 1: C3 & 0x1F gives 3, and 3 << 6 | 0x29 gives 0xE9.
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (n & 0x3F);
        }
        // Just the lead byte is skipped, so the byte that broke the sequence is read again: C3 41
        // gives U+FFFD, then A.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

}  // namespace cb
