#pragma once

namespace cb {

class World;
class Scene;

/// Builds the menu scene: the module switcher with its four screens (main menu, garage, mode
/// and level selection), the garage's showroom with the four buses on a turntable and its
/// camera, the menu music, the loading screen towards the gameplay scene and the panels
/// shared by the screens.
void buildMenuScene(World& world, Scene& scene);

}  // namespace cb
