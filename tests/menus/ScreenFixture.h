/*
 * Supplies the world, the preference store and the screen builders that the menu tests share. A
 * test writes preferences, calls a builder, which wires child objects and widgets into the
 * handler's fields, and then drives the screen with call(), clicks and frames(). Builders with an
 * activate flag turn the screen on as their last step; passing false leaves that to the test, for
 * fields that must differ before the first activation. The returned references point into world
 * and last only until the screen or the world is destroyed.
 */
#pragma once
// Small menu screens built in code the way the menu scene holds them: a screen object with
// its panels, radio looks, texts and controls as children, the handler component on the
// screen, fields filled before the screen becomes active.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/PrefKeys.h"
#include "menus/Avatarselection.h"
#include "menus/BusSelection.h"
#include "menus/LevelManager.h"
#include "menus/MainMenuManager.h"
#include "menus/ModeSelection.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"

namespace cb::test {

constexpr float kStep = 1.0f / 60.0f;

struct ScreenFixture : ::testing::Test {
    // Declared before world because world is constructed from it and members are built in this
    // order. On the way out world goes first, while prefs still exists.
    MemoryPreferenceStore prefs;
    World world{prefs};
    AudioSource* music = nullptr;

    ScreenFixture() {
        // Static values outlive a world, so they are reset before and after each test to keep one
        // test's values out of the next.
        ClassRegistry::resetAllStatics();
        GameObject& m = world.createObject("Music");
        // mainMenu() puts this source in no field, yet the menu plays its music through it, so the
        // handler has to find it in the world.
        m.setTag("Background Music");
        music = &m.addComponent<AudioSource>();
    }
    ~ScreenFixture() override { ClassRegistry::resetAllStatics(); }
    // A screen that hits a missing object or an index outside a list logs it and goes on;
    // in these fixtures every field is filled, so any such line is a fault.
    void TearDown() override {
        // rfind with position 0 matches only at the start of the line, so a message that mentions
        // an error further in does not fail the test.
        for (const std::string& line : world.log().captured())
            EXPECT_TRUE(line.rfind("content error", 0) != 0 && line.rfind("error", 0) != 0) << line;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kStep);
    }
    // Rounds to the nearest frame. 1.9 / kStep lands just under 114, and the cast alone would cut
    // that to 113.
    void seconds(double s) { frames(static_cast<int>(s / kStep + 0.5)); }

    GameObject& obj(const std::string& name, GameObject& parent, bool active = true) {
        GameObject& o = world.createObject(name, &parent);
        o.setActive(active);
        return o;
    }
    template <class T>
    T& widget(const std::string& name, GameObject& parent, bool active = true) {
        return obj(name, parent, active).addComponent<T>();
    }
    /// A screen root, inactive until the test turns it on.
    GameObject& screen(const std::string& name) {
        // Switched off before a handler is added, so activation can't come while the fields are
        // still empty.
        GameObject& s = world.createObject(name);
        s.setActive(false);
        return s;
    }

    // Counts exact, whole-line matches over everything captured since the last clear, whereas
    // logSinceMark() starts at the latest mark().
    int logged(const std::string& line) {
        const auto& c = world.log().captured();
        return static_cast<int>(std::count(c.begin(), c.end(), line));
    }
    std::vector<std::string> logSinceMark() { return world.log().sinceMark(); }
    /// Calls a handler by its registered name, as a binding or the scenario runner does.
    void call(Component& c, const std::string& handler, Arg arg = {}) {
        const MethodInfo* m = c.classInfo().findMethod(handler);
        // A failed ASSERT leaves only this function, not the calling test: the null method is not
        // invoked, the failure is recorded, and the test goes on.
        ASSERT_NE(m, nullptr) << handler << " is not registered";
        m->invoke(c, arg);
    }

    // --- the social texts, three per network, as the main menu and garage hold them -------
    template <class S>
    void socialTexts(S& s, GameObject& parent) {
        // Works for an S that has these twelve fields. The order ties field to name: i / 3 picks
        // the network and i % 3 + 1 the number, so i = 7 becomes shareText2 and lands in
        // sharetext2.
        Ref<Text>* texts[] = {&s.facebooktext1, &s.facebooktext2, &s.facebooktext3,
                              &s.twittertext1,  &s.twittertext2,  &s.twittertext3,
                              &s.sharetext1,    &s.sharetext2,    &s.sharetext3,
                              &s.youtubetext1,  &s.youtubetext2,  &s.youtubetext3};
        const char* names[] = {"facebook", "twitter", "share", "youtube"};
        for (int i = 0; i < 12; ++i)
            *texts[i] = widget<Text>(std::string(names[i / 3]) + "Text" + std::to_string(i % 3 + 1),
                                     parent);
    }

