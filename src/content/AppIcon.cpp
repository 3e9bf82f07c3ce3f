/*
 * Paints the icon pixel by pixel from signed distances, with no bitmap source. For each pixel,
 * every shape's distance becomes a coverage between 0 and 1, and over() lays that shape's colour
 * on what is already there. The order of the calls is therefore the stacking order: tile, road,
 * centre line, bus, wheels, hubs. writePng() encodes the same pixels that rgba() returns.
 */
#include "content/AppIcon.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <stb_image_write.h>

#include "content/Icons.h"

namespace cb {

namespace {

using glm::vec2;
using glm::vec3;

// Signed distance to a rounded box centred on the origin: negative inside, 0 on the edge, positive
// outside. With half 0.94 and radius 0.22, the point (0.94, 0) gives q = (0.22, -0.72), so 0.22 +
// 0 - 0.22 = 0.
float roundedBox(vec2 p, vec2 half, float radius) {
    vec2 q = glm::abs(p) - half + radius;
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Straight-alpha "over": `c` with coverage `a` over what is there.
void over(vec3& rgb, float& alpha, vec3 c, float a) {
    const float out = a + alpha * (1 - a);
    // Nothing drawn on nothing: leaving here avoids dividing by zero.
    if (out <= 0) return;
    rgb = (c * a + rgb * alpha * (1 - a)) / out;
    alpha = out;
}

}  // namespace

std::vector<std::uint8_t> AppIcon::rgba(int size) {
    const IconSet& icons = content::icons();
    const IconSet::Id busIcon = *icons.find("bus");
    // A negative size is raised to 0 before the unsigned cast, so it yields an empty vector, which
    // writePng() reports as false.
    std::vector<std::uint8_t> px(std::size_t(std::max(size, 0)) * std::size_t(std::max(size, 0)) * 4, 0);
    if (size <= 0) return px;
    const float unit = 2.0f / float(size);  // icon units per pixel
    const vec3 skyTop{52 / 255.f, 152 / 255.f, 219 / 255.f}, skyLow{36 / 255.f, 72 / 255.f, 128 / 255.f};
    const vec3 road{24 / 255.f, 34 / 255.f, 56 / 255.f}, bus{1.0f, 184 / 255.f, 28 / 255.f};
    const vec3 dash{1, 1, 1};
    // The bus sits a little low on its tile, its wheels on the road.
    const float busScale = 0.78f;
    const vec2 busAt{0, -0.02f};
    // Smooths edges over one pixel: coverage is 1 half a pixel inside, 0.5 on the edge and 0 half
    // a pixel outside.
    auto cover = [unit](float d) { return std::clamp(0.5f - d / unit, 0.0f, 1.0f); };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres in a -1 to 1 square with y upwards, so row 0 is the top. At
            // size 2 the centres lie at -0.5 and 0.5.
            const vec2 p{(float(x) + 0.5f) * unit - 1, 1 - (float(y) + 0.5f) * unit};
            vec3 rgb{0};
            float a = 0;
            const float tile = roundedBox(p, {0.94f, 0.94f}, 0.22f);
            over(rgb, a, glm::mix(skyLow, skyTop, (p.y + 1) * 0.5f), cover(tile));
            // The road band and its centre line stay inside the tile.
            const float band = std::max(tile, p.y + 0.42f);
            over(rgb, a, road, cover(band));
            // Repeats one dash every 0.5 units. Adding 2 keeps fmod's argument positive for p.x
            // down to -1, as a negative one would give a negative remainder and shift the dashes.
            const float line = std::max(band, roundedBox(vec2(std::fmod(p.x + 2.0f, 0.5f) - 0.25f, p.y + 0.73f),
                                                         {0.12f, 0.035f}, 0.02f));
            over(rgb, a, dash, cover(line));
            const vec2 b = (p - busAt) / busScale;
            // The distance comes back in the bus's own enlarged units, so it is scaled down again
            // before cover() compares it with the pixel size; the wheels and hubs need the same.
            over(rgb, a, bus, cover(icons.distance(busIcon, b) * busScale));
            const float wheels = std::min(glm::length(b - vec2(-0.5f, -0.42f)), glm::length(b - vec2(0.5f, -0.42f))) - 0.17f;
            over(rgb, a, road, cover(wheels * busScale));
            const float hubs = std::min(glm::length(b - vec2(-0.5f, -0.42f)), glm::length(b - vec2(0.5f, -0.42f))) - 0.06f;
            over(rgb, a, vec3(0.8f), cover(hubs * busScale));
            std::uint8_t* o = &px[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            for (int i = 0; i < 3; ++i) o[i] = std::uint8_t(std::lround(std::clamp(rgb[i], 0.0f, 1.0f) * 255));
            o[3] = std::uint8_t(std::lround(a * 255));
        }
    }
    return px;
}

bool AppIcon::writePng(const std::string& path, int size) {
    const std::vector<std::uint8_t> px = rgba(size);
    if (px.empty()) return false;
    return stbi_write_png(path.c_str(), size, size, 4, px.data(), size * 4) != 0;
}

}  // namespace cb
