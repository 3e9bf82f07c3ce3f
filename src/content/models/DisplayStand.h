#pragma once

namespace cb {
class GameObject;
class World;
}  // namespace cb

namespace cb::models {

/// The garage's display stand: a low round platform that turns slowly (a Turntable). Stand a
/// bus on it as a child of the returned object at `displayStandTop` height.
GameObject& buildDisplayStand(World& world, GameObject* parent = nullptr);
constexpr float displayStandTop = 0.2f;

}  // namespace cb::models
