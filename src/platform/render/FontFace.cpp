#include "platform/render/FontFace.h"

#include <fstream>
#include <iterator>

namespace cb {

std::shared_ptr<FontFace> FontFace::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open font " + path;
        return nullptr;
    }
    auto face = std::make_shared<FontFace>();
    face->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = stbtt_GetFontOffsetForIndex(face->data_.data(), 0);
    if (face->data_.empty() || offset < 0 ||
        !stbtt_InitFont(&face->info_, face->data_.data(), offset)) {
        error = "not a TrueType font: " + path;
        return nullptr;
    }
    return face;
}

}  // namespace cb
