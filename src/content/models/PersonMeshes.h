#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace cb::models {

/// A low-poly person in parts so a walk can swing the limbs: each limb is drawn from its
/// joint (hip or shoulder) hanging down. Forward -z, feet on y = 0. Clothes, skin, hair and
/// height vary with the seed.
struct PersonMeshes {
    std::shared_ptr<const MeshData> body, leftLeg, rightLeg, leftArm, rightArm;
    glm::vec3 leftHip{0.0f}, rightHip{0.0f}, leftShoulder{0.0f}, rightShoulder{0.0f};
    float height = 1.75f;

    /// Looks repeat every kLooks seeds: walkers are made for as long as the game runs, each
    /// with a new seed, and every look's meshes stay cached.
    static constexpr std::uint32_t kLooks = 64;
    static const PersonMeshes& forSeed(std::uint32_t seed);
    /// Builds afresh, without the cache (tools and benchmarks).
    static std::unique_ptr<PersonMeshes> build(std::uint32_t seed);
    std::size_t triangleCount() const;
};

}  // namespace cb::models
