/*
 * Describes a collision shape as a plain value: `kind` names the shape, and each static factory
 * fills in the fields that go with it, leaving the others at their defaults. Nothing is validated
 * here, so sizes and indices are kept exactly as the caller gave them.
 */
#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/Pose.h"

namespace cb {

/// What a body collides with. Capsules stand along local Y; `height` is end to end,
/// caps included. Meshes are for static bodies only.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, CompoundBoxes, Mesh };

    struct ChildBox {
        glm::vec3 halfExtents{0.5f};
        Pose local;
    };

    Kind kind = Kind::Box;
    // Measured from the centre, so the default 0.5 makes a box 1 metre on each side.
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    // With the default radius, 2.0 - 2 × 0.5 leaves 1.0 of straight side between the caps.
    float height = 2.0f;
    std::vector<ChildBox> children;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    static ShapeDesc box(glm::vec3 halfExtents) {
        ShapeDesc s;
        s.kind = Kind::Box;
        s.halfExtents = halfExtents;
        return s;
    }
    static ShapeDesc sphere(float radius) {
        ShapeDesc s;
        s.kind = Kind::Sphere;
        s.radius = radius;
        return s;
    }
    static ShapeDesc capsule(float radius, float height) {
        ShapeDesc s;
        s.kind = Kind::Capsule;
        s.radius = radius;
        s.height = height;
        return s;
    }
    // Taken by value and moved in, so a caller that passes a temporary or std::move avoids copying
    // the boxes.
    static ShapeDesc compound(std::vector<ChildBox> boxes) {
        ShapeDesc s;
        s.kind = Kind::CompoundBoxes;
        s.children = std::move(boxes);
        return s;
    }
    static ShapeDesc mesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
        ShapeDesc s;
        s.kind = Kind::Mesh;
        s.vertices = std::move(vertices);
        s.indices = std::move(indices);
        return s;
    }
};

}  // namespace cb
