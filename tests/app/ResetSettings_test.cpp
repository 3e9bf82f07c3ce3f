/*
 * Checks how the player's data is split between a progress file and a settings file, and how
 * resetting clears the second while leaving the first alone. Stores are opened as the game opens
 * them, closed, then opened again to see what really reached the disk. Each store has to be closed
 * before a reset, which refuses a file still in use.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/ResetSettings.h"
#include "common/PrefKeys.h"
#include "platform/core/SqlitePreferenceStore.h"

namespace fs = std::filesystem;
using cb::Game;
using cb::SqlitePreferenceStore;
namespace keys = cb::keys;

namespace {

class PlayerFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "citybus-reset-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        progress = dir / "p.db";
        // The game's own rule derives the settings path from the progress path, so the tests
        // follow it if it changes.
        settings = Game::settingsFile(progress.string());
    }
    void TearDown() override { fs::remove_all(dir); }
    static void quiet(const std::string&) {}
    fs::path dir, progress, settings;
};

}  // namespace

TEST_F(PlayerFiles, SettingsOfASingleOlderFileMoveToTheirOwnFileOnce) {
    {
        // The braces close this store before the game's opening code takes over the same file.
        SqlitePreferenceStore old(progress, quiet);
        old.setFloat(keys::volume, 0.4f);
        old.setInt(keys::SteeringModeToPlay, 0);
        old.setInt(keys::TotalCash, 900);
    }
    {
        auto store = Game::openStore(progress, settings, quiet);
        EXPECT_FLOAT_EQ(store->getFloat(keys::volume), 0.4f);
        // The type is checked because the stored value is 0, which a missing key would give as
        // well.
        EXPECT_EQ(store->typeOf(keys::SteeringModeToPlay), cb::PreferenceStore::Type::Int);
        EXPECT_EQ(store->getInt(keys::TotalCash), 900);
        store->setFloat(keys::volume, 0.7f);
    }
    SqlitePreferenceStore own(settings, quiet);
    // The settings file is opened on its own here, so 0.7 shows that the later write went to it
    // and not to the old file.
    EXPECT_FLOAT_EQ(own.getFloat(keys::volume), 0.7f);
    EXPECT_EQ(own.typeOf(keys::TotalCash), cb::PreferenceStore::Type::Missing);
}

TEST_F(PlayerFiles, ResetClearsSettingsOnlyWhenTheAnswerIsYes) {
    struct Case {
        const char* answer;
        int code;
    };
    // Case and surrounding blanks, a carriage return included, do not matter, but the word must be
    // exactly "y" or "yes". Input that ends without an answer counts as no.
    for (const Case& c : {Case{"y\n", 0}, Case{"YES\n", 0}, Case{"  yes \r\n", 0}, Case{"n\n", 1}, Case{"", 1},
                          Case{"yess\n", 1}, Case{"\n", 1}}) {
        {
            auto store = Game::openStore(progress, settings, quiet);
            store->setFloat(keys::volume, 0.3f);
            store->setInt(keys::start, 1);
            store->setInt(keys::TotalCash, 1234);
        }
        std::istringstream in(c.answer);
        std::ostringstream out;
        EXPECT_EQ(cb::resetSettings(settings, in, out), c.code) << "answer '" << c.answer << "'";
        auto store = Game::openStore(progress, settings, quiet);
        EXPECT_EQ(store->getInt(keys::TotalCash), 1234) << "answer '" << c.answer << "'";
        // A cleared key reads as 0, so 0.0 after a yes means that the volume is gone.
        EXPECT_FLOAT_EQ(store->getFloat(keys::volume), c.code == 0 ? 0.0f : 0.3f) << "answer '" << c.answer << "'";
        // With "start" gone the menu writes its first-start defaults (volume 1) again.
        EXPECT_EQ(store->getInt(keys::start), c.code == 0 ? 0 : 1);
    }
}

TEST_F(PlayerFiles, ResetRefusesWhileTheGameHoldsTheFile) {
    auto running = Game::openStore(progress, settings, quiet);
    running->setFloat(keys::volume, 0.3f);
    std::istringstream in("y\n");
    std::ostringstream out;
    EXPECT_EQ(cb::resetSettings(settings, in, out), 1);
    EXPECT_NE(out.str().find("Nothing changed"), std::string::npos) << out.str();
    // The running store is released first, so the file can be opened again to show that the
    // refused reset left its value alone.
    running.reset();
    SqlitePreferenceStore after(settings, quiet);
    EXPECT_FLOAT_EQ(after.getFloat(keys::volume), 0.3f);
}
