#include "vehicle/DrivingShortcuts.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/GameHarness.h"
#include "common/PrefKeys.h"
#include "level/GameManager.h"
#include "platform/adnet/AdNetworks.h"
#include "platform/audio/AudioSource.h"
#include "platform/drive/VehicleController.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "vehicle/carRigidBody.h"

namespace cb {
namespace {

constexpr float kFrame = test::kGameFrame;

// The real gameplay scene, its objective confirmed: the driving screen as the player has it.
struct DrivingScreen : ::testing::Test {
    std::unique_ptr<Game> game;
    World* world = nullptr;
    GameManager* gm = nullptr;

    void SetUp() override {
        game = test::quietGame();
        world = &game->world();
        world->prefs().setInt(keys::SteeringModeToPlay, 1);
        world->prefs().setFloat(keys::volume, 1);
        // Through the splash, which starts the ad service: the level's banners and ads are up.
        world->loadSceneNow(0);
        world->frame(kFrame);
        world->loadSceneNow(2);
        run(0.5);
        gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        click("StartObjectivePanel/Card/OkButton");
        run(0.5);
    }
    void run(double seconds) { test::runFor(*world, seconds); }
    void click(const std::string& path) { test::clickAt(*world, path); }
    void key(Key k, bool down) {
        world->input().setKey(k, down);
        world->frame(kFrame);
    }
    void tap(Key k) {
        key(k, true);
        key(k, false);
    }
    carRigidBody& tank() { return *carRigidBody::Instance; }
    bool adShowing() { return world->module<AdNetworks>()->screen().showing().has_value(); }
    float drag() { return gm->bus().getComponent<RigidBody>()->drag; }
    float puff() {
        GameObject& exhaust = *gm->Exhausts[0];
        return exhaust.child(0).getComponent<ParticleEmitter>()->startSize;
    }
};

// Whatever the player presses, the accelerator does the same: the burn switch goes on, fuel
// runs down, the drag drops and the exhaust puffs; letting go switches the burn off and
// raises the drag.
TEST_F(DrivingScreen, KeyboardPadAndPedalAllCountAsTheAccelerator) {
    struct Way {
        const char* what;
        std::function<void(bool)> hold;
    };
    Button* pedal = nullptr;
    for (auto& a : gm->controllableButtonsToAssign) {
        if (a->name() == "Accelerator" && a->activeInHierarchy()) pedal = a->getComponent<Button>();
    }
    ASSERT_NE(pedal, nullptr);
    const Way ways[] = {
        {"the on-screen pedal", [&](bool on) { on ? pedal->pointerDown() : pedal->pointerUp(false); }},
        {"W", [&](bool on) { world->input().setKey(Key::W, on); }},
        {"the up arrow", [&](bool on) { world->input().setKey(Key::Up, on); }},
        {"the pad's right trigger half-way", [&](bool on) { world->input().setTriggers(0, on ? 0.5f : 0.0f); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        const float before = tank().currentamount;
        ASSERT_FALSE(carRigidBody::checkk);
        w.hold(true);
        run(0.2);
        EXPECT_TRUE(carRigidBody::checkk);
        EXPECT_FLOAT_EQ(drag(), 0.05f);
        EXPECT_FLOAT_EQ(puff(), 20);  // setting off from a standstill
        run(1.5);
        EXPECT_LT(tank().currentamount, before - 0.4f);  // 0.35 a second
        w.hold(false);
        run(0.1);
        EXPECT_FALSE(carRigidBody::checkk);
        EXPECT_FLOAT_EQ(drag(), 0.3f);
        // Stop before the next way, so that its puff counts from a standstill again.
        world->input().setKey(Key::Space, true);
        run(3);
        world->input().setKey(Key::Space, false);
    }
}

// Every dashboard control answers its key, held ones for as long as the key is.
TEST_F(DrivingScreen, EachDashboardControlAnswersItsKey) {
    AudioSource& horn = *gm->horn;
    key(Key::H, true);
    EXPECT_TRUE(horn.isPlaying());
    run(0.3);
    EXPECT_TRUE(horn.isPlaying());
    key(Key::H, false);
    EXPECT_FALSE(horn.isPlaying());

    const bool lightsBefore = gm->HeadLights[0]->activeSelf();
    tap(Key::L);
    EXPECT_NE(gm->HeadLights[0]->activeSelf(), lightsBefore);

    VehicleController& bus = *VehicleController::current;
    tap(Key::Q);
    EXPECT_EQ(bus.indicator(), VehicleController::Indicator::Left);
    EXPECT_TRUE(gm->Indicators->isPlaying());
    tap(Key::E);
    EXPECT_EQ(bus.indicator(), VehicleController::Indicator::Right);
    tap(Key::E);
    EXPECT_EQ(bus.indicator(), VehicleController::Indicator::Off);
    EXPECT_FALSE(gm->Indicators->isPlaying());

    GameObject* music = world->findWithTag("Background Music");
    ASSERT_TRUE(music->getComponent<AudioSource>()->isPlaying());
    tap(Key::M);
    EXPECT_FALSE(music->getComponent<AudioSource>()->isPlaying());
    tap(Key::M);  // the same key switches it back on: one press, one switch
    EXPECT_TRUE(music->getComponent<AudioSource>()->isPlaying());

    gm->Exhausts[0]->setActive(false);
    tap(Key::I);
    EXPECT_TRUE(gm->Exhausts[0]->activeSelf());
}

// Pause by key, and a key on a covered control does nothing; Esc resumes. The prompt that
// comes up at the stop takes Enter.
TEST_F(DrivingScreen, PauseCoversTheControlsAndEscResumesAndEnterLoads) {
    tap(Key::P);
    ASSERT_TRUE(gm->pausePanel->activeInHierarchy());
    key(Key::H, true);
    EXPECT_FALSE(gm->horn->isPlaying());
    key(Key::H, false);
    world->input().setKey(Key::W, true);
    run(0.2);
    EXPECT_FALSE(carRigidBody::checkk) << "the pedal is behind the pause panel";
    world->input().setKey(Key::W, false);

    // The full-screen video that pausing shows is skipped first, then the pause panel goes.
    ASSERT_TRUE(adShowing());
    tap(Key::Escape);
    EXPECT_FALSE(adShowing());
    EXPECT_TRUE(gm->pausePanel->activeInHierarchy());
    tap(Key::Escape);
    EXPECT_FALSE(gm->pausePanel->activeInHierarchy());
    EXPECT_TRUE(VehicleController::current->playerControl);

    gm->OnFirstTriggerLoadPanel();
    world->frame(kFrame);
    ASSERT_TRUE(gm->LoadButton->activeInHierarchy());
    tap(Key::Enter);
    EXPECT_FALSE(gm->LoadButton->activeInHierarchy());
    EXPECT_TRUE(gm->secondTriggerCube[0]->activeSelf()) << "the pick-up ran";
}

// Under a panel the keys no more drive the bus than a finger could: the objective card up,
// the accelerator's key leaves it standing; the card gone, it drives.
TEST_F(DrivingScreen, TheKeysDriveOnlyWhileThePedalCouldBePressed) {
    VehicleController& bus = *VehicleController::current;
    gm->startGameObjectivePanel->setActive(true);
    world->input().setKey(Key::W, true);
    run(1.5);
    EXPECT_LT(std::abs(bus.speed()), 1.0f);
    EXPECT_FALSE(carRigidBody::checkk);
    gm->startGameObjectivePanel->setActive(false);
    run(1.5);
    EXPECT_GT(bus.speed(), 3.0f);
    EXPECT_TRUE(carRigidBody::checkk);
    world->input().setKey(Key::W, false);
}

// A phone has no keys: after a finger on the screen the key caps go, and a key, a pad button
// or the mouse brings them back.
TEST_F(DrivingScreen, KeyCapsGoWhileThePlayerDrivesByTouch) {
    UiSystem& ui = *world->module<UiSystem>();
    GameObject& canvas = test::objectAt(*world, "GameplayCanvas");
    auto capsShown = [&] {
        int n = 0;
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (o.name() == "KeyTag") ++n;
            for (std::size_t i = 0; i < o.childCount(); ++i) walk(o.child(static_cast<long long>(i)));
        };
        walk(canvas);
        return n;
    };
    const glm::vec2 pedal = test::objectAt(*world, "Accelerator").getComponent<RectTransform>()->canvasRect().center() *
                            ui.scale();
    auto press = [&](int pointer) {
        ui.pointerDown(pointer, pedal);
        run(0.1);
        ui.pointerUp(pointer, pedal);
        run(0.1);
    };
    const int onDesktop = capsShown();
    ASSERT_GE(onDesktop, 4) << "the accelerator, brake, start and pause caps at least";
    press(-1);
    EXPECT_EQ(capsShown(), onDesktop) << "a mouse click keeps them";

    struct Way {
        const char* what;
        std::function<void()> use;
    };
    const Way ways[] = {
        {"a key", [&] { tap(Key::Left); }},
        {"a pad button",
         [&] {
             world->input().setPad(PadButton::X, true);
             run(0.1);
             world->input().setPad(PadButton::X, false);
             run(0.1);
         }},
        {"the mouse", [&] { press(-1); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        press(0);
        EXPECT_EQ(capsShown(), 0);
        w.use();
        EXPECT_EQ(capsShown(), onDesktop);
    }

    // The pause panel's Esc, a key no action carries, goes and comes back the same way.
    GameObject& escCap = test::objectAt(*world, "ResumeButton/KeyTag");
    press(0);
    gm->pausePanel->setActive(true);
    run(0.1);
    EXPECT_FALSE(escCap.activeInHierarchy());
    tap(Key::Left);
    ASSERT_TRUE(escCap.activeInHierarchy());
    EXPECT_EQ(escCap.child(0).getComponent<Text>()->text, "Esc");
}

// The full-screen video that a pause brings is a few seconds long and can be skipped at once.
TEST_F(DrivingScreen, ThePauseVideoIsShortAndSkippable) {
    tap(Key::P);
    auto shown = world->module<AdNetworks>()->screen().showing();
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->skippable);
    run(5.2);
    EXPECT_FALSE(adShowing()) << "still playing after five seconds";
    EXPECT_TRUE(gm->pausePanel->activeInHierarchy());
}

}  // namespace
}  // namespace cb