    MainMenuManager& mainMenu(bool activate = true) {
        GameObject& root = screen("MainMenuScreen");
        auto& mm = root.addComponent<MainMenuManager>();
        mm.Mainmenu = obj("Mainmenu", root);
        mm.LevelSlect = obj("LevelSelection", root, false);
        mm.settingsPanel = obj("Settings", root, false);
        mm.coinsPanel = obj("Coins", root, false);
        mm.aboutUsPanel = obj("AboutUs", root, false);
        mm.exitConfirmationPanel = obj("Exit", root, false);
        GameObject& drive = obj("Drive", root);
        // The chosen looks start hidden and the unchosen ones shown, so nothing is selected until
        // the handler acts on the store.
        mm.selectedLeftDrivePanel = obj("LeftOn", drive, false);
        mm.unselectedLeftDrivePanel = obj("LeftOff", drive);
        mm.selectedRightDrivePanel = obj("RightOn", drive, false);
        mm.unselectedRightDrivePanel = obj("RightOff", drive);
        GameObject& steer = obj("Steering", root);
        mm.selectedSteering = obj("WheelOn", steer, false);
        mm.unSelectedSteering = obj("WheelOff", steer);
        mm.selectedArrows = obj("ArrowsOn", steer, false);
        mm.UnselectedArrows = obj("ArrowsOff", steer);
        mm.soundButtonOn = widget<Button>("SoundOn", root);
        mm.soundButtonOff = widget<Button>("SoundOff", root, false);
        Slider& volume = widget<Slider>("Volume", root);
        // bindDynamic passes on the slider's own value, which is how setting 0.3 stores 0.3. The
        // effects slider gets no binding.
        volume.onValueChanged.bindDynamic(mm, "Sound");
        mm.volumeSlider = volume;
        mm.fxSlider = widget<Slider>("Fx", root);
        mm.totalCashText = widget<Text>("Cash", root);
        mm.totalCashText1 = widget<Text>("Cash1", root);
        mm.totalCashText2 = widget<Text>("Cash2", root);
        socialTexts(mm, root);
        mm.TextofAvatar = widget<Text>("PlayerName", root);
        for (int i = 0; i < 4; ++i)
            mm.Avatars.push_back(obj("Avatar" + std::to_string(i), root, i == 0));
        mm.rateUsLink = "https://citybus.example/store";
        mm.moreAppsLink = "https://citybus.example/apps";
        mm.privacyPolicyLink = "https://citybus.example/privacy";
        mm.MainAudio = std::make_shared<AudioClip>(AudioClip{"menu", 44100, {0.0f}});
        if (activate) root.setActive(true);
        return mm;
    }

    ModeSelection& modeSelection(bool activate = true) {
        GameObject& root = screen("ModeSelection");
        auto& ms = root.addComponent<ModeSelection>();
        // This order puts Night before Snow, unlike the level lists in levelSelection().
        const char* modes[] = {"Day", "Autumn", "Night", "Snow"};  // Night's entry is 2
        for (int i = 0; i < 4; ++i) {
            GameObject& b = obj(modes[i], root);
            b.addComponent<Button>();
            ms.modesButtons.push_back(b);
            ms.lockImages.push_back(obj(std::string(modes[i]) + "Lock", b, i == 2));
        }
        ms.NightMoodPannal = obj("NightBuyPanel", root, false);
        ms.nightBuyButton = obj("BuyButton", *ms.NightMoodPannal);
        ms.nightOwnedNote = obj("Owned", *ms.NightMoodPannal, false);
        ms.nightOfferText = widget<Text>("Offer", *ms.NightMoodPannal);
        ms.freeCoinsPanel = obj("FreeCoins", root, false);
        ms.totalCoinsText = widget<Text>("Cash", root);
        for (int i = 0; i < 3; ++i)
            ms.CrossPromoAds.push_back(obj("Promo" + std::to_string(i), root, false));
        if (activate) root.setActive(true);
        return ms;
    }

