#include "app/DesktopApp.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

#include "level/GameManager.h"
#include "platform/drive/VehicleController.h"
#include "platform/render/RenderSystem.h"

namespace cb {
namespace {

// Only driving runs uncapped: menus, panels, cut-scenes and a paused level are held to the
// calm rate.
TEST(DesktopLoop, OnlyABusUnderThePlayersControlCountsAsDriving) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    EXPECT_FALSE(DesktopApp::driving(world));  // a menu
    GameObject& bus = world.createObject("Bus");
    auto& vc = bus.addComponent<VehicleController>();
    EXPECT_TRUE(DesktopApp::driving(world));
    vc.playerControl = false;  // a panel or a cut-scene took the wheel
    EXPECT_FALSE(DesktopApp::driving(world));
    vc.playerControl = true;
    world.time().timeScale = 0;  // paused
    EXPECT_FALSE(DesktopApp::driving(world));
    world.time().timeScale = 0.5f;
    EXPECT_TRUE(DesktopApp::driving(world));
    bus.setActive(false);
    EXPECT_FALSE(DesktopApp::driving(world));
}

}  // namespace
}  // namespace cb

#include <cstdlib>

#include <SDL.h>

namespace cb {
namespace {

// The window's own loop, fed by the window system's queue: a lost focus runs the level's
// pause and F12 writes the frame into the pictures folder.
TEST(DesktopLoop, ALostFocusPausesTheLevelAndF12WritesAPicture) {
    namespace fs = std::filesystem;
    MemoryPreferenceStore prefs;
    World world(prefs);
    GameObject& panel = world.createObject("PausePanel");
    panel.setActive(false);
    world.createObject("GameManager").addComponent<GameManager>().pausePanel = &panel;
    DesktopApp::Options o;
    o.width = 320;
    o.height = 180;
    o.offscreen = true;
    o.duration = 0.3f;
    DesktopApp app(world, o);
    std::string error;
    if (!app.open(error)) GTEST_SKIP() << "no GL: " << error;

    const fs::path pictures = fs::temp_directory_path() / ("cb-pictures-" + std::to_string(::getpid()));
    fs::create_directories(pictures);
    const char* before = std::getenv("XDG_PICTURES_DIR");
    const std::string saved = before ? before : "";
    ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&key);
    EXPECT_EQ(app.run(), 0);

    if (before) ::setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
    else ::unsetenv("XDG_PICTURES_DIR");
    EXPECT_TRUE(panel.activeInHierarchy());
    int pngs = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(pictures / "City Bus", ec))
        if (e.path().extension() == ".png" && fs::file_size(e.path()) > 100) ++pngs;
    EXPECT_EQ(pngs, 1);
    // The player is told where it went.
    const auto& told = world.notices().history();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().rfind("Saved to ", 0), 0u) << told.back();
    EXPECT_NE(told.back().find("City Bus/citybus-"), std::string::npos) << told.back();
    fs::remove_all(pictures);
}

}  // namespace
}  // namespace cb

#include <cstdio>
#include <sys/wait.h>

namespace {

// A display named but no server behind it: the windowed game says so and stops, instead of
// running for ever in a window nobody can see.
TEST(WindowedRun, ADisplayWithNoServerBehindItIsAClearError) {
    namespace fs = std::filesystem;
    // A number no X server listens on: its socket is missing from the protocol's fixed folder.
    int n = 90;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
    const fs::path prefs = fs::temp_directory_path() / ("cb-nodisplay-" + std::to_string(::getpid()) + ".db");
    const std::string cmd = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:" + std::to_string(n) +
                            " SDL_AUDIODRIVER=dummy timeout 60 " CITYBUS_BIN " --duration 5 --prefs " +
                            prefs.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << out;
    EXPECT_NE(out.find("citybus: cannot open a window: no display server answers at DISPLAY=:" + std::to_string(n)),
              std::string::npos)
        << out;
    for (const char* suffix : {"", "-wal", "-shm", ".lock"}) fs::remove(prefs.string() + suffix);
}

}  // namespace

namespace cb {
namespace {

TEST(FrameCap, TheFlagWinsThenTheSettingAndOnlyNoCapTurnsVsyncOff) {
    struct Case {
        int flag, setting, cap, interval;
    };
    const Case cases[] = {
        {0, 0, 0, 1},     // vsync alone paces the frames
        {0, 30, 30, 1},   {0, 60, 60, 1},
        {0, -1, 0, 0},    // no cap and no vsync
        {45, -1, 45, 1},  // --fps wins, and keeps vsync as it always did
        {45, 30, 45, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopApp::capFor(c.flag, c.setting), c.cap) << c.flag << " " << c.setting;
        EXPECT_EQ(DesktopApp::swapIntervalFor(c.flag, c.setting), c.interval) << c.flag << " " << c.setting;
    }
}

}  // namespace
}  // namespace cb
