#include <gtest/gtest.h>

#include "common/PrefKeys.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "shell/SplashLoading.h"
#include "shell/dontDestryOnLoad.h"
#include "shell/loading.h"
#include "shell/sceneSwitchManager.h"

using namespace cb;

namespace {

// Splash (0) holding the flag carrier, menu (1) with five modules, gameplay (2) with a
// loading screen.
class SceneFlow : public ::testing::Test {
protected:
    // Declared before the world, so it is destroyed after it. SetUp does not clear it, so its
    // values last when a test calls SetUp again.
    MemoryPreferenceStore store;
    std::unique_ptr<World> world;
    // Read when the menu scene is built, so a test must set it before enterMenu().
    bool wipeInMenu = false;

    void SetUp() override {
        ClassRegistry::resetAllStatics();
        world = std::make_unique<World>(store, 5);
        world->registerScene(0, "splash", [](World& w, Scene&) {
            w.createObject("Flags").addComponent<dontDestryOnLoad>();
            w.createObject("Splash").addComponent<SplashLoading>();
        });
        world->registerScene(1, "menu", [this](World& w, Scene&) {
            sceneSwitchManager& s = w.createObject("Switcher").addComponent<sceneSwitchManager>();
            s.deleteAllPreferences = wipeInMenu;
            for (int i = 0; i < 5; ++i) {
                GameObject& m = w.createObject("Module" + std::to_string(i));
                // Only the first module starts active, which is why a menu that nothing redirects
                // shows "10000".
                m.setActive(i == 0);
                s.allModules.push_back(&m);
            }
            s.buttonClickSound = w.createObject("Click").addComponent<AudioSource>();
        });
        world->registerScene(2, "gameplay", [](World& w, Scene&) {
            loading& l = w.createObject("Loading").addComponent<loading>();
            GameObject& panel = w.createObject("LoadingPanel");
            panel.setActive(false);
            l.load = &panel;
        });
    }
    void TearDown() override {
        world.reset();
        ClassRegistry::resetAllStatics();
    }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so 2.9 seconds gives 174 frames even if
        // the product falls just short of 174.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world->frame(1 / 60.f);
    }
    dontDestryOnLoad& flags() { return *dontDestryOnLoad::instance; }
    sceneSwitchManager& switcher() { return *sceneSwitchManager::instance; }
    /// Which modules are active, as a string of 0s and 1s.
    std::string modules() {
        std::string s;
        for (auto& m : switcher().allModules) s += m->activeSelf() ? '1' : '0';
        return s;
    }
    /// The splash with its carrier, which marks itself to survive on its first frame.
    void enterSplash() {
        world->loadSceneNow(0);
        world->frame(1 / 60.f);
    }
    void enterMenu() {
        world->loadSceneNow(1);
        world->frame(1 / 60.f);
    }
};

TEST_F(SceneFlow, SplashWaitsFiveAndAHalfSecondsThenLoadsTheMenu) {
    world->loadSceneNow(0);
    // The wait ends at about frame 330: 324 frames leave the splash up, and 12 more carry it past
    // the switch.
    run(5.4);
    EXPECT_EQ(world->activeSceneIndex(), 0);
    run(0.2);
    EXPECT_EQ(world->activeSceneIndex(), 1);
    world->frame(1 / 60.f);
    EXPECT_EQ(modules(), "10000");
    ASSERT_TRUE(dontDestryOnLoad::instance.alive());

    // A later splash makes a second carrier, which goes; the flags stay.
    flags().comingFromGarage = true;
    world->loadSceneNow(0);
    world->frame(1 / 60.f);
    EXPECT_TRUE(flags().comingFromGarage);
    int carriers = 0;
    world->forEachObject([&](GameObject& o) { carriers += o.getComponent<dontDestryOnLoad>() != nullptr; });
    EXPECT_EQ(carriers, 1);
}

TEST_F(SceneFlow, MenuStartOpensTheScreenTheFlagsAsk) {
    struct Case {
        bool fromGamePlay, afterMode;
        int stored;
        const char* shown;
    };
    // With only the gameplay flag set, the stored number is the module's index, so 4 gives
    // "00001". The completed-mode flag opens module 3 whatever is stored, and wins when both flags
    // are set.
    for (const Case c : {Case{false, false, 1, "10000"}, Case{true, false, 1, "01000"},
                         Case{true, false, 4, "00001"}, Case{false, true, 1, "00010"},
                         Case{true, true, 1, "00010"}}) {
        SCOPED_TRACE(c.shown);
        // Each row needs a fresh world and fresh statics, so the fixture's steps are called by
        // hand. The framework's own TearDown then runs once more on an empty world pointer, where
        // reset() does nothing.
        SetUp();
        enterSplash();
        store.setInt(keys::ScreenToOpenOnMainScreen, c.stored);
        flags().comingFromGamePlay = c.fromGamePlay;
        flags().comingFromGamePlayAfterCompletingMode = c.afterMode;
        enterMenu();
        EXPECT_EQ(modules(), c.shown);
        // The completed-mode flag is used up by the menu's start, while the gameplay flag keeps
        // its value.
        EXPECT_FALSE(flags().comingFromGamePlayAfterCompletingMode);
        EXPECT_EQ(flags().comingFromGamePlay, c.fromGamePlay);
        TearDown();
    }
}

