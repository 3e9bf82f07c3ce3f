/*
 * Checks what the controller does in the first frame of the gameplay scene, given the numbers in
 * the preference store and the fields set on it while the scene is built. Stored values must
 * therefore be written, and tweak assigned, before the scene loads. Tests that try several cases
 * call SetUp() again to get a fresh world with reset statics, but the store is kept between cases
 * and has to be wiped where old values would matter.
 */
#include "level/GameplayFixture.h"

using namespace cb;
using namespace cb::test;

namespace {

using GameManagerSetUp = GameplayFixture;

TEST_F(GameManagerSetUp, PreparesTheChosenLevelModeAndBus) {
    // A leftover value in the static, so that the zero expected after the load proves set-up
    // clears it.
    GameManager::RemainingTime = 77;
    store.setFloat(keys::volume, 0.8f);
    startLevel(2, 1, 3);

    EXPECT_EQ(GameManager::instance.get(), gm.get());
    EXPECT_EQ(GameManager::RemainingTime, 0);
    EXPECT_FLOAT_EQ(world->audio().listenerVolume, 0.8f);
    EXPECT_EQ(world->app().sleepTimeout, -1);
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_EQ(world->renderSettings().skybox->name, "Sky1");
    EXPECT_TRUE(gm->levels[2]->activeSelf());
    EXPECT_FALSE(gm->levels[1]->activeSelf());
    // True only if the level, its arrow group and the first leg were all switched on, since the
    // fixture builds all three inactive.
    EXPECT_TRUE(gm->arrowPrintsOnEachLevel[2]->child(0).activeInHierarchy());
    EXPECT_FALSE(gm->arrowPrintsOnEachLevel[2]->child(1).activeSelf());
    EXPECT_EQ(gm->levelNumberText->text, "Level 3");
    EXPECT_TRUE(gm->modesToPlay[1]->activeSelf());
    EXPECT_TRUE(logged("Mode to play is 1"));

    EXPECT_TRUE(bus(3).activeSelf());
    EXPECT_FALSE(bus(0).activeSelf());
    // Level l starts at x = 10 * l, so 20 shows that the start point of level 2 was used.
    EXPECT_EQ(bus(3).transform().position(), glm::vec3(20, 0, 5));
    EXPECT_NEAR(bus(3).transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(obj("VehicleCamera").getComponent<FollowCamera>()->targetVehicle.get(), &controller(3));
    EXPECT_EQ(obj("MiniMap").getComponent<Minimap>()->target.get(), &bus(3));
    EXPECT_TRUE(gm->startGameObjectivePanel->activeSelf());
    EXPECT_EQ(gm->startGameObjectiveText->text, "Drive to the stop 2");
    EXPECT_TRUE(controller(3).engineRunning());
    EXPECT_FALSE(TimeManager::istimerstart);
    EXPECT_EQ(gm->levelReward, 0);
}

TEST_F(GameManagerSetUp, MissingVolumeIsSilenceAndTheSliderStoresIt) {
    startLevel();
    EXPECT_EQ(world->audio().listenerVolume, 0.0f);
    gm->Sound(0.7f);
    EXPECT_FLOAT_EQ(store.getFloat(keys::volume), 0.7f);
    EXPECT_FLOAT_EQ(world->audio().listenerVolume, 0.7f);
}

TEST_F(GameManagerSetUp, ModesSetLightSkyAndHeadlights) {
    struct Case {
        int mode;
        float intensity;
        bool blackAmbient;
        bool headlights;
    };
    for (const Case c : {Case{0, 1.0f, false, false}, Case{1, 1.0f, false, false},
                         Case{2, 0.1f, false, false}, Case{3, 0.5f, true, true}}) {
        SCOPED_TRACE(c.mode);
        // The framework has already called SetUp() once and will call TearDown() after the loop.
        // The extra pairs work because SetUp() replaces the world and resetting an empty pointer
        // does nothing.
        SetUp();
        startLevel(0, c.mode, 1);
        EXPECT_FLOAT_EQ(sun->getComponent<Light>()->intensity, c.intensity);
        EXPECT_EQ(world->renderSettings().ambientLight == Color::black(), c.blackAmbient);
        // The headlights are a child of bus 1, so this also needs that bus to be the one switched
        // on.
        EXPECT_EQ(gm->HeadLights[1]->activeInHierarchy(), c.headlights);
        EXPECT_EQ(gm->HeadLightbutton->getComponent<Image>()->color,
                  c.headlights ? Color::grey() : Color::white());
        EXPECT_EQ(logged("NightMode"), c.mode == 3);
        TearDown();
    }
}

// The stored number counts the starts that showed the hint and stops at 3: a stored 2 shows it and
// becomes 3, while 3 and 7 hide it and stay as they are.
TEST_F(GameManagerSetUp, StartHintShowsOnTheFirstThreeStarts) {
    struct Case {
        int stored;  // -1: missing
        bool shown;
        int after;
    };
    for (const Case c : {Case{-1, true, 1}, Case{0, true, 1}, Case{1, true, 2}, Case{2, true, 3},
                         Case{3, false, 3}, Case{7, false, 7}}) {
        SCOPED_TRACE(c.stored);
        SetUp();
        // SetUp() keeps the store, so without this the count from the previous case would stand in
        // for the missing key.
        store.wipe();
        if (c.stored >= 0) store.setInt(keys::StartButtonHand, c.stored);
        startLevel();
        EXPECT_EQ(gm->HandImageOnstartButton->activeSelf(), c.shown);
        EXPECT_EQ(store.getInt(keys::StartButtonHand), c.after);
        // The new count is logged as a line of its own, and only when the hint is shown.
        EXPECT_EQ(logged(std::to_string(c.after)), c.shown);
        TearDown();
    }
}

TEST_F(GameManagerSetUp, DevelopmentSwitchesWriteThenWipe) {
    tweak = [](GameManager& g) {
        g.customLevels = true;
        g.levelToPlay = 3;
        g.modeToPlay = 2;
        g.carsToPlay = 2;
        g.numberOfLevelsCompleted = 11;
    };
    // An unrelated value, there to show that the second half wipes the whole store and not just
    // the keys the switches write.
    store.setInt(keys::TotalCash, 900);
    startLevel(1, 0, 0);
    EXPECT_EQ(store.getInt(keys::LevelToPlay), 3);
    EXPECT_EQ(store.getInt(keys::LevelsCompleted), 11);
    EXPECT_TRUE(bus(2).activeSelf());
    EXPECT_TRUE(gm->levels[3]->activeSelf());

    // The store still holds the first half's values here, including a hint count of 1.
    SetUp();
    tweak = [](GameManager& g) {
        g.customLevels = true;
        g.levelToPlay = 3;
        g.modeToPlay = 2;
        g.carsToPlay = 2;
        g.deleteAllPreferences = true;
    };
    startLevel(1, 0, 0);
    for (auto key : {keys::TotalCash, keys::LevelToPlay, keys::ModeToPlay, keys::BusToPlayInGame})
        EXPECT_EQ(store.typeOf(key), PreferenceStore::Type::Missing) << key;
    // The old count was 1, so without the wipe this would be 2. That it is 1 and not missing shows
    // the hint is counted after the wipe.
    EXPECT_EQ(store.getInt(keys::StartButtonHand), 1);
    EXPECT_TRUE(gm->levels[0]->activeSelf());
    EXPECT_TRUE(bus(0).activeSelf());
    EXPECT_TRUE(logged("Mode to play is 0"));
}

TEST_F(GameManagerSetUp, BackgroundMusicOnlyOutsideDevMode) {
    AudioSource* src = nullptr;
    startLevel();
    src = music->getComponent<AudioSource>();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->volume, 1.0f);

    SetUp();
    auto a = std::make_shared<AudioClip>();
    auto b = std::make_shared<AudioClip>();
    tweak = [&](GameManager& g) {
        g.notInDevMode = true;
        g.gamePlayBGMusic = a;
        g.gamePlayBGMusic2 = b;
    };
    startLevel();
    // Fetched again because the second SetUp() destroyed the world that owned the earlier source.
    src = music->getComponent<AudioSource>();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->volume, 0.3f);
    // Either clip is accepted; the test does not fix which of the two is picked.
    EXPECT_TRUE(src->clip == a || src->clip == b);
}

