/*
 * Builds a world with three scenes and gives the tests short ways to load the gameplay one,
 * advance it and look into it. SetUp() only registers the scenes; startLevel() writes the choice
 * of level, mode and bus to the store, loads scene 2, which runs buildGameplay(), and steps one
 * frame so that the controller sets itself up. The builder fills the controller's fields and the
 * fixture's own references, so these are usable only after a load and change with every new one.
 * The store belongs to the fixture and outlasts the worlds created on it.
 */
#pragma once
// A small gameplay scene for the level-play tests: a few levels, the four buses with their
// bodies and controllers, the panels and texts the controller's fields name.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "common/PrefKeys.h"
#include "content/models/BusTunings.h"
#include "level/GameManager.h"
#include "level/TimeManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/drive/FollowCamera.h"
#include "platform/drive/OnScreenInput.h"
#include "platform/drive/SteeringWheel.h"
#include "platform/drive/VehicleController.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Animator.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/tween/PunchTween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/dontDestryOnLoad.h"
#include "vehicle/CarCollisionController.h"
#include "vehicle/carRigidBody.h"

namespace cb::test {

// One frame at 60 frames a second, in seconds.
constexpr float kFrame = 1.0f / 60.0f;

class GameplayFixture : public ::testing::Test {
protected:
    // Declared before the world, so it is destroyed after the world that was built on it. SetUp()
    // does not clear it; a test that builds several worlds must wipe it when old values would
    // interfere.
    MemoryPreferenceStore store;
    std::unique_ptr<World> world;
    // Number of entries in each per-level list. The builder reads it during the load, so a change
    // has to come before startLevel().
    int levelCount = 4;
    /// Runs on the controller while the scene is built, before its first frame.
    std::function<void(GameManager&)> tweak;

    // These are set by buildGameplay() on each load of the gameplay scene and point into the
    // current world, which owns the objects.
    Ref<GameManager> gm;
    Ref<TimeManager> timer;
    Ref<carRigidBody> tank;
    Ref<GameObject> music, sun, refuelPanel, carrier;

    void SetUp() override {
        // Statics outlive a world, so they are reset both here and in TearDown(); otherwise a
        // value left by one test could reach the next.
        ClassRegistry::resetAllStatics();
        world = std::make_unique<World>(store, 7);
        // Scenes 0 and 1 hold just a marker object, whose presence tells a test which scene has
        // been loaded.
        world->registerScene(0, "splash", [](World& w, Scene&) { w.createObject("SplashMarker"); });
        world->registerScene(1, "menu", [](World& w, Scene&) { w.createObject("MenuMarker"); });
        world->registerScene(2, "gameplay", [this](World& w, Scene&) { buildGameplay(w); });
    }

    void TearDown() override {
        world.reset();
        ClassRegistry::resetAllStatics();
    }

    /// Loads the gameplay scene and runs its first frame (the set-up).
    void startLevel(int level = 0, int mode = 0, int bus = 0) {
        // All three keys are written on every call, defaults included, so a test that needs
        // another value under one of them must load scene 2 itself.
        store.setInt(keys::LevelToPlay, level);
        store.setInt(keys::ModeToPlay, mode);
        store.setInt(keys::BusToPlayInGame, bus);
        world->loadSceneNow(2);
        step();
    }

