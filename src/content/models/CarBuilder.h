#pragma once

namespace cb {
class GameObject;
class World;
}  // namespace cb

namespace cb::models {

/// Builds a traffic car (variant 0-5: hatchback, sedan, taxi, van, SUV, pickup; colour 0-7,
/// both wrap round) under `parent`: "Body" and "Wheel FL"/"FR"/"RL"/"RR".
GameObject& buildCar(World& world, int variant, int colour, GameObject* parent = nullptr);

}  // namespace cb::models