TEST_F(GameManagerSetUp, ASecondLoadReplacesTheInstanceAndCountsTheHintOn) {
    startLevel();
    GameManager* first = gm.get();
    GameManager::RemainingTime = 40;
    // Loads the scene directly instead of through startLevel(), leaving the store as the first
    // load left it. The scene builder points gm at the new controller.
    world->loadSceneNow(2);
    step();
    EXPECT_NE(gm.get(), first);
    EXPECT_EQ(GameManager::instance.get(), gm.get());
    EXPECT_EQ(GameManager::RemainingTime, 0);
    EXPECT_EQ(store.getInt(keys::StartButtonHand), 2);
}

TEST_F(GameManagerSetUp, StoredLevelWithoutAnEntryIsALoggedContentError) {
    // With four levels this stores 7, which is within the accepted 0 to 39 and so is not replaced,
    // yet the level lists end at entry 3.
    startLevel(levelCount + 3);
    const auto& lines = world->log().captured();
    const bool named = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("content error") != std::string::npos &&
               l.find("arrowPrintsOnEachLevel[7]") != std::string::npos;
    });
    EXPECT_TRUE(named);
    step(3);  // the world goes on
    // Buses are built inactive, so this shows that the failed set-up did not switch bus 0 on.
    EXPECT_FALSE(bus(0).activeSelf());
}

