/*
 * Encodes byte by byte in one pass: "a b&c" becomes "a+b%26c".
 */
#include "platform/os/UrlEscape.h"

namespace cb {

std::string UrlEscape::formData(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Worst case, every byte becomes three characters.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // A negative `char` would shift to a negative index into `hex`.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '*';
        if (plain) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace cb
