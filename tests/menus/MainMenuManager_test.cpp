/*
 * Runs the main menu handler against an in-memory store and compares what it leaves in the store,
 * on panels and sliders, in the log and in the audio and app state. Input goes in through
 * preferences set before the menu is activated, through widgets, or through handlers called by
 * their registered names. Saved settings are checked after activation and one frame. The loops
 * that build several menus destroy each one and run a frame before making the next.
 */
#include "ScreenFixture.h"
#include "level/GameManager.h"
#include "platform/os/LinkSettings.h"

using namespace cb;
using namespace cb::test;

namespace {
using MainMenu = ScreenFixture;
}

TEST_F(MainMenu, StartRestoresSettingsAndAppliesFirstStartDefaultsOnce) {
    struct Case {
        const char* what;
        int start, drive, steering;
        float volume;
        float listener, slider;  // what the player then hears and sees
        bool leftSelected, wheelSelected;
    };
    // A store without start gets the defaults: volume 1, wheel (1), left side (0), and start
    // becomes 1. With start at 1 the stored values win, so 0.25 comes back as 0.25 on both the
    // listener and the slider.
    const Case cases[] = {
        {"fresh store", 0, 0, 0, 0.0f, 1.0f, 1.0f, true, true},
        {"right drive, arrows", 1, 1, 0, 0.25f, 0.25f, 0.25f, false, false},
        {"left drive, wheel", 1, 0, 1, 0.7f, 0.7f, 0.7f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.wipe();
        if (c.start) {
            prefs.setInt(keys::start, c.start);
            prefs.setInt(keys::DriveModeToPlay, c.drive);
            prefs.setInt(keys::SteeringModeToPlay, c.steering);
            prefs.setFloat(keys::volume, c.volume);
        }
        // A value none of the cases expects, so a match below can't be left over from before the
        // menu was built.
        world.audio().listenerVolume = 0.5f;
        MainMenuManager& mm = mainMenu();
        frames(1);
        EXPECT_FLOAT_EQ(world.audio().listenerVolume, c.listener);
        EXPECT_FLOAT_EQ(mm.volumeSlider->value(), c.slider);
        EXPECT_FLOAT_EQ(prefs.getFloat(keys::volume), c.slider);
        EXPECT_EQ(prefs.getInt(keys::start), 1);
        EXPECT_EQ(prefs.getInt(keys::SteeringModeToPlay), c.wheelSelected ? 1 : 0);
        EXPECT_EQ(prefs.getInt(keys::DriveModeToPlay), c.leftSelected ? 0 : 1);
        EXPECT_EQ(shown(mm.selectedLeftDrivePanel), c.leftSelected);
        EXPECT_EQ(shown(mm.unselectedLeftDrivePanel), !c.leftSelected);
        EXPECT_EQ(shown(mm.selectedRightDrivePanel), !c.leftSelected);
        EXPECT_EQ(shown(mm.selectedSteering), c.wheelSelected);
        EXPECT_EQ(shown(mm.selectedArrows), !c.wheelSelected);
        // The menu music plays at half volume.
        EXPECT_TRUE(music->isPlaying());
        EXPECT_EQ(music->clip, mm.MainAudio);
        EXPECT_FLOAT_EQ(music->volume, 0.5f);
        world.destroy(mm.gameObject());
        frames(1);
    }
    EXPECT_EQ(logged("0.5"), 3);  // the music volume, once per menu created
}

TEST_F(MainMenu, RadioHandlersStoreShowAndLog) {
    struct Case {
        const char* handler;
        std::string_view key;
        int stored;
        std::vector<std::string> lines;
    };
    // Order matters: the checks after the loop read the looks left by the right-side and arrows
    // calls, the last of each pair.
    const Case cases[] = {
        {"onLeftDriveRadioClick", keys::DriveModeToPlay, 0, {}},
        {"onRightDriveRadioClick", keys::DriveModeToPlay, 1, {}},
        {"onSteeringModeClick", keys::SteeringModeToPlay, 1, {"steer1", "steer2ds  1", "steer1q"}},
        {"onArrowsModeClick", keys::SteeringModeToPlay, 0, {"steer2", "steer2wws  0"}},
    };
    MainMenuManager& mm = mainMenu();
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // None of the cases expects 7, so even those that expect 0 prove that the handler stored
        // something.
        prefs.setInt(c.key, 7);
        world.log().mark();
        call(mm, c.handler);
        EXPECT_EQ(prefs.getInt(c.key), c.stored);
        EXPECT_EQ(logSinceMark(), c.lines);
    }
    // The last two calls left the arrows selected and the right side from before.
    EXPECT_TRUE(shown(mm.selectedArrows));
    EXPECT_TRUE(shown(mm.unSelectedSteering));
    EXPECT_FALSE(shown(mm.UnselectedArrows));
    EXPECT_FALSE(shown(mm.selectedSteering));
    EXPECT_TRUE(shown(mm.selectedRightDrivePanel));
    EXPECT_TRUE(shown(mm.unselectedLeftDrivePanel));
    EXPECT_FALSE(shown(mm.unselectedRightDrivePanel));
    EXPECT_FALSE(shown(mm.selectedLeftDrivePanel));
}