    LevelManager& levelSelection(bool activate = true) {
        GameObject& root = screen("LevelSelection");
        auto& lm = root.addComponent<LevelManager>();
        // Both tables and modeTexts must keep the order day, autumn, snow, night, since one mode
        // index serves the panels, the lists and the titles.
        List<Ref<Button>>* levels[] = {&lm.dayLevels, &lm.autumnLevels, &lm.snowLevels,
                                       &lm.nightLevels};
        List<Ref<Button>>* covers[] = {&lm.dayLevelsPanelShower, &lm.autumnLevelsPanelShower,
                                       &lm.snowLevelsPanelShower, &lm.nightLevelsPanelShower};
        for (int m = 0; m < 4; ++m) {
            GameObject& panel = obj("Mode" + std::to_string(m), root, false);
            lm.levelsBasedOnModes.push_back(panel);
            for (int j = 0; j < 10; ++j) {
                const std::string n = std::to_string(10 * m + j);
                Button& b = widget<Button>("Level" + n, panel);
                // A level starts closed with its cover shown, so an open level in a test is the
                // handler's doing.
                b.interactable = false;
                // The global number is fixed into the binding: mode 2, position 7 sends 27.
                // Handlers are bound by name as text, so renaming one has to be followed here.
                b.onClick.bind(lm, "OnLevelButtonClick", 10 * m + j);
                levels[m]->push_back(b);
                covers[m]->push_back(widget<Button>("Cover" + n, panel));
            }
        }
        lm.modeTexts = List<std::string>{"DAY MODE", "AUTUMN MODE", "SNOW MODE", "NIGHT MODE"};
        lm.ModeTextToShow = widget<Text>("Title", root);
        lm.adsLoadingScreen = obj("AdsLoading", root, false);
        if (activate) root.setActive(true);
        return lm;
    }

    BusSelection& garage(bool activate = true) {
        GameObject& root = screen("Garage");
        auto& bs = root.addComponent<BusSelection>();
        GameObject& turntable = obj("Turntable", root);
        // The lists are parallel, with entry i of each belonging to bus i. Prices are texts: FREE,
        // 3000, 6000, 9000. Bus 3 gets slider values of about 0.7, 0.8 and 0.9.
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i);
            bs.buses.push_back(obj("Bus" + n, turntable));
            bs.busesResetPositions.push_back(obj("BusPose" + n, turntable));
            bs.buyBusButtons.push_back(widget<Button>("Buy" + n, root, false));
            bs.busPrices.push_back(i == 0 ? "FREE" : std::to_string(3000 * i));
            bs.accelerationSliderValue.push_back(0.4f + 0.1f * i);
            bs.handlingSliderValue.push_back(0.5f + 0.1f * i);
            bs.brakeSliderValue.push_back(0.3f + 0.2f * i);
        }
        bs.leftArrowButton = widget<Button>("Prev", root);
        bs.rightArrowButton = widget<Button>("Next", root);
        bs.playButton = widget<Button>("Play", root);
        Image& badge = widget<Image>("PriceBadge", root);
        badge.gameObject().addComponent<Button>();
        bs.busPriceImage = badge;
        bs.busPriceText = widget<Text>("Price", badge.gameObject());
        bs.accelerationSlider = widget<Slider>("Acceleration", root);
        bs.handlingSlider = widget<Slider>("Handling", root);
        bs.brakeSlider = widget<Slider>("Brake", root);
        bs.successfulPurchasePanel = obj("Bought", root, false);
        bs.UnSuccessfulPurchasePanel = obj("TooFewCoins", root, false);
        bs.freeCoinsPanel = obj("FreeCoins", root, false);
        bs.totalCash = widget<Text>("Cash", root);
        bs.totalCash1 = widget<Text>("Cash1", root);
        socialTexts(bs, root);
        bs.buttonClickSound = widget<AudioSource>("Click", root);
        bs.MainAudio = std::make_shared<AudioClip>(AudioClip{"garage", 44100, {0.0f}});
        if (activate) root.setActive(true);
        return bs;
    }

    Avatarselection& avatarPanel() {
        // Unlike the other builders this doesn't start from screen(): the root is not switched
        // off, and the handler sits on it rather than on the panel.
        GameObject& root = world.createObject("AvatarScene");
        GameObject& panel = obj("AvatarPanel", root);
        auto& av = root.addComponent<Avatarselection>();
        av.Avatarselectionn = panel;
        av.MainMenu = obj("MainMenu", root, false);
        InputField& field = widget<InputField>("Name", panel);
        field.onValueChanged.bind(av, "SOnValueChange");
        field.onEndEdit.bind(av, "OnEndEdit");
        av.name = field;
        av.nameHint = obj("NameHint", panel, false);
        // Names count from 1 and the list from 0, so Chosen3 is chosenMarks[2].
        for (int i = 0; i < 4; ++i) av.chosenMarks.push_back(obj("Chosen" + std::to_string(i + 1), panel, false));
        return av;
    }
};

// For an object reference this plain overload wins over the template below, which reaches the
// object through a component. Both need a reference that is set. As a non-template function in a
// header it must be inline, since several test files include it.
inline bool shown(const Ref<GameObject>& o) {
    return o->activeSelf();
}
template <class T>
bool shown(const Ref<T>& c) {
    return c->gameObject().activeSelf();
}

}  // namespace cb::test
