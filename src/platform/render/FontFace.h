#pragma once
#include <memory>
#include <string>
#include <vector>

#include <stb_truetype.h>

namespace cb {

/// A TrueType font file in memory.
class FontFace {
public:
    /// Null when the file cannot be read or parsed.
    static std::shared_ptr<FontFace> load(const std::string& path, std::string& error);
    const stbtt_fontinfo& info() const { return info_; }
    std::size_t bytes() const { return data_.size(); }

private:
    std::vector<unsigned char> data_;
    stbtt_fontinfo info_{};
};

}  // namespace cb
