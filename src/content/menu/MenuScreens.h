#pragma once
#include "content/menu/MenuUi.h"

namespace cb {
class BusSelection;
}

namespace cb::menu {

// Each builds one module of the menu scene under the canvas, fills its screen component and
// binds its buttons; the module is returned active or not as the scene places it.

/// Module 0: the home screen with its side panels and the first-start avatar panel.
GameObject& buildMainMenuScreen(MenuContext& c);
/// Module 1: the garage, with the showroom's buses (built elsewhere in the scene) in `buses`.
GameObject& buildGarageScreen(MenuContext& c, const std::vector<Ref<GameObject>>& buses,
                              const std::vector<Ref<GameObject>>& resetPoses);
/// Module 2: the four modes, the Night lock and its buy panel, cross-promotion.
GameObject& buildModeScreen(MenuContext& c);
/// Module 3: the ten levels of each mode; a level leads on to `garage`.
GameObject& buildLevelScreen(MenuContext& c, BusSelection& garage);

/// Main menu fields that point at other modules, filled once every module exists.
void linkMainMenu(GameObject& mainMenu, GameObject& levelSelection);

}  // namespace cb::menu
