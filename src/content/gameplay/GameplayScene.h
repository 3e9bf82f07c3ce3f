#pragma once

namespace cb {

class World;
class Scene;

/// Builds the gameplay scene: the city, the forty levels' objects, the four buses with their
/// cameras, lights and exhausts, the per-mode dressing and skies, the follow camera, the sun,
/// the music, the in-level interface and the components that run a level.
void buildGameplayScene(World& world, Scene& scene);

}  // namespace cb
