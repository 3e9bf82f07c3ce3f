/*
 * Checks how a user folder such as PICTURES is looked up: first in its environment variable, then
 * in a user-dirs.dirs file in the config folder, with no value when neither names it. One test
 * feeds text straight to the parser with a made-up home. The other changes the process environment
 * and restores it at the end, so it must not run in parallel with code that reads those variables.
 */
#include "platform/os/UserDirs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using cb::UserDirs;

TEST(UserDirs, ParsesTheFileAsXdgUserDirsWritesIt) {
    const std::string text =
        "# This file is written by xdg-user-dirs-update\n"
        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
        "XDG_MUSIC_DIR=\"/srv/music\"\n"
        "XDG_VIDEOS_DIR=\"$HOME/\"\n"
        "XDG_TEMPLATES_DIR=\"$HOME/My \\\"Templates\\\"\"\n"
        "XDG_DOCUMENTS_DIR=relative/unquoted\n"
        "  XDG_PUBLICSHARE_DIR=\"$HOME/Public\"\n"
        "XDG_DOWNLOAD_DIR=\"$HOMEWARD/x\"\n";
    const fs::path home = "/home/ada";
    struct Case {
        const char* name;
        std::optional<fs::path> want;
    };
    const Case cases[] = {
        {"PICTURES", home / "Bilder"},        // translated names are the point of the file
        {"MUSIC", fs::path("/srv/music")},    // absolute paths stay as written
        {"VIDEOS", std::nullopt},             // the home folder itself: no such folder
        {"TEMPLATES", home / "My \"Templates\""},
        {"DOCUMENTS", std::nullopt},          // not a form the file uses
        {"PUBLICSHARE", home / "Public"},
        {"DOWNLOAD", std::nullopt},           // $HOMEWARD is not $HOME
        {"ABSENT", std::nullopt},
    };
    // One text serves all the cases, so each name also has to be picked out from among the other
    // lines.
    for (const Case& c : cases) EXPECT_EQ(UserDirs::parse(text, c.name, home), c.want) << c.name;
    // A later line wins, as when the shell reads the file.
    EXPECT_EQ(UserDirs::parse("XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "PICTURES", home),
              home / "B");
}

TEST(UserDirs, TheVariableWinsThenTheFileUnderTheConfigFolder) {
    const fs::path dir = fs::temp_directory_path() / ("cb-userdirs-" + std::to_string(::getpid()));
    fs::create_directories(dir / "config");
    std::ofstream(dir / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    // A later setenv may invalidate the pointers from getenv, so their text is copied into keep at
    // once. After that, saved only tells an unset variable from an empty one, a difference the
    // copies lose.
    const char* saved[] = {getenv("HOME"), getenv("XDG_CONFIG_HOME"), getenv("XDG_PICTURES_DIR")};
    const std::string keep[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
    // HOME is the temporary folder here, so $HOME/Fotos has to come out below it.
    EXPECT_EQ(UserDirs::find("PICTURES"), dir / "Fotos");
    setenv("XDG_PICTURES_DIR", "/elsewhere/pics", 1);
    EXPECT_EQ(UserDirs::find("PICTURES"), fs::path("/elsewhere/pics"));
    unsetenv("XDG_PICTURES_DIR");
    fs::remove(dir / "config" / "user-dirs.dirs");
    EXPECT_EQ(UserDirs::find("PICTURES"), std::nullopt);
    const char* names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"};
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) setenv(names[i], keep[i].c_str(), 1);
        else unsetenv(names[i]);
    }
    fs::remove_all(dir);
}
