#pragma once
#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "content/city/MeshBuilder.h"

namespace cb::models {

using city::Rgb;

/// The city's face builder plus the shapes vehicles and people need: free hexahedra (tapered
/// cabins, bevelled noses), prisms (wheels, pipes, limbs). Faces face away from the shape's
/// own centre, so any convex corner list comes out with outward normals.
class ShapeBuilder {
public:
    explicit ShapeBuilder(MeshData& out) : out_(&out), faces_(out) {}

    city::MeshBuilder& faces() { return faces_; }
    MeshData& mesh() { return *out_; }

    /// Corners 0-3 are the bottom ring (-x-z, +x-z, +x+z, -x+z), 4-7 the top ring above them.
    /// Face bits: 1 top, 2 bottom, 4 +x, 8 -x, 16 +z, 32 -z.
    static constexpr unsigned kAllFaces = 63, kNoBottom = 61;
    void hexa(const std::array<glm::vec3, 8>& c, Rgb colour, unsigned faceMask = kNoBottom,
              std::uint8_t emissive = 0);
    /// Axis-aligned box from its two extreme corners.
    void block(glm::vec3 lo, glm::vec3 hi, Rgb colour, unsigned faceMask = kNoBottom, std::uint8_t emissive = 0);
    /// A box whose top is inset by `inset` on x and z: a cheap bevel or a tapered cabin.
    void tapered(glm::vec3 lo, glm::vec3 hi, glm::vec2 topInset, Rgb colour, unsigned faceMask = kNoBottom);

    /// Closed prism of `sides` around an axis through `centre` (unit `axis`), with flat caps.
    void prism(glm::vec3 centre, glm::vec3 axis, float radius, float halfLength, int sides, Rgb side, Rgb cap,
               float capRadiusScale = 1.0f);
    /// Flat polygon facing `normal`.
    void disc(glm::vec3 centre, glm::vec3 normal, float radius, int sides, Rgb colour, std::uint8_t emissive = 0);
    /// A road wheel, axle along x: tyre with a rim and hub on both faces.
    void wheel(glm::vec3 centre, float radius, float halfWidth, Rgb tyre, Rgb rim, int sides = 10);

    /// Quad facing `facing`, a flat panel for lamps, signs and trims.
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Rgb colour, glm::vec3 facing,
              std::uint8_t emissive = 0) {
        faces_.quad(a, b, c, d, colour, facing, emissive);
    }
    /// Rectangle in a plane of constant x (facing ±x), spanning z0..z1 and y0..y1.
    void panelX(float x, float z0, float z1, float y0, float y1, Rgb colour, float facing,
                std::uint8_t emissive = 0);
    /// Rectangle in a plane of constant z (facing ±z), spanning x0..x1 and y0..y1.
    void panelZ(float z, float x0, float x1, float y0, float y1, Rgb colour, float facing,
                std::uint8_t emissive = 0);

    /// Sets the alpha of every vertex added since `firstVertex` (glass keeps its see-through).
    void setAlphaFrom(std::size_t firstVertex, std::uint8_t alpha);

private:
    MeshData* out_;
    city::MeshBuilder faces_;
};

/// A colour scaled towards black (`f` < 1) or white (`f` > 1), for shaded trims.
Rgb shade(Rgb c, float f);

}  // namespace cb::models
