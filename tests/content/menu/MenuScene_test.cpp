// The menu scene as built for the game: every control is bound to handlers that exist, a
// press on each control on a fresh store logs no error, the back buttons and the way to the
// garage switch the modules as a player expects, and open panels cover what lies beneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/PrefKeys.h"
#include "content/Sounds.h"
#include "content/menu/MenuScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/sceneSwitchManager.h"

namespace cb::test {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// Holds a preference store, a world and the UI module for one test. The constructor registers the
// menu scene without loading it, so a test can write preferences first and then call open(). The
// store is declared before the world because the world is constructed with a reference to it and
// must be destroyed first.
struct MenuSceneTest : ::testing::Test {
    MemoryPreferenceStore prefs;
    World world{prefs};
    UiSystem* ui = nullptr;

    MenuSceneTest() {
        ClassRegistry::resetAllStatics();
        ui = &world.addModule(std::make_unique<UiSystem>(world));
        world.registerScene(1, "Menu", buildMenuScene);
    }
    ~MenuSceneTest() override {
        // The garage's DRIVE starts the level's songs on a thread that must end first.
        content::waitForSounds();
        // The members are destroyed after this body, so the world still exists while the statics
        // are reset, and the songs' thread has already ended.
        ClassRegistry::resetAllStatics();
    }

    // Writes the first-start flag before loading, then runs one frame so that the scene has been
    // through an update when the test looks at it. The default of 1 leaves the avatar panel
    // closed; 0 stands for a first start and brings it up.
    void open(int firstTime = 1) {
        prefs.setInt(keys::FirstTime, firstTime);
        world.loadSceneNow(1);
        world.frame(kStep);
    }
    // Throws on an unknown path, so a renamed object fails the test with its path in the message
    // instead of a null dereference. The helpers below rely on this and go on to use the result
    // unchecked.
    GameObject& at(const std::string& path) {
        GameObject* o = world.findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // The object at the path must carry a Button, since the component pointer is dereferenced
    // straight away.
    Button& button(const std::string& path) { return *at(path).getComponent<Button>(); }
    bool active(const std::string& path) { return at(path).activeInHierarchy(); }
    // Picks the captured log lines that begin with one of the two prefixes; rfind with position 0
    // matches at the start of the line, so a line that merely mentions an error further on is not
    // counted.
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const std::string& l : world.log().captured())
            if (l.rfind("content error", 0) == 0 || l.rfind("error", 0) == 0) out.push_back(l);
        return out;
    }
    // Being reachable is more than being active: the UI system lists the controls a player can get
    // at, and one lying under an open panel is active but not in that list.
    bool reachable(const std::string& path) {
        auto* control = at(path).getComponent<Selectable>();
        auto all = ui->reachableControls();
        return std::find(all.begin(), all.end(), control) != all.end();
    }
};

// A template because buttons, sliders and input fields may use different event types. The
// dead-target check is an ASSERT, as the next line reads the target's class; it leaves this
// function alone, so the caller carries on with the next control.
template <class E>
void expectResolvable(const E& event, const GameObject& owner, const char* what) {
    for (const Binding& b : event.bindings()) {
        ASSERT_TRUE(b.target.alive()) << owner.path() << " " << what << " aims at a dead object";
        EXPECT_NE(b.target->classInfo().findMethod(b.handler), nullptr)
            << owner.path() << " " << what << " binds unknown " << b.target->classInfo().name << "." << b.handler;
    }
}

