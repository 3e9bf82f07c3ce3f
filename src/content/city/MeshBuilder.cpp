/*
 * Turns simple shapes into triangles appended to a mesh's vertex and index lists. Each shape ends
 * in triangle or quad, which work out one flat normal, flip the corners if that normal opposes the
 * caller's facing hint, and index from the current vertex count. Callers can thus list corners in
 * either winding as long as the hint points outward. Shapes with a yaw build their corners locally
 * and turn them with rotateYaw before adding the centre.
 */
#include "content/city/MeshBuilder.h"

#include <cmath>

namespace cb::city {

// Pairs with headingYaw: for a unit heading d, turning local +z by headingYaw(d) gives d back. At
// 90 degrees (0, 1) becomes (1, 0).
glm::vec2 rotateYaw(glm::vec2 local, float yawDegrees) {
    // Same sense as a rotation matrix about +y: +z turns toward +x for a positive yaw.
    const float a = glm::radians(yawDegrees);
    const float c = std::cos(a), s = std::sin(a);
    return {c * local.x + s * local.y, -s * local.x + c * local.y};
}

glm::vec3 rotateYaw(glm::vec3 local, float yawDegrees) {
    const glm::vec2 r = rotateYaw(glm::vec2(local.x, local.z), yawDegrees);
    return {r.x, local.y, r.y};
}

namespace {
Vertex makeVertex(glm::vec3 p, glm::vec3 n, Rgb c, std::uint8_t emissive) {
    Vertex v;
    v.position = p;
    v.normal = n;
    v.r = c.r;
    v.g = c.g;
    v.b = c.b;
    v.a = 255;
    v.emissive = emissive;
    return v;
}
}  // namespace

void MeshBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, Rgb colour, glm::vec3 facing,
                           std::uint8_t emissive) {
    // The length of this cross product is twice the area, so a sliver is dropped before the
    // division could yield a useless normal.
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-9f) return;
    n /= len;
    if (glm::dot(n, facing) < 0.0f) {
        // Swapping two corners reverses the winding, and the normal must flip with it. Only the
        // sign against facing counts, so the hint need not be unit length.
        std::swap(b, c);
        n = -n;
    }
    // Read before the pushes: a mesh already holding 20 vertices gets indices 20, 21 and 22.
    const auto base = static_cast<std::uint32_t>(out_->vertices.size());
    out_->vertices.push_back(makeVertex(a, n, colour, emissive));
    out_->vertices.push_back(makeVertex(b, n, colour, emissive));
    out_->vertices.push_back(makeVertex(c, n, colour, emissive));
    out_->indices.insert(out_->indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Rgb colour, glm::vec3 facing,
                       std::uint8_t emissive) {
    glm::vec3 n = glm::cross(b - a, c - a);
    // If a, b and c lie on one line, the half a, c, d supplies the normal; the quad is dropped
    // only when both halves are flat.
    if (glm::length(n) < 1e-9f) n = glm::cross(c - a, d - a);
    const float len = glm::length(n);
    if (len < 1e-9f) return;
    n /= len;
    if (glm::dot(n, facing) < 0.0f) {
        // Exchanging b and d walks the outline backwards yet keeps the a to c diagonal the indices
        // split along. Corners must go round the outline, not across it.
        std::swap(b, d);
        n = -n;
    }
    const auto base = static_cast<std::uint32_t>(out_->vertices.size());
    for (const glm::vec3& p : {a, b, c, d}) out_->vertices.push_back(makeVertex(p, n, colour, emissive));
    out_->indices.insert(out_->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::box(glm::vec3 centre, glm::vec3 half, float yawDegrees, Rgb colour, std::uint8_t emissive,
                      bool withBottom) {
    auto corner = [&](float sx, float sy, float sz) {
        return centre + rotateYaw(glm::vec3(sx * half.x, sy * half.y, sz * half.z), yawDegrees);
    };
    const glm::vec3 px = rotateYaw(glm::vec3(1, 0, 0), yawDegrees);
    const glm::vec3 pz = rotateYaw(glm::vec3(0, 0, 1), yawDegrees);
    const glm::vec3 up(0, 1, 0);
    // Faces shaded slightly apart so boxes read as solid even under flat ambient light.
    quad(corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1), colour, up, emissive);
    quad(corner(1, -1, -1), corner(1, -1, 1), corner(1, 1, 1), corner(1, 1, -1), colour, px, emissive);
    quad(corner(-1, -1, -1), corner(-1, 1, -1), corner(-1, 1, 1), corner(-1, -1, 1), colour, -px, emissive);
    quad(corner(-1, -1, 1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, -1, 1), colour, pz, emissive);
    quad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1), colour, -pz, emissive);
    if (withBottom)
        quad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1), colour, -up, emissive);
}

