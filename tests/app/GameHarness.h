#pragma once
// The whole game in a test, as the player has it: its scenes, modules and store, driven
// frame by frame and addressed by the paths the scenarios use.
#include <memory>
#include <stdexcept>
#include <string>

#include "app/Game.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace cb::test {

inline constexpr float kGameFrame = 1.0f / 60.0f;

/// The game with its log kept quiet: in memory, or on the store file given.
inline std::unique_ptr<Game> quietGame(const std::string& prefsPath = "") {
    Game::Options o;
    o.memoryPrefs = prefsPath.empty();
    o.prefsPath = prefsPath;
    o.logToConsole = false;
    o.logToFile = false;
    auto game = std::make_unique<Game>(o);
    game->world().module<UiSystem>()->setViewport(1280, 720);
    return game;
}

inline void runFor(World& world, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kGameFrame + 0.5); ++i) world.frame(kGameFrame);
}

/// A full path, or a path from the first object of its first name, as the scenarios address them.
inline GameObject& objectAt(World& world, const std::string& path) {
    GameObject* o = world.findPath(path);
    const auto slash = path.find('/');
    world.forEachObject([&](GameObject& g) {
        if (o || g.name() != path.substr(0, slash)) return;
        o = slash == std::string::npos ? &g : g.findChild(path.substr(slash + 1));
    });
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

/// Clicks the button at the path and lets a frame pass.
inline void clickAt(World& world, const std::string& path) {
    auto* b = objectAt(world, path).getComponent<Button>();
    if (!b) throw std::runtime_error(path + " is not a button");
    b->click();
    world.frame(kGameFrame);
}

}  // namespace cb::test
