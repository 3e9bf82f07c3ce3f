/*
 * Checks where the program's folders and files are placed for given environment variables, and
 * that asking for a folder creates it. Each fixture test works in a temporary directory with a
 * made-up program identity, and EnvOverride objects point the variables there until the test's
 * scope ends. The last test is pure path arithmetic and touches no disk state.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/AppIdentity.h"
#include "platform/core/Paths.h"

namespace fs = std::filesystem;
using cb::AppIdentity;
using cb::appIdentity;
using cb::Paths;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name_(name) {
        // Copied into a string at once, because the pointer from getenv may not outlive the setenv
        // below.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvOverride() {
        // An empty optional means the variable did not exist, which differs from existing with an
        // empty value, so it is unset again.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// The folders are the program's own: named by its identity, here a game of the tests'.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The identity is shared by the whole process, so TearDown has to put it back for later
        // tests.
        saved = appIdentity();
        appIdentity().folder = "some-game";
        std::string tmpl = (fs::temp_directory_path() / "citybus-paths-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        appIdentity() = saved;
        fs::remove_all(dir);
    }
    fs::path dir;
    AppIdentity saved;
};

TEST_F(PathsTest, XdgVariablesWinAndFoldersAreCreated) {
    EnvOverride data("XDG_DATA_HOME", (dir / "data").c_str());
    EnvOverride state("XDG_STATE_HOME", (dir / "state").c_str());
    EnvOverride config("XDG_CONFIG_HOME", (dir / "config").c_str());
    EXPECT_EQ(Paths::settingsFile(), dir / "config" / "some-game" / "settings.db");
    EXPECT_TRUE(fs::is_directory(dir / "config" / "some-game"));
    EXPECT_EQ(Paths::dataDir(), dir / "data" / "some-game");
    EXPECT_EQ(Paths::stateDir(), dir / "state" / "some-game");
    EXPECT_TRUE(fs::is_directory(dir / "data" / "some-game"));
    EXPECT_TRUE(fs::is_directory(dir / "state" / "some-game"));
    EXPECT_EQ(Paths::preferencesFile().parent_path(), dir / "data" / "some-game");
}

TEST_F(PathsTest, UnsetOrRelativeXdgFallsBackUnderHome) {
    EnvOverride home("HOME", dir.c_str());
    EnvOverride data("XDG_DATA_HOME", "relative/data");
    EnvOverride state("XDG_STATE_HOME", nullptr);
    EnvOverride config("XDG_CONFIG_HOME", "");
    EXPECT_EQ(Paths::configDir(), dir / ".config" / "some-game");
    EXPECT_EQ(Paths::dataDir(), dir / ".local" / "share" / "some-game");
    EXPECT_EQ(Paths::stateDir(), dir / ".local" / "state" / "some-game");
    EXPECT_TRUE(fs::is_directory(dir / ".local" / "share" / "some-game"));
    // The relative value must be ignored, not resolved against the working directory and created
    // there.
    EXPECT_FALSE(fs::exists("relative"));
}

TEST(PathsBeside, SettingsOfAChosenProgressFileSitBesideIt) {
    EXPECT_EQ(Paths::settingsFileBeside("runs/a.db"), fs::path("runs/a.settings.db"));
    // Only the last extension moves behind the inserted part: level.scn.db becomes level.scn +
    // .settings + .db.
    EXPECT_EQ(Paths::settingsFileBeside("/x/level.scn.db"), fs::path("/x/level.scn.settings.db"));
    EXPECT_EQ(Paths::settingsFileBeside("store"), fs::path("store.settings"));
}

}  // namespace
