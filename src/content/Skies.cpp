/*
 * Builds one material for each of the four modes on the first request and hands out the same
 * shared pointers from then on. A mode sets just the fields it overrides, and Day sets nothing but
 * its name, so changing the defaults of SkyMaterial changes Day and whatever the other modes leave
 * unset.
 */
#include "content/Skies.h"

#include <array>

namespace cb::content {

namespace {
SkyMaterialPtr make(int mode) {
    auto s = std::make_shared<SkyMaterial>();
    switch (mode) {
        case 0:
            s->name = "Day";
            break;
        case 1:
            s->name = "Autumn";
            s->top = Color::bytes(92, 132, 196);
            s->horizon = Color::bytes(250, 206, 160);
            s->sunColor = Color::bytes(255, 214, 160);
            s->sunDirection = {-0.6f, -0.45f, -0.4f};
            s->fogColor = Color::bytes(232, 200, 170);
            s->fogStart = 100;
            s->fogEnd = 380;
            break;
        case 2:
            s->name = "Snow";
            s->top = Color::bytes(150, 166, 186);
            s->horizon = Color::bytes(222, 228, 236);
            s->ground = Color::bytes(230, 234, 240);
            s->sunColor = Color::bytes(230, 236, 255);
            s->snow = 1;
            s->fogColor = Color::bytes(214, 220, 230);
            s->fogStart = 60;
            s->fogEnd = 300;
            break;
        // Night is mode 3; sky() calls make() with 0 to 3 alone, so no other value arrives here.
        default:
            s->name = "Night";
            s->top = Color::bytes(6, 10, 28);
            s->horizon = Color::bytes(28, 36, 70);
            s->ground = Color::bytes(14, 16, 24);
            s->sunColor = Color::bytes(170, 190, 255);
            s->sunDirection = {0.3f, -0.7f, 0.4f};
            s->moon = true;
            s->stars = 1;
            s->night = 1;
            s->fogColor = Color::bytes(16, 22, 44);
            s->fogStart = 80;
            s->fogEnd = 360;
            break;
    }
    return s;
}
}  // namespace

SkyMaterialPtr sky(int mode) {
    static const std::array<SkyMaterialPtr, 4> skies = {make(0), make(1), make(2), make(3)};
    // A mode out of range falls back to Day, not to the nearest mode: -1 and 7 both give index 0.
    return skies[static_cast<std::size_t>(mode < 0 || mode > 3 ? 0 : mode)];
}

}  // namespace cb::content
