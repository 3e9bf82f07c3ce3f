#include "platform/render/IconAtlas.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace cb {

namespace {

// Shapes as signed distances in a square from -1 to 1, y up; negative inside.
using glm::vec2;
constexpr float kPi = 3.14159265f;

float circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

float ring(vec2 p, vec2 c, float r, float halfWidth) {
    return std::abs(glm::length(p - c) - r) - halfWidth;
}

vec2 rotate(vec2 p, float a) {
    float c = std::cos(a), s = std::sin(a);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

float box(vec2 p, vec2 c, vec2 half, float radius = 0.0f, float angle = 0.0f) {
    vec2 q = glm::abs(rotate(p - c, angle)) - half + radius;
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float segment(vec2 p, vec2 a, vec2 b, float halfWidth) {
    vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

float polygon(vec2 p, std::initializer_list<vec2> points) {
    const vec2* v = points.begin();
    std::size_t n = points.size();
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        vec2 e = v[j] - v[i], w = p - v[i];
        vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float unite(float a, float b) { return std::min(a, b); }
float cut(float a, float b) { return std::max(a, -b); }
float meet(float a, float b) { return std::max(a, b); }

float star(vec2 p, vec2 c, float outer, float inner) {
    vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        float a = kPi * 0.5f + float(i) * kPi / 5.0f;
        float r = (i % 2 == 0) ? outer : inner;
        pts[i] = c + vec2(std::cos(a), std::sin(a)) * r;
    }
    return polygon(p, {pts[0], pts[1], pts[2], pts[3], pts[4], pts[5], pts[6], pts[7], pts[8],
                       pts[9]});
}

float shape(Icon icon, vec2 p) {
    switch (icon) {
        case Icon::Pause:
            return unite(box(p, {-0.33f, 0}, {0.17f, 0.62f}, 0.06f),
                         box(p, {0.33f, 0}, {0.17f, 0.62f}, 0.06f));
        case Icon::Play:
            return polygon(p, {{-0.45f, 0.7f}, {-0.45f, -0.7f}, {0.7f, 0.0f}}) - 0.05f;
        case Icon::Settings: {
            float d = circle(p, {0, 0}, 0.6f);
            for (int i = 0; i < 4; ++i)
                d = unite(d, box(p, {0, 0}, {0.17f, 0.86f}, 0.05f, float(i) * kPi / 4.0f));
            return cut(d, circle(p, {0, 0}, 0.27f));
        }
        case Icon::Home: {
            float roof = polygon(p, {{-0.85f, 0.05f}, {0.0f, 0.8f}, {0.85f, 0.05f}});
            float body = box(p, {0, -0.35f}, {0.55f, 0.45f});
            float d = unite(roof, body);
            d = unite(d, box(p, {0.45f, 0.55f}, {0.1f, 0.2f}));  // chimney
            return cut(d, box(p, {0, -0.5f}, {0.16f, 0.3f}, 0.04f));
        }
        case Icon::Back:
            return unite(segment(p, {-0.6f, 0}, {0.7f, 0}, 0.11f),
                         unite(segment(p, {-0.6f, 0}, {-0.1f, 0.5f}, 0.11f),
                               segment(p, {-0.6f, 0}, {-0.1f, -0.5f}, 0.11f)));
        case Icon::ArrowLeft:
            return unite(segment(p, {-0.3f, 0}, {0.25f, 0.6f}, 0.15f),
                         segment(p, {-0.3f, 0}, {0.25f, -0.6f}, 0.15f));
        case Icon::ArrowRight:
            return unite(segment(p, {0.3f, 0}, {-0.25f, 0.6f}, 0.15f),
                         segment(p, {0.3f, 0}, {-0.25f, -0.6f}, 0.15f));
        case Icon::SteeringWheel: {
            float d = ring(p, {0, 0}, 0.74f, 0.12f);
            d = unite(d, circle(p, {0, 0}, 0.22f));
            d = unite(d, segment(p, {0, 0}, {-0.7f, 0.1f}, 0.09f));
            d = unite(d, segment(p, {0, 0}, {0.7f, 0.1f}, 0.09f));
            d = unite(d, segment(p, {0, 0}, {0, -0.7f}, 0.09f));
            return d;
        }
        case Icon::Accelerator: {
            float d = box(p, {0, 0}, {0.34f, 0.8f}, 0.14f);
            for (int i = 0; i < 4; ++i)
                d = cut(d, box(p, {0, 0.45f - float(i) * 0.3f}, {0.2f, 0.045f}, 0.03f));
            return d;
        }
        case Icon::Brake: {
            float d = box(p, {0, 0}, {0.75f, 0.45f}, 0.14f);
            for (int i = 0; i < 3; ++i)
                d = cut(d, box(p, {0, 0.22f - float(i) * 0.22f}, {0.55f, 0.045f}, 0.03f));
            return d;
        }
        case Icon::Horn: {
            float d = box(p, {-0.7f, 0}, {0.1f, 0.16f}, 0.03f);
            d = unite(d, polygon(p, {{-0.62f, 0.13f}, {0.05f, 0.5f}, {0.05f, -0.5f},
                                     {-0.62f, -0.13f}}));
            // Two sound arcs in a narrow sector to the right of the bell.
            vec2 q = p - vec2(-0.1f, 0.0f);
            float sector = (std::abs(std::atan2(q.y, q.x)) - 0.6f) * glm::length(q);
            float waves = unite(ring(p, {-0.1f, 0}, 0.42f, 0.06f), ring(p, {-0.1f, 0}, 0.72f, 0.06f));
            return unite(d, meet(waves, sector));
        }
        case Icon::Headlight: {
            // A lamp facing left with beams; the lamp is a half disc joined to a box.
            float lamp = unite(meet(circle(p, {0.2f, 0}, 0.5f), p.x - 0.2f),
                               box(p, {0.05f, 0}, {0.15f, 0.5f}));
            lamp = unite(lamp, box(p, {-0.05f, 0}, {0.08f, 0.5f}));
            float beams = 1e9f;
            for (int i = 0; i < 4; ++i) {
                float y = 0.4f - float(i) * 0.27f;
                beams = unite(beams, segment(p, {-0.85f, y - 0.12f}, {-0.3f, y}, 0.065f));
            }
            return unite(lamp, beams);
        }
        case Icon::IndicatorLeft:
        case Icon::IndicatorRight: {
            if (icon == Icon::IndicatorRight) p.x = -p.x;
            return unite(polygon(p, {{-0.85f, 0}, {-0.1f, 0.65f}, {-0.1f, -0.65f}}),
                         box(p, {0.3f, 0}, {0.45f, 0.24f}, 0.04f));
        }
        case Icon::Radio:
        case Icon::RadioOff: {
            // A set with its speaker, two dial marks and an aerial; switched off, struck through.
            float d = box(p, {0, -0.22f}, {0.82f, 0.5f}, 0.12f);
            d = cut(d, ring(p, {-0.36f, -0.22f}, 0.24f, 0.07f));
            d = cut(d, box(p, {0.4f, -0.07f}, {0.24f, 0.06f}, 0.03f));
            d = cut(d, box(p, {0.4f, -0.37f}, {0.24f, 0.06f}, 0.03f));
            d = unite(d, segment(p, {-0.45f, 0.28f}, {0.5f, 0.85f}, 0.06f));
            if (icon == Icon::RadioOff) {
                d = cut(d, segment(p, {-0.9f, 0.9f}, {0.9f, -0.9f}, 0.17f));
                d = unite(d, segment(p, {-0.85f, 0.85f}, {0.85f, -0.85f}, 0.08f));
            }
            return d;
        }
        case Icon::Music: {
            auto head = [&](vec2 c) {
                vec2 q = rotate(p - c, 0.45f);
                q.x *= 0.75f;
                return glm::length(q) - 0.17f;
            };
            float d = unite(head({-0.42f, -0.5f}), head({0.45f, -0.38f}));
            d = unite(d, box(p, {-0.27f, 0.1f}, {0.05f, 0.6f}));
            d = unite(d, box(p, {0.6f, 0.22f}, {0.05f, 0.6f}));
            d = unite(d, polygon(p, {{-0.32f, 0.72f}, {0.65f, 0.84f}, {0.65f, 0.6f},
                                     {-0.32f, 0.48f}}));
            return d;
        }
        case Icon::Coin: {
            float d = cut(circle(p, {0, 0}, 0.82f), ring(p, {0, 0}, 0.62f, 0.045f));
            return cut(d, star(p, {0, -0.02f}, 0.36f, 0.15f));
        }
        case Icon::Lock: {
            float body = box(p, {0, -0.3f}, {0.6f, 0.46f}, 0.1f);
            float shackle = meet(ring(p, {0, 0.25f}, 0.36f, 0.1f), -p.y + 0.25f);
            shackle = unite(shackle, box(p, {-0.36f, 0.17f}, {0.1f, 0.12f}));
            shackle = unite(shackle, box(p, {0.36f, 0.17f}, {0.1f, 0.12f}));
            float hole = unite(circle(p, {0, -0.22f}, 0.12f), box(p, {0, -0.42f}, {0.05f, 0.16f}));
            return cut(unite(body, shackle), hole);
        }
        case Icon::Star:
            return star(p, {0, -0.05f}, 0.88f, 0.38f) - 0.03f;
        case Icon::FuelPump: {
            float body = box(p, {-0.22f, -0.05f}, {0.4f, 0.72f}, 0.08f);
            body = cut(body, box(p, {-0.22f, 0.35f}, {0.25f, 0.18f}, 0.04f));
            body = unite(body, box(p, {-0.22f, -0.8f}, {0.52f, 0.08f}));
            float hose = segment(p, {0.18f, 0.3f}, {0.45f, 0.3f}, 0.06f);
            hose = unite(hose, segment(p, {0.45f, 0.3f}, {0.62f, 0.1f}, 0.06f));
            hose = unite(hose, segment(p, {0.62f, 0.1f}, {0.62f, -0.45f}, 0.06f));
            hose = unite(hose, segment(p, {0.62f, -0.45f}, {0.4f, -0.45f}, 0.06f));
            hose = unite(hose, segment(p, {0.45f, 0.3f}, {0.48f, 0.62f}, 0.06f));
            return unite(body, hose);
        }
        case Icon::Camera: {
            float d = box(p, {0, -0.1f}, {0.85f, 0.55f}, 0.14f);
            d = unite(d, box(p, {-0.1f, 0.5f}, {0.3f, 0.15f}, 0.06f));
            d = cut(d, ring(p, {0, -0.12f}, 0.32f, 0.08f));
            d = cut(d, circle(p, {0.6f, 0.28f}, 0.07f));
            return d;
        }
        case Icon::Close:
            return unite(segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.13f),
                         segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.13f));
        case Icon::Check:
            return unite(segment(p, {-0.65f, 0.0f}, {-0.2f, -0.45f}, 0.13f),
                         segment(p, {-0.2f, -0.45f}, {0.7f, 0.5f}, 0.13f));
        case Icon::Trophy: {
            float cup = unite(meet(circle(p, {0, 0.35f}, 0.5f), p.y - 0.35f),
                              box(p, {0, 0.575f}, {0.5f, 0.225f}));
            float handles = unite(ring(p, {-0.5f, 0.5f}, 0.2f, 0.06f),
                                  ring(p, {0.5f, 0.5f}, 0.2f, 0.06f));
            handles = meet(handles, 0.5f - std::abs(p.x));
            float stem = box(p, {0, -0.3f}, {0.09f, 0.22f});
            float base = box(p, {0, -0.68f}, {0.4f, 0.12f}, 0.04f);
            return unite(unite(cup, handles), unite(stem, base));
        }
        case Icon::Bus: {
            float body = box(p, {0, 0.05f}, {0.88f, 0.45f}, 0.12f);
            for (int i = 0; i < 4; ++i)
                body = cut(body, box(p, {-0.6f + float(i) * 0.36f, 0.2f}, {0.13f, 0.14f}, 0.03f));
            body = cut(body, box(p, {0.76f, 0.12f}, {0.08f, 0.22f}, 0.02f));  // windscreen
            body = cut(body, circle(p, {-0.5f, -0.42f}, 0.24f));
            body = cut(body, circle(p, {0.5f, -0.42f}, 0.24f));
            float wheels = unite(circle(p, {-0.5f, -0.42f}, 0.17f), circle(p, {0.5f, -0.42f}, 0.17f));
            return unite(body, wheels);
        }
        case Icon::Video: {
            float d = box(p, {0, 0}, {0.85f, 0.6f}, 0.18f);
            return cut(d, polygon(p, {{-0.22f, 0.32f}, {-0.22f, -0.32f}, {0.35f, 0.0f}}));
        }
        case Icon::Plus:
            return unite(box(p, {0, 0}, {0.7f, 0.14f}, 0.05f), box(p, {0, 0}, {0.14f, 0.7f}, 0.05f));
        case Icon::Hand: {
            // A hand pointing down at what is to be pressed, drawn pointing up and flipped.
            p.y = -p.y;
            const float gap = 0.05f;
            float d = box(p, {0.1f, -0.3f}, {0.44f, 0.33f}, 0.2f);  // palm
            // Each finger is set into the palm with a thin gap around it, so they read apart.
            auto add = [&](float part) { d = unite(cut(d, part - gap), part); };
            add(segment(p, {0.06f, -0.05f}, {0.06f, 0.12f}, 0.125f));
            add(segment(p, {0.3f, -0.08f}, {0.3f, 0.07f}, 0.115f));
            add(segment(p, {0.5f, -0.14f}, {0.5f, -0.02f}, 0.1f));
            add(segment(p, {-0.2f, -0.15f}, {-0.2f, 0.8f}, 0.135f));  // the pointing finger
            add(segment(p, {-0.3f, -0.46f}, {-0.52f, -0.3f}, 0.12f));  // thumb
            add(box(p, {0.1f, -0.84f}, {0.36f, 0.11f}, 0.04f));  // cuff
            return d;
        }
        case Icon::Spinner: {
            // Dots shrinking behind the leading one, so that a turn can be seen.
            float d = 1e9f;
            for (int i = 0; i < 8; ++i) {
                float a = kPi * 0.5f + float(i) * kPi / 4.0f;
                d = unite(d, circle(p, vec2(std::cos(a), std::sin(a)) * 0.7f, 0.21f - float(i) * 0.02f));
            }
            return d;
        }
        case Icon::Recover: {
            // A ring turning anticlockwise with a gap at the top right, its head at the gap.
            const float r = 0.6f, a0 = 0.7f, a1 = 1.75f;  // the gap's ends, radians
            float d = ring(p, {0, 0}, r, 0.11f);
            d = cut(d, polygon(p, {{0, 0}, vec2(std::cos(a0), std::sin(a0)) * 1.3f, vec2(std::cos(a1), std::sin(a1)) * 1.3f}));
            const vec2 at = vec2(std::cos(a0), std::sin(a0)) * r, along(-std::sin(a0), std::cos(a0));
            const vec2 out(std::cos(a0), std::sin(a0));
            return unite(d, polygon(p, {at + out * 0.28f, at + along * 0.34f, at - out * 0.28f}));
        }
        case Icon::Count:
            break;
    }
    return 1.0f;
}

}  // namespace

float IconAtlas::distance(Icon icon, glm::vec2 p) { return shape(icon, p); }

IconAtlas::IconAtlas() {
    // The shapes never change: rasterise them once per process.
    static const std::vector<std::uint8_t> sheet = [this] {
        std::vector<std::uint8_t> px(std::size_t(width()) * std::size_t(height()), 0);
        for (int i = 0; i < int(Icon::Count); ++i) {
            std::vector<std::uint8_t> cell = coverage(Icon(i));
            int ox = (i % kColumns) * kCell, oy = (i / kColumns) * kCell;
            for (int y = 0; y < kCell; ++y)
                std::copy_n(cell.data() + y * kCell, kCell,
                            px.data() + std::size_t(oy + y) * std::size_t(width()) + ox);
        }
        return px;
    }();
    pixels_ = sheet;
}

IconAtlas::~IconAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

std::vector<std::uint8_t> IconAtlas::coverage(Icon icon) const {
    std::vector<std::uint8_t> out(std::size_t(kCell) * kCell, 0);
    // The shapes span -1..1; a small margin keeps mipmaps from bleeding between cells.
    const float extent = 1.12f;
    const float unitsPerPixel = 2.0f * extent / float(kCell);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            vec2 p{(float(x) + 0.5f) * unitsPerPixel - extent,
                   extent - (float(y) + 0.5f) * unitsPerPixel};
            float d = shape(icon, p);
            float c = std::clamp(0.5f - d / unitsPerPixel, 0.0f, 1.0f);
            out[std::size_t(y) * kCell + std::size_t(x)] = std::uint8_t(std::lround(c * 255.0f));
        }
    }
    return out;
}

glm::vec4 IconAtlas::uv(Icon icon) const {
    int i = int(icon);
    float u0 = float((i % kColumns) * kCell) / float(width());
    float v0 = float((i / kColumns) * kCell) / float(height());
    return {u0, v0, u0 + float(kCell) / float(width()), v0 + float(kCell) / float(height())};
}

GLuint IconAtlas::texture() {
    if (texture_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        return texture_;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The smaller levels are averaged here: the software rasteriser would first compile a
    // shader of its own to make them, which costs the first frame tens of milliseconds.
    std::vector<std::uint8_t> level = pixels_, next;
    int w = width(), h = height();
    for (GLint l = 0;; ++l) {
        glTexImage2D(GL_TEXTURE_2D, l, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, level.data());
        if (w == 1 && h == 1) break;
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        next.assign(std::size_t(nw) * std::size_t(nh), 0);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                auto at = [&](int px, int py) { return unsigned(level[std::size_t(py) * std::size_t(w) + std::size_t(px)]); };
                next[std::size_t(y) * std::size_t(nw) + std::size_t(x)] =
                    std::uint8_t((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
            }
        level.swap(next);
        w = nw, h = nh;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture_;
}

}  // namespace cb
