/*
 * Holds a colour as four floats, opaque white by default, with conversions from bytes and text and
 * an exact float comparison.
 */
#pragma once
#include <cstdint>
#include <string>

namespace cb {

/// RGBA in 0-1 floats.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    // 255 maps to 1 and 51 to 0.2; nothing is clamped, so 510 gives 2.
    static Color bytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    friend bool operator==(const Color&, const Color&) = default;
    std::string toString() const;
    /// Parses "r,g,b[,a]" (0-1 floats) or "#rrggbb[aa]".
    static bool parse(const std::string& text, Color& out);
};

}  // namespace cb
