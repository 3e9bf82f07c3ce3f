/*
 * Turns colours into text and back: the four comma-separated numbers that toString writes are one
 * of the two forms parse reads.
 */
#include "platform/core/Color.h"

#include <cstdio>
#include <cstdlib>

namespace cb {

std::string Color::toString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%g,%g,%g,%g", r, g, b, a);
    return buf;
}

// When the text is refused, out keeps its old value.
bool Color::parse(const std::string& text, Color& out) {
    if (!text.empty() && text[0] == '#') {
        if (text.size() != 7 && text.size() != 9) return false;
        // Alpha starts at 255, so a text with three pairs such as #ff8000 comes out opaque.
        unsigned v[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            char* end = nullptr;
            std::string part = text.substr(1 + i * 2, 2);
            v[i] = static_cast<unsigned>(std::strtoul(part.c_str(), &end, 16));
            if (*end) return false;
        }
        out = bytes(v[0], v[1], v[2], v[3]);
        return true;
    }
    Color c{0, 0, 0, 1};
    int n = std::sscanf(text.c_str(), "%f,%f,%f,%f", &c.r, &c.g, &c.b, &c.a);
    // Three numbers are enough: "1,0.5,0" keeps the alpha of 1 set above.
    if (n < 3) return false;
    out = c;
    return true;
}

}  // namespace cb
