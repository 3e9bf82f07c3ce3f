#pragma once
#include <filesystem>

namespace cb {

/// Where the game keeps the player's files, following the XDG base directories, in a folder
/// named after the program (AppIdentity::folder, FOLDER below).
/// Each call creates the directory if it is missing; a directory that cannot be created is
/// still returned, and whoever opens a file there finds out and falls back.
class Paths {
public:
    /// `$XDG_DATA_HOME/FOLDER`, or `~/.local/share/FOLDER`: progress and settings.
    static std::filesystem::path dataDir();
    /// `$XDG_STATE_HOME/FOLDER`, or `~/.local/state/FOLDER`: logs and other state.
    static std::filesystem::path stateDir();
    /// `$XDG_CONFIG_HOME/FOLDER`, or `~/.config/FOLDER`: the settings.
    static std::filesystem::path configDir();
    /// The preference store's progress file inside dataDir().
    static std::filesystem::path preferencesFile();
    /// The preference store's settings file inside configDir().
    static std::filesystem::path settingsFile();
    /// Where the settings go when the progress is kept in `progressFile` by choice (--prefs):
    /// beside it, "NAME.settings.EXT".
    static std::filesystem::path settingsFileBeside(const std::filesystem::path& progressFile);
};

}  // namespace cb
