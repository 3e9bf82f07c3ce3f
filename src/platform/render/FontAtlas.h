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

    /// Binds the texture, uploading glyphs added since the last call.
    GLuint texture();
    /// Glyphs were added since the texture was last uploaded.
    bool dirty() const { return dirty_; }
    /// Texture side in texels.
    int side() const { return side_; }

    /// Code points of UTF-8 text; malformed bytes become U+FFFD.
    static std::vector<std::uint32_t> decodeUtf8(std::string_view text);

private:
    std::shared_ptr<FontFace> face_;
    int pixelSize_;
    float scale_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0, capHeight_ = 0;
    int side_;
    // Glyphs rasterised since the last upload; the texture holds the rest, so the atlas keeps
    // no copy of its own.
    struct Pending {
        int x, y, w, h;
        std::vector<std::uint8_t> pixels;
    };
    std::vector<Pending> pending_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool dirty_ = true;
    bool allocated_ = false;  // the texture has its storage
    GLuint texture_ = 0;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
};

}  // namespace cb
