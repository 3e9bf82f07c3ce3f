#pragma once
#include <array>
#include <cstddef>
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace cb::models {

/// Traffic car kinds; `buildCar` takes them as its variant number.
enum class CarKind { Hatchback, Sedan, Taxi, Van, Suv, Pickup };
constexpr int kCarVariants = 6;
constexpr int kCarColours = 8;

/// One traffic car's meshes in its own space (forward -z, origin on the ground under its
/// centre): body with windows, lamps and bumpers; one wheel drawn on its axle (x).
struct CarMeshes {
    std::shared_ptr<const MeshData> body, wheel;
    std::array<glm::vec3, 4> wheelCentres{};  // front left, front right, rear left, rear right
    float length = 4.2f, width = 1.8f, height = 1.45f;

    /// Variant and colour wrap round (any int is accepted); the taxi keeps its yellow.
    static const CarMeshes& forCar(int variant, int colour);
    /// Builds afresh, without the cache (tools and benchmarks).
    static std::unique_ptr<CarMeshes> build(int variant, int colour);
    std::size_t triangleCount() const;
};

}  // namespace cb::models
