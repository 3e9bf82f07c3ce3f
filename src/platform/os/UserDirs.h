#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace cb {

/// The user's named folders (pictures, music...) as the desktop's user-dirs.dirs file names
/// them, translated folder names included.
class UserDirs {
public:
    /// The folder for `name` ("PICTURES" for XDG_PICTURES_DIR): the environment variable when
    /// set, else the entry of `$XDG_CONFIG_HOME/user-dirs.dirs` (~/.config when unset). Null
    /// when neither names one, or the entry is the home folder itself (the file's way to say
    /// "none").
    static std::optional<std::filesystem::path> find(const std::string& name);
    /// The entry for XDG_<name>_DIR in a user-dirs.dirs text, with $HOME expanded to `home`.
    static std::optional<std::filesystem::path> parse(const std::string& text, const std::string& name,
                                                      const std::filesystem::path& home);
};

}  // namespace cb