// A number the game never stores (an edited or damaged store) is mended where it is read:
// the level starts whole, on the value a fresh store gives, and says what it replaced.
TEST_F(GameManagerSetUp, OutOfRangeStoredNumbersStartTheLevelWhole) {
    const struct {
        std::string_view key;
        int bad, mended;
        const char* line;
    } cases[] = {
        {keys::LevelToPlay, 999, 0, "Stored LevelToPlay 999 is outside 0 to 39; using 0"},
        {keys::LevelToPlay, -1, 0, "Stored LevelToPlay -1 is outside 0 to 39; using 0"},
        {keys::ModeToPlay, -3, 0, "Stored ModeToPlay -3 is outside 0 to 3; using 0"},
        {keys::ModeToPlay, 7, 0, "Stored ModeToPlay 7 is outside 0 to 3; using 0"},
        {keys::BusToPlayInGame, 9, 0, "Stored BusToPlayInGame 9 is outside 0 to 3; using 0"},
        {keys::DriveModeToPlay, 5, 0, "Stored DriveModeToPlay 5 is outside 0 to 1; using 0"},
        {keys::SteeringModeToPlay, -2, 1, "Stored SteeringModeToPlay -2 is outside 0 to 1; using 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        store.wipe();
        store.setInt(c.key, c.bad);
        // startLevel() would overwrite the level, mode and bus keys, and with them the bad value
        // under test.
        world->loadSceneNow(2);
        step();
        EXPECT_EQ(store.getInt(c.key), c.mended);
        EXPECT_EQ(loggedCount(c.line), 1);
        EXPECT_TRUE(gm->startGameObjectivePanel->activeSelf());
        EXPECT_EQ(gm->startGameObjectiveText->text, "Drive to the stop 0");
        EXPECT_TRUE(bus(0).activeSelf());
        const bool someLayout = gm->controllableButtonsLeft->activeSelf() || gm->controllableButtonsRight->activeSelf() ||
                                gm->steeringModeLeft->activeSelf() || gm->steeringModeRight->activeSelf();
        EXPECT_TRUE(someLayout) << "no driving controls";
        TearDown();
    }
}

}  // namespace