void MeshBuilder::gableRoof(glm::vec3 base, glm::vec2 half, float height, float yaw, Rgb roof, Rgb gable) {
    auto p = [&](float x, float y, float z) { return base + rotateYaw(glm::vec3(x, y, z), yaw); };
    const float hx = half.x, hz = half.y;
    const glm::vec3 pz = rotateYaw(glm::vec3(0, 0, 1), yaw);
    const glm::vec3 px = rotateYaw(glm::vec3(1, 0, 0), yaw);
    const glm::vec3 up(0, 1, 0);
    // Slopes lean outward and up, so the hint sums both directions. The eaves sit at z = hz and
    // -hz, the ridge at z = 0, and the underside stays open.
    quad(p(-hx, 0, hz), p(hx, 0, hz), p(hx, height, 0), p(-hx, height, 0), roof, pz + up);
    quad(p(-hx, 0, -hz), p(-hx, height, 0), p(hx, height, 0), p(hx, 0, -hz), roof, -pz + up);
    triangle(p(hx, 0, -hz), p(hx, height, 0), p(hx, 0, hz), gable, px);
    triangle(p(-hx, 0, -hz), p(-hx, 0, hz), p(-hx, height, 0), gable, -px);
}

void MeshBuilder::pyramid(glm::vec3 base, glm::vec2 half, float height, float yaw, Rgb colour) {
    const glm::vec3 apex = base + glm::vec3(0, height, 0);
    const glm::vec3 c[4] = {base + rotateYaw(glm::vec3(-half.x, 0, -half.y), yaw),
                            base + rotateYaw(glm::vec3(half.x, 0, -half.y), yaw),
                            base + rotateYaw(glm::vec3(half.x, 0, half.y), yaw),
                            base + rotateYaw(glm::vec3(-half.x, 0, half.y), yaw)};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 a = c[i], b = c[(i + 1) % 4];
        const glm::vec3 out = (a + b) * 0.5f - base + glm::vec3(0, 0.1f, 0);
        triangle(a, b, apex, colour, out);
    }
}

void MeshBuilder::blob(glm::vec3 centre, glm::vec3 r, Rgb colour, std::uint8_t emissive) {
    // Six-sided ring with a top and bottom apex: 12 faces, reads as round at a distance.
    glm::vec3 ring[6];
    for (int i = 0; i < 6; ++i) {
        const float a = glm::radians(60.0f * static_cast<float>(i) + 15.0f);
        ring[i] = centre + glm::vec3(std::cos(a) * r.x, 0.0f, std::sin(a) * r.z);
    }
    // The lower apex is shallower than the upper: with r.y = 2 the shape reaches 2 above the
    // centre but 1.2 below.
    const glm::vec3 top = centre + glm::vec3(0, r.y, 0), bottom = centre - glm::vec3(0, r.y * 0.6f, 0);
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 a = ring[i], b = ring[(i + 1) % 6];
        const glm::vec3 out = (a + b) * 0.5f - centre;
        triangle(a, b, top, colour, out + glm::vec3(0, r.y * 0.5f, 0), emissive);
        // Undersides a shade darker: canopies look lit from above.
        const Rgb under{static_cast<std::uint8_t>(colour.r * 0.8f), static_cast<std::uint8_t>(colour.g * 0.8f),
                        static_cast<std::uint8_t>(colour.b * 0.8f)};
        triangle(a, b, bottom, under, out - glm::vec3(0, r.y * 0.5f, 0), emissive);
    }
}

// n points give n - 2 triangles, so five give three. Comparing i + 1 with the size lets short or
// empty lists add nothing, where size() - 1 would wrap on an empty one.
void MeshBuilder::fan(const std::vector<glm::vec3>& pts, Rgb colour, std::uint8_t emissive) {
    for (std::size_t i = 1; i + 1 < pts.size(); ++i)
        triangle(pts[0], pts[i], pts[i + 1], colour, glm::vec3(0, 1, 0), emissive);
}

void MeshBuilder::strip(const std::vector<glm::vec3>& left, const std::vector<glm::vec3>& right, Rgb colour,
                        std::uint8_t emissive) {
    // Joins equal indices on both sides and stops at the shorter list, so surplus points on one
    // side are ignored.
    for (std::size_t i = 0; i + 1 < left.size() && i + 1 < right.size(); ++i)
        quad(left[i], left[i + 1], right[i + 1], right[i], colour, glm::vec3(0, 1, 0), emissive);
}

}  // namespace cb::city
