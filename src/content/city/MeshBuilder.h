#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace cb::city {

struct Rgb {
    std::uint8_t r = 255, g = 255, b = 255;
};

/// Appends flat-shaded, vertex-coloured primitives to a mesh. Every face gets its own
/// vertices so lighting stays faceted. Faces are wound counter-clockwise seen from the side
/// `facing` points to.
class MeshBuilder {
public:
    explicit MeshBuilder(MeshData& out) : out_(&out) {}

    void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, Rgb colour, glm::vec3 facing,
                  std::uint8_t emissive = 0);
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Rgb colour, glm::vec3 facing,
              std::uint8_t emissive = 0);
    /// Box rotated by `yawDegrees` about +y (the same rotation as the colliders use).
    void box(glm::vec3 centre, glm::vec3 half, float yawDegrees, Rgb colour, std::uint8_t emissive = 0,
             bool withBottom = false);
    /// Gable roof over a footprint: ridge along the local x axis.
    void gableRoof(glm::vec3 baseCentre, glm::vec2 half, float height, float yawDegrees, Rgb roof, Rgb gable);
    /// Four-sided pyramid, e.g. a spire or a hip roof.
    void pyramid(glm::vec3 baseCentre, glm::vec2 half, float height, float yawDegrees, Rgb colour);
    /// Low-poly round shape (stretched octahedron), for tree canopies and lamp globes.
    void blob(glm::vec3 centre, glm::vec3 radii, Rgb colour, std::uint8_t emissive = 0);
    /// Upward-facing flat polygon, fanned from its first point (convex or star-shaped from it).
    void fan(const std::vector<glm::vec3>& points, Rgb colour, std::uint8_t emissive = 0);
    /// Upward strip between two polylines of equal length.
    void strip(const std::vector<glm::vec3>& left, const std::vector<glm::vec3>& right, Rgb colour,
               std::uint8_t emissive = 0);

private:
    MeshData* out_;
};

/// Rotation of a local xz offset by a yaw in degrees about +y.
glm::vec2 rotateYaw(glm::vec2 local, float yawDegrees);
glm::vec3 rotateYaw(glm::vec3 local, float yawDegrees);

}  // namespace cb::city