TEST_F(MainMenu, VolumeAndSoundButtons) {
    MainMenuManager& mm = mainMenu();
    frames(1);
    mm.volumeSlider->setValue(0.3f);  // the slider's binding stores and applies it
    EXPECT_FLOAT_EQ(prefs.getFloat(keys::volume), 0.3f);
    EXPECT_FLOAT_EQ(world.audio().listenerVolume, 0.3f);
    // The music setter goes through to the stored volume, the listener and the slider. The effects
    // setter further down moves its own slider and leaves the stored volume at 0.
    call(mm, "setMusicVolume", 0);
    EXPECT_FLOAT_EQ(prefs.getFloat(keys::volume), 0.0f);
    EXPECT_FLOAT_EQ(world.audio().listenerVolume, 0.0f);
    EXPECT_FLOAT_EQ(mm.volumeSlider->value(), 0.0f);
    call(mm, "setFxVolume", 1);
    EXPECT_FLOAT_EQ(mm.fxSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(prefs.getFloat(keys::volume), 0.0f);

    // The on button stores 1 and gives way to the off button, whose press stores 0 and brings the
    // on button back.
    call(mm, "onSoundOnButtonClick");
    EXPECT_EQ(prefs.getInt(keys::Music), 1);
    EXPECT_FALSE(shown(mm.soundButtonOn));
    EXPECT_TRUE(shown(mm.soundButtonOff));
    call(mm, "onSoundOffButtonClick");
    EXPECT_EQ(prefs.getInt(keys::Music), 0);
    EXPECT_TRUE(shown(mm.soundButtonOn));
    EXPECT_FALSE(shown(mm.soundButtonOff));
}

TEST_F(MainMenu, CoinTextsFollowTheStoreEveryFrame) {
    prefs.setInt(keys::TotalCash, 1234);
    MainMenuManager& mm = mainMenu();
    EXPECT_EQ(mm.totalCashText->text, "1234");  // set as it becomes active
    // Changed behind the menu's back: one frame without a handler call has to bring the new amount
    // to the texts.
    prefs.setInt(keys::TotalCash, 40);
    frames(1);
    EXPECT_EQ(mm.totalCashText1->text, "40");
    EXPECT_EQ(mm.totalCashText2->text, "40");
}

TEST_F(MainMenu, AvatarAndNameFromTheStore) {
    struct Case {
        int avatar;
        std::vector<bool> shownAfter;
        int storedAfter;
    };
    // Stored numbers count from 1 while the list counts from 0, so 3 shows Avatars[2]. 0 means
    // none chosen and shows the first picture, the same as 1; only the stored value tells them
    // apart.
    const Case cases[] = {
        {0, {true, false, false, false}, 0},
        {1, {true, false, false, false}, 1},
        {3, {false, false, true, false}, 3},
        {4, {false, false, false, true}, 4},
        {7, {true, false, false, false}, 0},  // no such avatar: mended to none chosen
    };
    prefs.setString(keys::NameAvatar, "Rosa");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.avatar);
        prefs.setInt(keys::Avatarr, c.avatar);
        MainMenuManager& mm = mainMenu();
        frames(1);
        std::vector<bool> seen;
        for (auto& a : mm.Avatars) seen.push_back(a->activeSelf());
        EXPECT_EQ(seen, c.shownAfter);
        EXPECT_EQ(prefs.getInt(keys::Avatarr), c.storedAfter);
        EXPECT_EQ(mm.TextofAvatar->text, "Rosa");
        world.destroy(mm.gameObject());
        frames(1);
    }
}

