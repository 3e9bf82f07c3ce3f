#pragma once
#include <cstdint>

namespace cb {
class GameObject;
class World;
}  // namespace cb

namespace cb::models {

/// Builds a person under `parent`: "Body", "Leg L", "Leg R", "Arm L", "Arm R" (limbs pivot at
/// hip and shoulder) and a WalkCycle on the root that swings them as the person moves.
GameObject& buildPerson(World& world, std::uint32_t seed, GameObject* parent = nullptr);

}  // namespace cb::models
