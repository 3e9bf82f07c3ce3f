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

/// The passenger waiting at a stop: a person with an Animator and a WalkToTarget, whose
/// target the scene sets to the bus's "Door Volume".
GameObject& buildWaitingPassenger(World& world, std::uint32_t seed, GameObject* parent = nullptr);

/// `count` people standing along the aisle, facing the windows in turn, for a bus's
/// "Passengers" point; the group is one object named "Passenger Group".
GameObject& buildPassengerGroup(World& world, std::uint32_t seed, int count, GameObject* parent = nullptr);

}  // namespace cb::models