    void step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) world->frame(dt);
    }
    /// Runs frames until `seconds` of real time have passed.
    void run(double seconds, float dt = kFrame) {
        // Adding 0.5 rounds to the nearest frame. kFrame is a float slightly above 1/60, so 3.9 s
        // comes to just under 234 frames and plain truncation would run 233. The time scale is not
        // considered: at half speed, 4 s here are 2 s of game time.
        const int frames = static_cast<int>(seconds / dt + 0.5);
        step(frames, dt);
    }

    GameObject& obj(const std::string& path) {
        GameObject* o = world->findPath(path);
        // Throwing makes the test fail with the missing path in the message instead of
        // dereferencing a null pointer.
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // The index is the bus number stored under BusToPlayInGame. It goes through gm, so the
    // gameplay scene must have been loaded.
    GameObject& bus(int b) { return *gm->carToPlay[b]; }
    // This and controller() dereference the component without a check, which relies on the builder
    // giving every bus both.
    RigidBody& body(int b) { return *bus(b).getComponent<RigidBody>(); }
    VehicleController& controller(int b) { return *bus(b).getComponent<VehicleController>(); }
    /// A tagged object in the running scene, as a trigger contact's other side.
    GameObject& tagged(const std::string& name, const std::string& tag) {
        GameObject& o = world->createObject(name);
        o.setTag(tag);
        return o;
    }
    // Matches a whole captured line; to look for part of a line, search captured() directly.
    bool logged(const std::string& line) const {
        const auto& l = world->log().captured();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    int loggedCount(const std::string& line) const {
        const auto& l = world->log().captured();
        return static_cast<int>(std::count(l.begin(), l.end(), line));
    }

private:
    // The world being built, set at the start of buildGameplay() and needed by the helpers below.
    // It is not cleared afterwards.
    World* w_ = nullptr;

    // Creates an object owned by the world, at the root if no parent is given. The flag sets only
    // the object's own state: a child made active under an inactive parent is still inactive in
    // the hierarchy.
    GameObject& mk(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject& o = w_->createObject(name, parent);
        o.setActive(active);
        return o;
    }
    Ref<Text> text(const std::string& name, GameObject* parent) {
        return mk(name, parent).addComponent<Text>();
    }
    Ref<AudioSource> source(const std::string& name, GameObject* parent) {
        return mk(name, parent).addComponent<AudioSource>();
    }

    // Runs on every load of scene 2. Whatever the controller expects to be hidden at the start is
    // created inactive here, so that a test can see it being switched on.
    void buildGameplay(World& w) {
        w_ = &w;
        carrier = &mk("Carrier");
        carrier->addComponent<dontDestryOnLoad>();

        GameObject& root = mk("GameManager");
        GameManager& g = root.addComponent<GameManager>();
        gm = &g;
        g.notInDevMode = false;
        g.storePageLink = "https://store.example/citybus";
        g.colorAfterGivenLife = Color{1, 0.8f, 0, 1};

        GameObject& levelsRoot = mk("Levels");
        // Each list below gets one entry per pass, so index l means the same level in all of them.
        // A new per-level list has to be filled here too.
        for (int l = 0; l < levelCount; ++l) {
            const std::string n = std::to_string(l);
            GameObject& lv = mk("Level" + n, &levelsRoot, false);
            g.levels.push_back(&lv);
            GameObject& arrows = mk("Arrows", &lv, false);
            for (int c = 0; c < 3; ++c) mk("Leg" + std::to_string(c), &arrows, false);
            g.arrowPrintsOnEachLevel.push_back(&arrows);
            GameObject& startPoint = mk("Start", &lv);
            // Spacing the starts 10 apart lets a bus's position reveal which level was loaded.
            startPoint.transform().setPosition({10.0f * l, 0, 5});
            startPoint.transform().setEulerAngles({0, 90, 0});
            g.taxiStartPositions.push_back(&startPoint);
            g.levelNumberString.push_back("Level " + std::to_string(l + 1));
            g.startGameObjective.push_back("Drive to the stop " + n);
            g.firstTriggerObjective.push_back("Take them to the drop-off " + n);
            g.secondTriggerObjective.push_back("Drive to the finish " + n);
            GameObject& waiting = mk("Passenger", &lv);
            waiting.addComponent<Animator>();
            g.characterOnEachLevel.push_back(&waiting);
            const char* tags[3] = {"First Trigger", "Second Trigger", "Third Trigger"};
            List<Ref<GameObject>>* cubes[3] = {&g.firstTriggerCube, &g.secondTriggerCube, &g.thirdTriggerCube};
            for (int t = 0; t < 3; ++t) {
                // Only the first trigger starts active; the pick-up and the drop-off each switch
                // on the one that follows.
                GameObject& cube = mk(std::string("Trigger") + std::to_string(t + 1), &lv, t == 0);
                cube.setTag(tags[t]);
                cube.addComponent<MinimapMarker>();
                cubes[t]->push_back(&cube);
            }
            GameObject& setDown = mk("SetDown", &lv);
            // The z value differs by level, for example 51 for level 1, so a test can tell which
            // marker the bus was moved to.
            setDown.transform().setPosition({100, 2, 50.0f + l});
            setDown.transform().setEulerAngles({0, 180, 0});
            g.firstTriggerCarPositionOnEachLevel.push_back(&setDown);
            g.ObjectsOnSecondTriger.push_back(&mk("DropOffProps", &lv, false));
            List<Ref<GameObject>>* groups[4] = {&g.characterToExitFromCar1, &g.characterToExitFromCar2,
                                                &g.characterToExitFromCar3, &g.characterToExitFromCar4};
            // One rider group per bus in each level: groups[b] belongs to bus b, and its entry l
            // to level l.
            for (int b = 0; b < 4; ++b)
                groups[b]->push_back(&mk("Riders" + std::to_string(b), &lv, false));
        }

        GameObject& buses = mk("Buses");
        refuelPanel = &mk("RefuelPanel", nullptr, false);
        // One gauge image and one refuel panel are shared by the four buses and the tank.
        GameObject& gauge = mk("FuelGauge");
        Image& gaugeImage = gauge.addComponent<Image>();
        for (int b = 0; b < 4; ++b) {
            const std::string n = std::to_string(b);
            // Buses start inactive, so the active one is the one set-up chose. The lists filled in
            // this loop are indexed by bus, including carRightDoorOnEachLevel, whose name suggests
            // levels.
            GameObject& bus = mk("Bus" + n, &buses, false);
            bus.addComponent<RigidBody>();
            bus.addComponent<VehicleController>().tuning = models::busTuning(b);
            CarCollisionController& ccc = bus.addComponent<CarCollisionController>();
            ccc.loadingbar = &gaugeImage;
            ccc.FuelPannal = refuelPanel;
            ccc.currentamount = 50;
            ccc.speed = 50;
            g.carToPlay.push_back(&bus);
            g.carAnimationCamera.push_back(&mk("PickUpCam" + n, nullptr, false));
            g.SecondTriggerAnimCamera.push_back(&mk("DropOffCam" + n, nullptr, false));
            g.levelCompleteCameras.push_back(&mk("EndCam" + n, nullptr, false));
            GameObject& door = mk("Door", &bus);
            door.addComponent<Animator>();
            g.carRightDoorOnEachLevel.push_back(&door);
            g.HeadLights.push_back(&mk("HeadLights", &bus, false));
            GameObject& exhaust = mk("Exhaust", &bus, false);
            mk("Smoke0", &exhaust).addComponent<ParticleEmitter>();
            mk("Smoke1", &exhaust).addComponent<ParticleEmitter>();
            g.Exhausts.push_back(&exhaust);
        }
        for (int m = 0; m < 4; ++m) {
            g.modesToPlay.push_back(&mk("Mode" + std::to_string(m), nullptr, false));
            auto sky = std::make_shared<SkyMaterial>();
            // The sky's number matches its mode, so the name alone shows which entry was applied.
            sky->name = "Sky" + std::to_string(m);
            g.skyBoxes.push_back(sky);
        }

        music = &mk("Music");
        music->setTag("Background Music");
        music->addComponent<AudioSource>();
        sun = &mk("Directional Light");
        sun->addComponent<Light>().intensity = 1.0f;

        // The camera and the minimap are built without a target; set-up is expected to point both
        // at the chosen bus.
        GameObject& cam = mk("VehicleCamera");
        cam.addComponent<FollowCamera>();
        g.vehicleCamera = &cam;
        g.vehicleControls = &mk("VehicleControls");
        GameObject& canvas = mk("Canvas");
        canvas.addComponent<OnScreenInput>();
        g.canvas = &canvas;
        GameObject& map = mk("MiniMap");
        map.addComponent<Minimap>();
        g.miniMap = &map;
        g.completeMiniMap = &mk("CompleteMiniMap");
        g.FlashPanel = &mk("Flash", nullptr, false);
        g.startGameObjectivePanel = &mk("StartObjective", nullptr, false);
        g.startGameObjectiveText = text("Text", g.startGameObjectivePanel.get());
        g.onFirstTriggerObjectivePanel = &mk("PickUpObjective", nullptr, false);
        g.firstTriggerObjectiveText = text("Text", g.onFirstTriggerObjectivePanel.get());
        g.onSecondTriggerObjectivePanel = &mk("DropOffObjective", nullptr, false);
        g.secondTriggerObjectiveText = text("Text", g.onSecondTriggerObjectivePanel.get());
        g.levelNumberText = text("LevelTitle", &canvas);
        g.LoadUnloadPanel = &mk("LoadUnload", nullptr, false);
        // Both buttons start hidden inside a hidden panel, so a trigger has to show the panel and
        // the right button.
        g.LoadButton = &mk("Load", g.LoadUnloadPanel.get(), false);
        g.UnloadButton = &mk("Unload", g.LoadUnloadPanel.get(), false);
        g.HandImageOnstartButton = &mk("Hand", nullptr, false);
        GameObject& lightButton = mk("HeadLightButton", &canvas);
        lightButton.addComponent<Image>();
        g.HeadLightbutton = &lightButton;

        GameObject& complete = mk("LevelComplete", nullptr, false);
        g.levelCompletePanel = &complete;
        g.innerPanelOnLevelComplete = &mk("Inner", &complete);
        g.doubleRewardPanel = &mk("DoubleReward", nullptr, false);
        g.modeCompleteScreen = &mk("ModeComplete", nullptr, false);
        g.levelFailedPanel = &mk("LevelFailed", nullptr, false);
        g.levelFailed60SecondPanel = &mk("ExtraLife", nullptr, false);
        g.modeSelectionScreen = &mk("ModeSelectionScreen", nullptr, false);
        g.rateUsPanel = &mk("RateUs", nullptr, false);
        g.levelRewardText = text("LevelReward", &complete);
        g.LevelFixedRewardText = text("FixedReward", &complete);
        g.RemainingTimeText = text("RemainingTime", &complete);
        g.totalCashOnLevelComplete = text("TotalCash", &complete);
        g.totalCashOnLevelFailedPanel = text("TotalCash", g.levelFailedPanel.get());
        g.newLevelRewardText = text("NewReward", g.doubleRewardPanel.get());
        g.totalCashTextOnDoubleRewardPanel = text("TotalCash", g.doubleRewardPanel.get());
        for (int s = 0; s < 5; ++s) {
            GameObject& star = mk("Star" + std::to_string(s), g.rateUsPanel.get());
            star.addComponent<Image>().color = Color::bytes(255, 200, 0);
            star.addComponent<PunchTween>();
            g.stars.push_back(&star);
        }
        // Names run from X2 to X4 while the list starts at 0, so Xk is entry k - 2.
        for (int k = 2; k <= 4; ++k) {
            GameObject& x = mk("X" + std::to_string(k), &complete, false);
            x.addComponent<Button>();
            g.RewardMuliplier.push_back(&x);
        }

        GameObject& sounds = mk("Sounds");
        g.letsGoSound = source("LetsGo", &sounds);
        g.moneyEarnedSound = source("Money", &sounds);
        g.horn = source("Horn", &sounds);
        g.Indicators = source("Indicators", &sounds);
        g.PressureBrakes = source("Brakes", &sounds);
        g.buttonClickSound = source("Click", &sounds);
        g.LeftInd = &mk("LeftInd", &canvas);
        g.LeftInd->addComponent<Animator>();
        g.RightInd = &mk("RightInd", &canvas);
        g.RightInd->addComponent<Animator>();

        // Four layouts; their 18 controls in the order the layouts fill the input slots.
        const char* layouts[4] = {"ArrowsLeft", "ArrowsRight", "WheelLeft", "WheelRight"};
        Ref<GameObject>* layoutFields[4] = {&g.controllableButtonsLeft, &g.controllableButtonsRight,
                                            &g.steeringModeLeft, &g.steeringModeRight};
        // Has to come before the loop below, which reads these fields to find each control's
        // parent.
        for (int i = 0; i < 4; ++i) *layoutFields[i] = &mk(layouts[i], &canvas, false);
        for (int i = 0; i < 18; ++i) {
            // Controls 0 to 4 go to the left arrows, 5 to 9 to the right arrows, 10 to 13 to the
            // left wheel and 14 to 17 to the right wheel. Indices 12 and 16 are thus the third
            // control of each wheel layout, and carry the steering wheel in place of a button.
            GameObject* layout = (i < 5 ? g.controllableButtonsLeft : i < 10 ? g.controllableButtonsRight
                                  : i < 14 ? g.steeringModeLeft : g.steeringModeRight).get();
            GameObject& c = mk("Control" + std::to_string(i), layout);
            if (i == 12 || i == 16) c.addComponent<SteeringWheel>();
            else c.addComponent<Button>();
            g.controllableButtonsToAssign.push_back(&c);
        }
        GameObject& settings = mk("Settings");
        // The order must match panelNames below, since the two arrays are paired by index.
        // Selected and unselected versions all start active, so set-up has to hide the ones that
        // do not apply.
        Ref<GameObject>* panels[8] = {&g.unselectedLeftDrivePanel, &g.selectedLeftDrivePanel,
                                      &g.unselectedRightDrivePanel, &g.selectedRightDrivePanel,
                                      &g.selectedSteering, &g.unSelectedSteering,
                                      &g.selectedArrows, &g.UnselectedArrows};
        const char* panelNames[8] = {"UnselLeft", "SelLeft", "UnselRight", "SelRight",
                                     "SelSteer", "UnselSteer", "SelArrows", "UnselArrows"};
        for (int i = 0; i < 8; ++i) *panels[i] = &mk(panelNames[i], &settings);

        g.wariningPAnnal = &mk("NoCoinsWarning", nullptr, false);
        g.pausePanel = &mk("Pause", nullptr, false);

        GameObject& clock = mk("Timer");
        TimeManager& t = clock.addComponent<TimeManager>();
        t.timer = text("Clock", &clock);
        t.TimeSlider = mk("Bar", &clock).addComponent<Image>();
        timer = &t;

        GameObject& tankObj = mk("Tank");
        carRigidBody& fuel = tankObj.addComponent<carRigidBody>();
        fuel.loadingbar = &gaugeImage;
        fuel.warinigpnl = &mk("LowFuelWarning", nullptr, false);
        fuel.fuelcash = text("Price", refuelPanel.get());
        fuel.FuelPannal = refuelPanel;
        // Differs from the 50 given to each bus, although they share the gauge image.
        fuel.currentamount = 100;
        fuel.speed = 2;
        tank = &fuel;

        // Comes last so that a test's changes override the values set above. It stays assigned, so
        // a later load applies it again.
        if (tweak) tweak(g);
    }
};

}  // namespace cb::test
