#include "content/GameScenes.h"

#include "content/gameplay/GameplayScene.h"
#include "content/gameplay/LevelRoutes.h"
#include "content/menu/MenuScene.h"
#include "content/splash/SplashScene.h"
#include "platform/core/World.h"

namespace cb {

// The scenes are built as their screens and levels land; an index without a scene is
// refused by the runner and the program with a clear message.
void registerGameScenes(World& world) {
    world.registerScene(0, "Splash", buildSplashScene);
    world.registerScene(1, "Menu", buildMenuScene);
    world.registerScene(2, "Gameplay", buildGameplayScene);
    installLevelRoutes();
}

}  // namespace cb
