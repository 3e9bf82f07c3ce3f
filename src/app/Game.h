#pragma once
#include <filesystem>
#include <functional>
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
        std::string prefsPath;     // progress; settings beside it. Empty: the XDG folders
        bool memoryPrefs = false;  // tests: nothing touches the disk
        std::uint32_t seed = 1;
        bool logToConsole = true;
        bool logToStderr = false;
        bool logToFile = true;
        /// The console's least level: warnings in a window, where the log file has the rest.
        Log::Level consoleLevel = Log::Level::Info;
    };
    explicit Game(const Options& options);
    ~Game();
    World& world() { return *world_; }

    /// The files the store keeps progress and settings in, for a --prefs path (or none).
    static std::filesystem::path progressFile(const std::string& prefsPath);
    static std::filesystem::path settingsFile(const std::string& prefsPath);
    /// The player's store over the two files (folders made as needed). Settings that an
    /// older, single file still holds are copied into a settings file that did not exist yet.
    static std::unique_ptr<PreferenceStore> openStore(const std::filesystem::path& progressAt,
                                                      const std::filesystem::path& settingsAt,
                                                      const std::function<void(const std::string&)>& log);

private:
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<World> world_;
};

}  // namespace cb
