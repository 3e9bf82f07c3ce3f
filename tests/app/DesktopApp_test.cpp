#include "app/DesktopApp.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace cb {
namespace {

struct Counter : Component {
    CB_CLASS(Counter, Component)
public:
    int clicks = 0;
    void onClick() { ++clicks; }
};
CB_REFLECT(Counter) { cls.method("onClick", &Counter::onClick); }

struct Escape : ::testing::Test {
    MemoryPreferenceStore prefs;
    World world{prefs};
    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;
    Counter* counter = nullptr;
    void SetUp() override {
        ui = &world.addModule(std::make_unique<UiSystem>(world));
        ui->setViewport(1280, 720);
        canvas = &world.createObject("Canvas");
        canvas->addComponent<Canvas>();
        counter = &world.createObject("Counter").addComponent<Counter>();
    }
    GameObject& control(const char* name, glm::vec2 pos, bool button) {
        GameObject& o = world.createObject(name, canvas);
        o.addComponent<RectTransform>().place({0, 0}, pos, {100, 60});
        o.addComponent<Image>();
        if (button) o.addComponent<Button>().onClick.bind(*counter, "onClick");
        return o;
    }
};

TEST_F(Escape, OutsideALevelItPressesTheReachableBackButtonOnly) {
    EXPECT_FALSE(DesktopApp::pauseLevel(world));  // no level here
    control("Play", {300, 300}, true);
    DesktopApp::escape(world, *ui);
    EXPECT_EQ(counter->clicks, 0);  // only a Back button answers Esc

    GameObject& back = control("BackButton", {20, 20}, true);
    DesktopApp::escape(world, *ui);
    EXPECT_EQ(counter->clicks, 1);

    // A panel over it: the player cannot reach it, so neither can Esc.
    GameObject& panel = control("Panel", {0, 0}, false);
    panel.getComponent<RectTransform>()->sizeDelta = {400, 400};
    DesktopApp::escape(world, *ui);
    EXPECT_EQ(counter->clicks, 1);

    panel.setActive(false);
    back.getComponent<Button>()->interactable = false;
    DesktopApp::escape(world, *ui);
    EXPECT_EQ(counter->clicks, 1);
}

}  // namespace
}  // namespace cb

#include "level/GameManager.h"

namespace cb {
namespace {

// A level's manager with just its pause panel: Esc and a lost focus both show it.
TEST_F(Escape, InALevelItRunsTheLevelsOwnPause) {
    GameObject& panel = world.createObject("PausePanel", canvas);
    panel.setActive(false);
    auto& gm = world.createObject("GameManager").addComponent<GameManager>();
    gm.pausePanel = &panel;
    control("BackButton", {20, 20}, true);
    world.frame(1.0f / 60.0f);

    DesktopApp::escape(world, *ui);
    world.frame(1.0f / 60.0f);
    EXPECT_TRUE(panel.activeInHierarchy());
    EXPECT_EQ(counter->clicks, 0);  // in a level Esc pauses rather than going back

    panel.setActive(false);
    EXPECT_TRUE(DesktopApp::pauseLevel(world));
    EXPECT_TRUE(panel.activeInHierarchy());

    // An inactive manager is no level being played: Esc goes back instead.
    panel.setActive(false);
    gm.gameObject().setActive(false);
    DesktopApp::escape(world, *ui);
    EXPECT_FALSE(panel.activeInHierarchy());
    EXPECT_EQ(counter->clicks, 1);
}

}  // namespace
}  // namespace cb

#include "app/DemoScene.h"
#include "platform/render/RenderSystem.h"

namespace cb {
namespace {

TEST(OffscreenDemo, TheStandInSceneIsDrawnAndWrittenOut) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    DemoScene::registerIn(world);
    DesktopApp::Options o;
    o.width = 320;
    o.height = 180;
    o.offscreen = true;
    DesktopApp app(world, o);
    std::string error;
    if (!app.open(error)) GTEST_SKIP() << "no GL: " << error;
    world.loadSceneNow(DemoScene::kBuildIndex);
    const auto dir = std::filesystem::temp_directory_path() / ("cb-demo-" + std::to_string(::getpid()));
    EXPECT_EQ(app.runPictures(dir, {0.2f, 0.4f}, 0.1f), 2);
    EXPECT_GT(std::filesystem::file_size(dir / "demo-01.png"), 1000u);
    // The town, the bus and the cars are there: the static groups and the moving meshes.
    EXPECT_GE(app.renderSystem()->staticGroupCount(), 3u);
    EXPECT_GE(app.renderSystem()->cachedMeshCount(), 4u);
    EXPECT_GT(app.renderSystem()->stats().triangles, 1000u);
    EXPECT_GT(app.renderSystem()->puffCount(), 0u);  // the exhaust is smoking
    std::filesystem::remove_all(dir);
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
    fs::remove_all(pictures);
}

}  // namespace
}  // namespace cb