TEST_F(MenuSceneTest, EveryControlIsBoundToHandlersThatExist) {
    open();
    std::vector<std::string> unbound;
    world.forEachObject([&](GameObject& o) {
        if (auto* b = o.getComponent<Button>()) {
            // A button counts as bound when it has a click or a press handler, so one that acts on
            // press alone is not reported.
            if (b->onClick.bindings().empty() && b->onPress.bindings().empty()) unbound.push_back(o.path());
            expectResolvable(b->onClick, o, "click");
        }
        if (auto* s = o.getComponent<Slider>()) expectResolvable(s->onValueChanged, o, "value");
        if (auto* f = o.getComponent<InputField>()) {
            EXPECT_FALSE(f->onEndEdit.bindings().empty()) << o.path();
            expectResolvable(f->onValueChanged, o, "value");
            expectResolvable(f->onEndEdit, o, "end of edit");
        }
    });
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list here or in the similar checks below.
    EXPECT_TRUE(unbound.empty()) << "no binding on " << unbound.front();
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// Each control pressed once, with its screen and panel opened first, as a player would reach
// it on a fresh store: whatever it runs finds the objects and list entries it needs.
TEST_F(MenuSceneTest, PressingEachControlOnAFreshStoreLogsNoError) {
    open(0);
    auto& switcher = *world.findComponent<sceneSwitchManager>(true);
    // Paths are collected instead of pointers because a click may change the scene. Each is looked
    // up again just before its press, and one that no longer resolves is skipped.
    std::vector<std::string> paths;
    world.forEachObject([&](GameObject& o) {
        if (o.getComponent<Button>()) paths.push_back(o.path());
    });
    int pressed = 0;
    for (const std::string& path : paths) {
        GameObject* o = world.findPath(path);
        if (!o) continue;
        // Open the module that holds it, then every panel between the module and the control.
        std::vector<GameObject*> chain;
        // Runs from the control up to its root, so the module that holds it can be found by
        // comparing pointers, and the reversed walk below activates parents before their children.
        for (GameObject* p = o; p; p = p->parent()) chain.push_back(p);
        for (int m = 0; m < switcher.allModules.length(); ++m)
            if (std::find(chain.begin(), chain.end(), switcher.allModules[m].get()) != chain.end())
                switcher.turnOnModule(m);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->setActive(true);
        Button& b = *o->getComponent<Button>();
        // A control that is still not operable is passed over and does not add to the count.
        if (!b.operable()) continue;
        b.click();
        // A frame after the click lets deferred work run and log its errors before the next
        // control is opened.
        world.frame(kStep);
        ++pressed;
    }
    // Keeps the test from passing because nearly all the controls were skipped.
    EXPECT_GT(pressed, 100);
    const auto e = errors();
    EXPECT_TRUE(e.empty()) << e.size() << " errors, the first: " << e.front();
}

TEST_F(MenuSceneTest, BackButtonsAndTheWayToTheGarage) {
    open();
    EXPECT_TRUE(active("MenuCanvas/MainMenu"));
    EXPECT_FALSE(active("MenuCanvas/MainMenu/AvatarPanel"));
    button("MenuCanvas/MainMenu/PlayButton").click();
    button("MenuCanvas/ModeSelection/SnowMode").click();
    EXPECT_EQ(prefs.getInt(keys::ModeToPlay), 2);
    EXPECT_TRUE(active("MenuCanvas/LevelSelection/SnowLevels"));
    button("MenuCanvas/LevelSelection/SnowLevels/Level1").click();
    EXPECT_EQ(prefs.getInt(keys::LevelToPlay), 20);
    EXPECT_TRUE(active("MenuCanvas/Garage"));
    EXPECT_FALSE(active("MenuCanvas/LevelSelection"));
    // The garage was the way in's one-shot target: a mode button now opens the levels again.
    button("MenuCanvas/Garage/BackButton").click();
    EXPECT_TRUE(active("MenuCanvas/LevelSelection"));
    // Leaving the garage must also hide the bus on show, which lies outside the canvas and so is
    // not hidden along with the garage panel.
    EXPECT_FALSE(active("Showroom/Display Stand/Bus 0"));
    button("MenuCanvas/LevelSelection/BackButton").click();
    EXPECT_TRUE(active("MenuCanvas/ModeSelection"));
    button("MenuCanvas/ModeSelection/DayMode").click();
    EXPECT_TRUE(active("MenuCanvas/LevelSelection"));
    EXPECT_FALSE(active("MenuCanvas/Garage"));
    button("MenuCanvas/LevelSelection/BackButton").click();
    button("MenuCanvas/ModeSelection/BackButton").click();
    EXPECT_TRUE(active("MenuCanvas/MainMenu"));
    EXPECT_FALSE(active("MenuCanvas/ModeSelection"));
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(MenuSceneTest, AboutShowsTheVersionAndTheLibrariesLicences) {
    open();
    button("MenuCanvas/MainMenu/Links/AboutUsButton").click();
    // The panel opens on the click, and a frame passes before the UI system is asked what can be
    // reached.
    world.frame(kStep);
    EXPECT_TRUE(reachable("MenuCanvas/MainMenu/AboutUsPanel/Card/CloseButton"));
    EXPECT_EQ(at("MenuCanvas/MainMenu/AboutUsPanel/Card/Version").getComponent<Text>()->text,
              std::string("Version ") + CITYBUS_VERSION);
    std::string libraries;
    GameObject& list = at("MenuCanvas/MainMenu/AboutUsPanel/Card/Licences");
    // Joins the texts of the list's children into one string, so the names are found whichever
    // entry holds them. Each child must have a Text component.
    for (std::size_t i = 0; i < list.childCount(); ++i)
        libraries += list.child(static_cast<long long>(i)).getComponent<Text>()->text + "\n";
    for (const char* name : {"SDL 2", "Bullet Physics", "SQLite", "libepoxy", "stb", "GLM", "JSON", "DejaVu"})
        EXPECT_NE(libraries.find(name), std::string::npos) << name;
    EXPECT_NE(libraries.find("licence"), std::string::npos);
}

TEST_F(MenuSceneTest, PickingALevelOpensTheGarageOnce) {
    open();
    button("MenuCanvas/MainMenu/PlayButton").click();
    button("MenuCanvas/ModeSelection/DayMode").click();
    world.frame(kStep);
    AudioSource& music = *at("Background Music").getComponent<AudioSource>();
    // Both baselines are taken just before the click, because playCount() keeps adding up and the
    // log may already hold lines from loading. A garage opened twice by one pick would give a
    // count of 2 or a second start.
    const unsigned starts = music.playCount();
    world.log().mark();
    button("MenuCanvas/LevelSelection/DayLevels/Level1").click();
    EXPECT_TRUE(active("MenuCanvas/Garage"));
    EXPECT_EQ(world.log().countSinceMark("Vehicle Selection Enabled"), 1);
    EXPECT_EQ(music.playCount(), starts + 1) << "the garage starts its music once";
}

// The menu holds only its own song: the level's two are made while the loading screen shows.
TEST_F(MenuSceneTest, TheLevelsSongsAreMadeOnlyOnceTheBusIsDriven) {
    open();
    button("MenuCanvas/MainMenu/PlayButton").click();
    button("MenuCanvas/ModeSelection/DayMode").click();
    world.frame(kStep);
    button("MenuCanvas/LevelSelection/DayLevels/Level1").click();
    world.frame(kStep);
    EXPECT_FALSE(content::driveMusicStarted()) << "the menu made the level's songs";
    button("MenuCanvas/Garage/PlayButton").click();
    EXPECT_TRUE(content::driveMusicStarted());
    const content::DriveMusic songs = content::driveMusic();
    // Both clips are checked before their names and lengths are read through the pointers.
    ASSERT_TRUE(songs.musicDrive1 && songs.musicDrive2);
    EXPECT_EQ(songs.musicDrive1->name, "musicDrive1");
    EXPECT_EQ(songs.musicDrive2->name, "musicDrive2");
    for (const AudioClipPtr& clip : {songs.musicDrive1, songs.musicDrive2}) EXPECT_GE(clip->lengthSeconds(), 30.0f);
}

// The name and face chosen at the first start can be changed later from the driver card.
TEST_F(MenuSceneTest, TheDriverCardOpensTheAvatarPanelAgain) {
    // The stored name and face go in before open(), so the menu finds them as it would on a later
    // start.
    prefs.setString(keys::NameAvatar, "Rosa");
    prefs.setInt(keys::Avatarr, 3);
    open();
    const std::string panel = "MenuCanvas/MainMenu/AvatarPanel";
    ASSERT_FALSE(active(panel));
    Button* card = at("MenuCanvas/MainMenu/Player").getComponent<Button>();
    ASSERT_NE(card, nullptr) << "the driver card is not a button";
    card->click();
    world.frame(kStep);
    EXPECT_TRUE(active(panel));
    InputField& field = *at(panel + "/Card/NameField").getComponent<InputField>();
    EXPECT_EQ(field.text(), "Rosa");
    EXPECT_TRUE(active(panel + "/Card/Avatar3/Chosen"));
    EXPECT_FALSE(active(panel + "/Card/Avatar1/Chosen"));

    // The name is changed inside a begin and end of edit, as typing would do it, so the
    // end-of-edit handlers get their turn before NextButton is pressed.
    field.beginEdit();
    field.setText("Sam");
    field.endEdit();
    button(panel + "/Card/Avatar2").click();
    button(panel + "/Card/NextButton").click();
    world.frame(kStep);
    EXPECT_FALSE(active(panel));
    // The new choice must reach both the store and the card in the main menu, without loading the
    // scene again.
    EXPECT_EQ(prefs.getString(keys::NameAvatar), "Sam");
    EXPECT_EQ(prefs.getInt(keys::Avatarr), 2);
    EXPECT_EQ(at("MenuCanvas/MainMenu/Player/PlayerName").getComponent<Text>()->text, "Sam");
    EXPECT_TRUE(active("MenuCanvas/MainMenu/Player/Avatars/Avatar2"));
    EXPECT_FALSE(active("MenuCanvas/MainMenu/Player/Avatars/Avatar3")) << "only the new face shows";
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(MenuSceneTest, OpenPanelsCoverTheControlsBeneath) {
    open(0);  // first start: the avatar panel is up
    world.frame(kStep);
    EXPECT_TRUE(reachable("MenuCanvas/MainMenu/AvatarPanel/Card/NextButton"));
    EXPECT_FALSE(reachable("MenuCanvas/MainMenu/PlayButton"));
    at("MenuCanvas/MainMenu/AvatarPanel/Card/NameField").getComponent<InputField>()->setText("Ann");
    button("MenuCanvas/MainMenu/AvatarPanel/Card/NextButton").click();
    world.frame(kStep);
    EXPECT_TRUE(reachable("MenuCanvas/MainMenu/PlayButton"));

    // A bus just bought: its buy button stays until OK, under the success panel.
    prefs.setInt(keys::TotalCash, 5000);
    auto& switcher = *world.findComponent<sceneSwitchManager>(true);
    switcher.turnOnModule(1);
    button("MenuCanvas/Garage/NextButton").click();
    world.frame(kStep);
    EXPECT_TRUE(reachable("MenuCanvas/Garage/BuyButton1"));
    button("MenuCanvas/Garage/BuyButton1").click();
    world.frame(kStep);
    // The buy button is active but unreachable at this point, which shows that the success panel
    // covers it and has not merely hidden it.
    EXPECT_TRUE(active("MenuCanvas/Garage/BuyButton1"));
    EXPECT_FALSE(reachable("MenuCanvas/Garage/BuyButton1"));
    EXPECT_TRUE(reachable("MenuCanvas/Garage/SuccessfulPurchasePanel/Card/OkButton"));
    EXPECT_EQ(prefs.getInt(keys::TotalCash), 2000);
}

}  // namespace
}  // namespace cb::test