// Without the wipe, this flag and a stored 1 would open module 1 and give "01000". Getting "10000"
// shows that the key was already gone when the switcher looked for it.
TEST_F(SceneFlow, DevelopmentWipeRunsBeforeTheReturnScreenIsRead) {
    wipeInMenu = true;
    enterSplash();
    store.setInt(keys::ScreenToOpenOnMainScreen, 1);
    flags().comingFromGamePlay = true;
    enterMenu();
    EXPECT_EQ(modules(), "10000");
    EXPECT_EQ(store.typeOf(keys::ScreenToOpenOnMainScreen), PreferenceStore::Type::Missing);
}

TEST_F(SceneFlow, ModuleSwitching) {
    enterSplash();
    enterMenu();
    switcher().turnOnModule(2);
    EXPECT_EQ(modules(), "00100");
    // Module 4 is switched on behind the switcher's back. The back button turns module 2 off and
    // module 0 on but does not touch module 4, hence "10001".
    switcher().allModules[4]->setActive(true);
    switcher().ModeSelectionBackButton();
    EXPECT_EQ(modules(), "10001") << "other modules are left as they are";
    switcher().turnOffAllModules();
    EXPECT_EQ(modules(), "00000");

    // The garage flag diverts one call: module 1 opens in place of the requested 3 and the flag is
    // cleared, so the same call then opens module 3.
    flags().comingFromGarage = true;
    switcher().turnOnModuleFromMode(3);
    EXPECT_EQ(modules(), "01000");
    EXPECT_FALSE(flags().comingFromGarage);
    switcher().turnOnModuleFromMode(3);
    EXPECT_EQ(modules(), "00010");

    switcher().playButtonClickSound();
    EXPECT_EQ(switcher().buttonClickSound->playCount(), 1u);
}

TEST_F(SceneFlow, ASecondMenuLoadReplacesTheSwitcher) {
    enterSplash();
    enterMenu();
    // Kept only to compare addresses; it must not be dereferenced after the second load.
    sceneSwitchManager* first = &switcher();
    enterMenu();
    EXPECT_NE(&switcher(), first);
    EXPECT_TRUE(sceneSwitchManager::instance.alive());
}

TEST_F(SceneFlow, LoadingScreenWaitsThreeSecondsThenLoadsInTheBackground) {
    world->loadSceneNow(2);
    world->frame(1 / 60.f);
    Ref<loading> l = world->findComponent<loading>();
    l->load_screen(1);
    EXPECT_TRUE(l->load->activeSelf());
    run(2.9);
    EXPECT_EQ(l->asyn, nullptr);
    AsyncLoad op;
    // The handle is copied as soon as it appears, because the component that holds it goes with
    // its scene. Twelve frames, 0.2 seconds, take the wait from 2.9 past 3 seconds.
    for (int i = 0; i < 12 && !op; ++i) {
        world->frame(1 / 60.f);
        op = l->asyn;
    }
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->buildIndex, 1);
    EXPECT_EQ(world->activeSceneIndex(), 2);
    run(0.1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world->activeSceneIndex(), 1);
    EXPECT_FALSE(l.alive());
}

TEST_F(SceneFlow, TwoLoadingCallsStartTwoLoads) {
    world->loadSceneNow(2);
    world->frame(1 / 60.f);
    Ref<loading> l = world->findComponent<loading>();
    l->load_screen(0);
    world->frame(1 / 60.f);
    l->load_screen(1);
    AsyncLoad first;
    // 200 frames are about 3.3 seconds, enough for the three-second wait. The component may vanish
    // during a scene change, so it is checked before each read.
    for (int i = 0; i < 200 && !first; ++i) {
        world->frame(1 / 60.f);
        if (l.alive()) first = l->asyn;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->buildIndex, 0);
    // The second sequence asks for its load a frame later; it follows the first.
    run(0.2);
    EXPECT_TRUE(first->isDone);
    EXPECT_EQ(world->activeSceneIndex(), 1);
}

}  // namespace
