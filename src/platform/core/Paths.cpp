/*
 * Works out the player's directories from the environment and places the store files in them. An
 * absolute XDG variable wins; otherwise the base is a fixed folder under the home directory, which
 * itself comes from HOME, then the password database, then the current directory.
 */
#include "platform/core/Paths.h"

#include "platform/core/AppIdentity.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace cb {

namespace {

std::filesystem::path homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a service or a bare test runner): ask the password database.
    std::vector<char> buf(16384);
    // The strings in `pw` point into `buf`, so the path returned below must copy pw_dir before the
    // buffer goes.
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    return ".";
}

std::filesystem::path userDir(const char* xdgVar, const char* underHome) {
    std::filesystem::path base;
    // Relative values are invalid by the XDG rules and must be ignored.
    if (const char* v = std::getenv(xdgVar); v && *v == '/')
        base = v;
    else
        base = homeDir() / underHome;
    std::filesystem::path dir = base / appIdentity().folder;
    std::error_code ec;
    // The error_code overload keeps a failure from throwing; the path is returned either way.
    std::filesystem::create_directories(dir, ec);
    return dir;
}

}  // namespace

std::filesystem::path Paths::dataDir() {
    return userDir("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path Paths::stateDir() {
    return userDir("XDG_STATE_HOME", ".local/state");
}

std::filesystem::path Paths::configDir() {
    return userDir("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path Paths::preferencesFile() {
    return dataDir() / "prefs.db";
}

std::filesystem::path Paths::settingsFile() {
    return configDir() / "settings.db";
}

std::filesystem::path Paths::settingsFileBeside(const std::filesystem::path& progressFile) {
    // "/tmp/run.db" gives "/tmp/run.settings.db", and "/tmp/run" without an extension gives
    // "/tmp/run.settings". Nothing is created here.
    return progressFile.parent_path() /
           (progressFile.stem().string() + ".settings" + progressFile.extension().string());
}

}  // namespace cb
