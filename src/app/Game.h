#pragma once
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"

namespace cb {

/// The program's engine set-up: the preference store, the world with its log sinks and
/// modules, and the game's scenes.
class Game {
public:
    struct Options {
        std::string prefsPath;     // empty: the user's data folder
        bool memoryPrefs = false;  // tests: nothing touches the disk
        std::uint32_t seed = 1;
        bool logToConsole = true;
        bool logToStderr = false;
        bool logToFile = true;
    };
    explicit Game(const Options& options);
    ~Game();
    World& world() { return *world_; }

private:
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<World> world_;
};

}  // namespace cb
