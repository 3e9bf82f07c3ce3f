/*
 * Runs the whole Game on a store file in a temporary folder and checks what the player is told
 * when progress cannot be saved, either because another copy is running or because the disk is
 * full. Frames are stepped by hand at 1/60 s, and the results are read from the notice history,
 * the text on screen and the log.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "app/Game.h"
#include "common/PrefKeys.h"
#include "platform/core/FaultyVfs.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace fs = std::filesystem;
using namespace cb;

namespace {

class GameStore : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in place, so it needs a writable string.
        std::string tmpl = (fs::temp_directory_path() / "citybus-game-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    Game::Options options() const {
        Game::Options o;
        o.prefsPath = (dir / "prefs.db").string();
        o.logToConsole = o.logToFile = false;
        return o;
    }
    static int count(const std::vector<std::string>& lines, const std::string& part) {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    // An empty result means nothing is on screen: the object is missing, or it or a parent is
    // inactive.
    static std::string shown(World& w, const char* path) {
        GameObject* o = w.findPath(path);
        if (!o || !o->activeInHierarchy()) return "";
        return o->getComponentInChildren<Text>(true)->text;
    }
    fs::path dir;
};

TEST_F(GameStore, ASecondRunningCopySaysOnScreenOnceThatItWillNotSave) {
    // The order matters: the first copy must already hold the store, and still be alive, when the
    // second one opens the same file.
    Game first(options());
    Game second(options());
    for (int i = 0; i < 3; ++i) second.world().frame(1.0f / 60);
    EXPECT_EQ(count(second.world().notices().history(), "already running"), 1);
    EXPECT_NE(shown(second.world(), "NoticeCanvas/Notice").find("will not be saved"), std::string::npos);
    EXPECT_TRUE(first.world().notices().history().empty());
    // Gone after its few seconds, and not shown again.
    for (int i = 0; i < 60 * 10; ++i) second.world().frame(1.0f / 60);
    EXPECT_EQ(shown(second.world(), "NoticeCanvas/Notice"), "");
    EXPECT_EQ(count(second.world().notices().history(), "already running"), 1);
}

// The store's lines reach the game's log after start-up too, and the player sees that
// saving fails for as long as it does, and when it works again without a further write.
TEST_F(GameStore, FailingSavesAreShownWhileTheyLastAndRetriedUntilTheyWork) {
    // Declared before the game, so it is in place when the store opens and is destroyed only after
    // the game.
    test::FaultyVfs vfs;
    Game game(options());
    World& w = game.world();
    // Lines written during start-up are left out of the counts below.
    w.log().mark();
    vfs.failFrom(1, SQLITE_FULL);
    w.prefs().setInt(keys::TotalCash, 900);
    w.frame(1.0f / 60);
    EXPECT_EQ(count(w.log().sinceMark(), "Cannot save \"TotalCash\""), 1);
    EXPECT_EQ(shown(w, "NoticeCanvas/StatusNotice"), "Progress is not being saved: the disk is full");
    // Ten seconds, the same span after which the passing notice in the test above has gone; this
    // one has to stay.
    for (int i = 0; i < 60 * 10; ++i) w.frame(1.0f / 60);
    EXPECT_EQ(shown(w, "NoticeCanvas/StatusNotice"), "Progress is not being saved: the disk is full");

    vfs.heal();
    // Nothing is written after the disk heals, so only the game's own retry within these six
    // seconds can clear the notice.
    for (int i = 0; i < 60 * 6; ++i) w.frame(1.0f / 60);
    EXPECT_EQ(shown(w, "NoticeCanvas/StatusNotice"), "");
    EXPECT_EQ(count(w.notices().history(), "Progress is saved again"), 1);
    EXPECT_EQ(count(w.log().sinceMark(), "Saving preferences works again"), 1);
}

}  // namespace