TEST_F(MainMenu, NextLevelRequestOpensTheLevelSelectionOnce) {
    // A static flag, so it can be set before the menu exists; activating the menu reads it and
    // clears it.
    GameManager::nextbtn = true;
    MainMenuManager& mm = mainMenu();
    EXPECT_FALSE(GameManager::nextbtn);
    EXPECT_TRUE(shown(mm.LevelSlect));
    EXPECT_FALSE(shown(mm.Mainmenu));

    // Puts the panels back by hand and activates again: if the request were still pending, the
    // level selection would open a second time.
    mm.LevelSlect->setActive(false);
    mm.Mainmenu->setActive(true);
    mm.gameObject().setActive(false);
    mm.gameObject().setActive(true);
    EXPECT_FALSE(shown(mm.LevelSlect));
    EXPECT_TRUE(shown(mm.Mainmenu));
}

TEST_F(MainMenu, PanelsLinksAndExit) {
    MainMenuManager& mm = mainMenu();
    frames(1);
    const std::pair<const char*, const Ref<GameObject>*> panels[] = {
        {"onSettingsPanelClick", &mm.settingsPanel},
        {"onCoinsPanelClick", &mm.coinsPanel},
        {"onAboutUsClick", &mm.aboutUsPanel},
        {"OnExitButtonClick", &mm.exitConfirmationPanel},
    };
    // Entry i closes the panel that entry i of the table above opens, so the two lists must keep
    // the same order.
    const char* backs[] = {"backFromSettingsPanel", "backFromCoinsPanel", "onAboutUsBackClick",
                           "onNoButtonClick"};
    for (int i = 0; i < 4; ++i) {
        call(mm, panels[i].first);
        EXPECT_TRUE(shown(*panels[i].second)) << panels[i].first;
        call(mm, backs[i]);
        EXPECT_FALSE(shown(*panels[i].second)) << backs[i];
    }

    call(mm, "onRateUsButtonClick");
    call(mm, "onMoreAppsButtonClick");
    call(mm, "onPrivacyPolicyButtonClick");
    call(mm, "linkOpener", std::string("https://citybus.example/social/like"));
    EXPECT_EQ(world.app().openedUrls,
              (std::vector<std::string>{mm.rateUsLink, mm.moreAppsLink, mm.privacyPolicyLink,
                                        "https://citybus.example/social/like"}));
    // The exit panel was opened and refused in the loop, and that must not have asked to quit.
    EXPECT_FALSE(world.app().quitRequested);
    call(mm, "onYesButtonClick");
    EXPECT_TRUE(world.app().quitRequested);
}

TEST_F(MainMenu, EmailEscapesSpacesAsPercentTwentyAndEncodesTheLineBreak) {
    LinkSettings::of(world).contactEmail = "team@citybus.example";
    MainMenuManager& mm = mainMenu();
    call(mm, "SendEmail", std::string("Bus feedback + ideas"));
    ASSERT_EQ(world.app().openedUrls.size(), 1u);
    // The space becomes %20 and the plus %2B, and the body opens with an encoded CR LF. The two
    // adjacent literals join into one, with a %20 split across them.
    EXPECT_EQ(world.app().openedUrls[0],
              "mailto:team@citybus.example?subject=Bus%20feedback%20%2B%20ideas&body=%0D%0ANew%"
              "20Vantrelle%20%3A");

    // Escaping works on UTF-8 bytes, so ü turns into the two escapes C3 BC and ß into C3 9F. The
    // last case holds characters that must pass unchanged.
    const std::pair<std::string, std::string> escapes[] = {
        {"a b", "a%20b"},         {"a+b", "a%2Bb"},
        {"r\r\nn", "r%0D%0An"},   {"Grüße", "Gr%C3%BC%C3%9Fe"},
        {"A-z_0.9*", "A-z_0.9*"},
    };
    for (const auto& [in, out] : escapes) EXPECT_EQ(mm.MyEscapeURL(in), out) << in;
}

TEST_F(MainMenu, CopyOutsideTheMenuSceneOnlyShowsNameAndSettings) {
    prefs.setInt(keys::Music, 1);
    prefs.setString(keys::NameAvatar, "Ola");
    prefs.setInt(keys::DriveModeToPlay, 1);
    // Kept inactive, because InMainScene has to be cleared before the first activation; otherwise
    // the menu would already have written its defaults and started the music.
    MainMenuManager& mm = mainMenu(false);
    mm.InMainScene = false;
    mm.gameObject().setActive(true);
    frames(1);
    EXPECT_EQ(mm.TextofAvatar->text, "Ola");
    EXPECT_TRUE(shown(mm.selectedRightDrivePanel));
    EXPECT_EQ(prefs.getInt(keys::Music), 1);
    EXPECT_EQ(prefs.getInt(keys::start), 0);  // no first-start defaults here
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(mm.backgroundSound.isSet());
    EXPECT_EQ(logged("0.5"), 0);
}
