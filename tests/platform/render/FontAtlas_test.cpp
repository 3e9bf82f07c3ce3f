#include "platform/render/FontAtlas.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace cb
