#include "platform/render/FontAtlas.h"

#include <cmath>
#include <filesystem>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "platform/render/RenderTestContext.h"
#include "platform/render/FontFace.h"
#include "platform/render/UiRenderer.h"

namespace cb {
namespace {

TEST(FontAtlas, DecodesUtf8AndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> codepoints;
    };
    const Case cases[] = {
        {"Bus", {'B', 'u', 's'}},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x8C", {0xE9, 0x20AC, 0x1F68C}},  // é € bus
        {"a\xE2\x82", {'a', 0xFFFD, 0xFFFD}},                                 // cut short
        {"\x80z", {0xFFFD, 'z'}},                                             // stray continuation
        {"\xC3(", {0xFFFD, '('}},
    };
    for (const Case& c : cases) EXPECT_EQ(FontAtlas::decodeUtf8(c.text), c.codepoints) << c.text;
}

// The interface's assets load without GL (on a thread, while the window opens): a missing
// face is stood in for by the other, and only with neither is text off, saying why.
TEST(FontAtlas, AssetsStandInForAMissingFace) {
    const std::string regular = UiFonts{}.regular, bold = UiFonts{}.bold, none = "/nonexistent/font.ttf";
    struct Case {
        std::string regular, bold;
        bool haveText;
    };
    const Case cases[] = {{regular, bold, true}, {none, bold, true}, {regular, none, true}, {none, none, false}};
    for (const Case& c : cases) {
        UiAssets a = UiAssets::load(UiFonts{c.regular, c.bold});
        EXPECT_TRUE(a.icons) << c.regular << " " << c.bold;
        EXPECT_EQ(bool(a.faces[0]), c.haveText);
        EXPECT_EQ(bool(a.faces[1]), c.haveText);
        EXPECT_EQ(a.fontError.empty(), c.haveText) << a.fontError;
        if (c.haveText) {
            EXPECT_EQ(a.faces[0]->bytes(), std::filesystem::file_size(c.regular == none ? bold : regular));
        }
    }
}

// The textures hold each glyph as the font rasterises it, with empty texels around it, for
// glyphs uploaded in the first batch, for ones added after it, and for ones that open a page.
TEST(FontAtlas, TextureHoldsEveryGlyphUploadedSoFar) {
    test::RenderTestContext ctx;
    if (!ctx.ok()) GTEST_SKIP() << "no GL context: " << ctx.error;
    std::string error;
    auto face = FontFace::load(UiFonts{}.regular, error);
    ASSERT_TRUE(face) << error;
    FontAtlas atlas(face, 30);
    const int side = atlas.side(), height = atlas.pageHeight();
    EXPECT_LT(height, side) << "a page smaller than the square";
    auto check = [&](const std::u32string& codepoints) {
        std::vector<std::uint8_t> tex(std::size_t(side) * std::size_t(height));
        const float scale = stbtt_ScaleForPixelHeight(&face->info(), 30.0f);
        for (char32_t cp : codepoints) {
            const FontAtlas::Glyph& g = atlas.glyph(cp);
            ASSERT_TRUE(g.valid);
            glBindTexture(GL_TEXTURE_2D, atlas.texture(g.page));
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, tex.data());
            const int x0 = int(std::lround(g.uv0.x * float(side))), y0 = int(std::lround(g.uv0.y * float(height)));
            const int w = int(g.size.x), h = int(g.size.y);
            std::vector<std::uint8_t> want(std::size_t(w) * std::size_t(h));
            stbtt_MakeCodepointBitmap(&face->info(), want.data(), w, h, w, scale, scale, int(cp));
            int wrong = 0, lit = 0;
            for (int y = -1; y <= h; ++y)
                for (int x = -1; x <= w; ++x) {
                    const std::uint8_t got = tex[std::size_t(y0 + y) * std::size_t(side) + std::size_t(x0 + x)];
                    const bool inside = x >= 0 && y >= 0 && x < w && y < h;
                    const std::uint8_t expected = inside ? want[std::size_t(y) * std::size_t(w) + std::size_t(x)] : 0;
                    wrong += got != expected;
                    lit += got > 128;
                }
            EXPECT_EQ(wrong, 0) << "glyph " << std::uint32_t(cp) << " on page " << g.page;
            EXPECT_GT(lit, 10) << "glyph " << std::uint32_t(cp);
        }
    };
    for (char32_t cp : std::u32string(U"AB")) atlas.glyph(cp);
    check(U"AB");
    EXPECT_FALSE(atlas.dirty());
    for (char32_t cp : std::u32string(U"gW%")) atlas.glyph(cp);
    EXPECT_TRUE(atlas.dirty());
    check(U"ABgW%");

    // Letters from Latin-1, Greek and Cyrillic overflow the first page; the early ones stay.
    std::u32string many;
    for (char32_t cp = U'\u00C0'; cp <= U'\u00FF'; ++cp) many += cp;
    for (char32_t cp = U'\u0391'; cp <= U'\u03A9'; ++cp)
        if (cp != U'\u03A2') many += cp;
    for (char32_t cp = U'\u0410'; cp <= U'\u044F'; ++cp) many += cp;
    for (char32_t cp : many) atlas.glyph(cp);
    EXPECT_GT(atlas.glyph(many.back()).page, 0);
    check(U"ABgW%" + many);
}

}  // namespace
}  // namespace cb
