#pragma once
#include <string>
#include <string_view>

namespace cb {

/// Escaping of text for URLs.
class UrlEscape {
public:
    /// Form-data escaping: letters, digits and "-_.*" stay, a space becomes "+", every other
    /// byte (UTF-8 included) becomes "%XX" with upper-case hex digits.
    static std::string formData(std::string_view text);
};

}  // namespace cb
