#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <stb_truetype.h>

#include "platform/render/FontFace.h"

namespace cb {

/// Glyphs of one face at one pixel size, rasterised on first use into an 8-bit texture.
class FontAtlas {
public:
    struct Glyph {
        glm::vec2 uv0{0.0f}, uv1{0.0f};
        glm::vec2 offset{0.0f};  // from the pen position on the baseline to the top left
        glm::vec2 size{0.0f};    // pixels
        float advance = 0.0f;
        bool valid = false;
        int page = 0;  // which of the atlas's textures holds it
    };

    FontAtlas(std::shared_ptr<FontFace> face, int pixelSize);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    const Glyph& glyph(std::uint32_t codepoint);
    float kerning(std::uint32_t a, std::uint32_t b) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    float capHeight() const { return capHeight_; }
    int pixelSize() const { return pixelSize_; }

    /// Binds a page's texture, uploading glyphs added to any page since the last call.
    GLuint texture(int page = 0);
    /// A page's texture as the last texture() call left it: 0 for a page it has not seen.
    GLuint pageTexture(int page) const;
    /// Glyphs were added since the texture was last uploaded.
    bool dirty() const { return dirty_; }
    /// Texture width in texels.
    int side() const { return side_; }
    /// Texture height in texels. Glyphs are packed into pages of this height, each its own
    /// texture, rather than into one square: text at a size seldom needs more than a page,
    /// and the driver holds every texel of a texture.
    int pageHeight() const { return pageHeight_; }

    /// Code points of UTF-8 text; malformed bytes become U+FFFD.
    static std::vector<std::uint32_t> decodeUtf8(std::string_view text);

private:
    std::shared_ptr<FontFace> face_;
    int pixelSize_;
    float scale_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0, capHeight_ = 0;
    int side_;
    int pageHeight_;
    int pageCount_ = 1;
    // Glyphs rasterised since the last upload; the textures hold the rest, so the atlas keeps
    // no copy of its own.
    struct Pending {
        int page, x, y, w, h;
        std::vector<std::uint8_t> pixels;
    };
    std::vector<Pending> pending_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool dirty_ = true;
    std::vector<GLuint> textures_;  // one a page, each made with its storage cleared
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
};

}  // namespace cb
