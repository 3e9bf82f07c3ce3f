/*
 * Ties each scene's build index and name to the function that builds it, and installs the level
 * routes in the same step.
 */
#include "content/GameScenes.h"

#include "content/gameplay/GameplayScene.h"
#include "content/gameplay/LevelRoutes.h"
#include "content/menu/MenuScene.h"
#include "content/splash/SplashScene.h"
#include "platform/core/World.h"

namespace cb {

void registerGameScenes(World& world) {
    world.registerScene(0, "Splash", buildSplashScene);
    world.registerScene(1, "Menu", buildMenuScene);
    world.registerScene(2, "Gameplay", buildGameplayScene);
    installLevelRoutes();
}

}  // namespace cb
