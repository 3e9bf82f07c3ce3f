#pragma once
#include <memory>

#include "app/Game.h"

namespace cb::test {

/// The game as the program sets it up, with its store in memory and no log output.
inline std::unique_ptr<Game> quietGame() {
    Game::Options o;
    o.memoryPrefs = true;
    o.logToConsole = false;
    o.logToFile = false;
    return std::make_unique<Game>(o);
}

}  // namespace cb::test
