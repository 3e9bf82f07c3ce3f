/*
 * Adds the parts of the city that differ between modes, each to the dressing of its own mode,
 * while tree trunks go into the shared opaque mesh. Every piece is filed whole under one ground
 * point, usually its middle, even if it reaches beyond that chunk. Flat pieces are raised a little
 * above what they cover, since surfaces at the same height would flicker. The ChunkSet is only
 * pointed to and must outlive the dresser.
 */
#include "content/city/SeasonDresser.h"

#include <algorithm>
#include <cmath>

#include "content/city/Palette.h"

namespace cb::city {

namespace {
glm::vec2 xz(glm::vec3 p) { return {p.x, p.z}; }
const glm::vec3 kUp(0, 1, 0);

// Shifts each channel separately by up to amount either way. The sum is clamped as an int before
// the cast, so 252 + 8 becomes 255 and does not wrap round to 4.
Rgb vary(Rgb c, CityRandom& rng, int amount) {
    auto ch = [&](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v) + rng.range(-amount, amount + 1), 0, 255));
    };
    return {ch(c.r), ch(c.g), ch(c.b)};
}
}  // namespace

void SeasonDresser::tree(glm::vec3 base, float size, bool conifer, CityRandom& rng) {
    const glm::vec2 at = xz(base);
    const float trunkH = 1.6f * size;
    chunks_->opaque(at).box(base + glm::vec3(0, trunkH * 0.5f, 0), glm::vec3(0.18f * size, trunkH * 0.5f, 0.18f * size),
                            rng.uniform(0, 90), Palette::kTrunk);
    static const Rgb day[] = {{78, 128, 62}, {96, 142, 70}, {70, 116, 60}};
    static const Rgb autumn[] = {{206, 112, 46}, {182, 72, 42}, {152, 96, 52}, {216, 160, 62}};
    static const Rgb night[] = {{46, 78, 52}, {54, 86, 56}};
    // One pick serves all modes, and 12 divides evenly by the 2, 3 and 4 colours of the lists. A
    // pick of 7 gives day 1, autumn 3 and night 1.
    const int pick = rng.range(0, 12);
    // At size 1 the centre is 3.0 m up, so a broadleaf crown of radius 1.7 starts at 1.3 m and
    // hides the top of the 1.6 m trunk.
    const glm::vec3 centre = base + glm::vec3(0, trunkH + 1.4f * size, 0);
    const glm::vec3 radii = conifer ? glm::vec3(1.3f, 2.6f, 1.3f) * size : glm::vec3(1.8f, 1.7f, 1.8f) * size;
    for (int mode = 0; mode < kModeCount; ++mode) {
        MeshBuilder m = chunks_->dressing(mode, at);
        if (conifer) {
            const Rgb green = mode == Night ? night[pick % 2] : Rgb{58, 98, 66};
            m.blob(centre, radii, green);
            if (mode == Snow) m.blob(centre + glm::vec3(0, 0.9f * size, 0), radii * glm::vec3(0.8f, 0.5f, 0.8f), Palette::kSnow);
            continue;
        }
        switch (mode) {
            case Day: m.blob(centre, radii, vary(day[pick % 3], rng, 8)); break;
            case Autumn: m.blob(centre, radii, vary(autumn[pick % 4], rng, 10)); break;
            case Snow:
                // Bare crown dusted white: smaller and pale.
                m.blob(centre, radii * 0.75f, {128, 112, 96});
                m.blob(centre + glm::vec3(0, 0.5f * size, 0), radii * glm::vec3(0.7f, 0.35f, 0.7f), Palette::kSnow);
                break;
            default: m.blob(centre, radii, night[pick % 2]); break;
        }
    }
    if (!conifer) leaves(at, 2.5f * size, base.y + 0.02f, 5, rng);
}

// Corners go round the quad in order, as the midpoint of a and c serves as its centre.
void SeasonDresser::snowQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float lift) {
    const glm::vec3 l(0, lift, 0);
    chunks_->dressing(Snow, xz((a + c) * 0.5f)).quad(a + l, b + l, c + l, d + l, Palette::kSnow, kUp);
}

void SeasonDresser::snowStrip(const std::vector<glm::vec3>& left, const std::vector<glm::vec3>& right, float lift) {
    if (left.empty()) return;
    std::vector<glm::vec3> l = left, r = right;
    for (auto& p : l) p.y += lift;
    for (auto& p : r) p.y += lift;
    // The middle point of the left side picks the chunk for the whole strip: index 2 of 5 points.
    chunks_->dressing(Snow, xz(left[left.size() / 2])).strip(l, r, Palette::kSnow);
}

void SeasonDresser::snowFan(const std::vector<glm::vec3>& points, float lift) {
    // Fewer than three points enclose no area.
    if (points.size() < 3) return;
    std::vector<glm::vec3> lifted = points;
    for (auto& p : lifted) p.y += lift;
    chunks_->dressing(Snow, xz(points[0])).fan(lifted, Palette::kSnow);
}

void SeasonDresser::snowGable(glm::vec3 base, glm::vec2 half, float height, float yaw) {
    chunks_->dressing(Snow, xz(base))
        .gableRoof(base + glm::vec3(0, 0.06f, 0), half + glm::vec2(0.1f), height, yaw, Palette::kSnow, {210, 214, 220});
}

void SeasonDresser::leaves(glm::vec2 centre, float radius, float y, int count, CityRandom& rng) {
    static const Rgb colours[] = {{196, 104, 40}, {170, 66, 38}, {214, 158, 60}, {140, 92, 50}};
    MeshBuilder m = chunks_->dressing(Autumn, centre);
    for (int i = 0; i < count; ++i) {
        // The square root spreads leaves evenly over the area; a plain uniform radius would crowd
        // them at the centre. With it, half of them fall beyond about 0.71 of the radius.
        const float a = rng.uniform(0.0f, 6.2832f), r = radius * std::sqrt(rng.uniform(0.0f, 1.0f));
        const glm::vec3 p(centre.x + std::cos(a) * r, y, centre.y + std::sin(a) * r);
        const float s = rng.uniform(0.5f, 1.1f), t = rng.uniform(0.0f, 6.2832f);
        // Corners 2.1 rad apart, close to a third of a turn, give a nearly equal-sided triangle at
        // a random angle.
        m.triangle(p + glm::vec3(std::cos(t) * s, 0, std::sin(t) * s),
                   p + glm::vec3(std::cos(t + 2.1f) * s, 0, std::sin(t + 2.1f) * s),
                   p + glm::vec3(std::cos(t + 4.2f) * s, 0, std::sin(t + 4.2f) * s), colours[i % 4], kUp);
    }
}

void SeasonDresser::litWindow(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 facing) {
    // Normalized so the pane stands 3 cm out whatever the length of facing, which must not be
    // zero.
    const glm::vec3 o = glm::normalize(facing) * 0.03f;
    chunks_->detailDressing(Night, xz((a + c) * 0.5f)).quad(a + o, b + o, c + o, d + o, Palette::kLitWindow, facing, 230);
}

void SeasonDresser::lampPool(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const glm::vec3 l(0, 0.01f, 0);
    chunks_->dressing(Night, xz((a + c) * 0.5f)).quad(a + l, b + l, c + l, d + l, {190, 176, 128}, kUp, 110);
}

}  // namespace cb::city
