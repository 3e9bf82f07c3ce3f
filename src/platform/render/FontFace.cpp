/*
 * Reads a whole font file into memory and prepares it for stb_truetype, whose info keeps a pointer
 * into those bytes, so data_ must not change once load() has succeeded.
 */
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
    // In one read: a character at a time took milliseconds of the start for two faces.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        face->data_.resize(std::size_t(size));
        // A short read empties the buffer, so it ends in the same error as an empty file.
        if (!in.read(reinterpret_cast<char*>(face->data_.data()), size)) face->data_.clear();
    }
    int offset = stbtt_GetFontOffsetForIndex(face->data_.data(), 0);
    if (face->data_.empty() || offset < 0 ||
        !stbtt_InitFont(&face->info_, face->data_.data(), offset)) {
        error = "not a TrueType font: " + path;
        return nullptr;
    }
    return face;
}

}  // namespace cb
