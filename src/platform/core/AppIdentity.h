#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace cb {

/// What the platform calls the program wherever it has to name it. The program sets it at the
/// top of main, before anything reads it; one that does not is a neutral "game".
struct AppIdentity {
    /// Its folder under the user's data, state and config folders; the start of temporary names.
    std::string folder = "game";
    /// The window's title.
    std::string title = "Game";
    /// The prefix of the environment variables it reads ("GAME_" reads GAME_ADS).
    std::string envPrefix = "GAME_";
    /// The domain of its own pages and contact address, for links nobody has configured.
    std::string site = "game.example";
    /// What the stand-in ad networks show, in turn.
    std::vector<std::string> adCreatives{"Game"};
};

/// The process's identity; the program assigns it once.
AppIdentity& appIdentity();
/// The environment variable `name` under the identity's prefix.
std::string appVariable(std::string_view name);

}  // namespace cb
