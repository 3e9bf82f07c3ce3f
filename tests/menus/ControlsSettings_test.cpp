#include "menus/ControlsSettings.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/GameHarness.h"
#include "common/PrefKeys.h"
#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SqlitePreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/KeyBindings.h"
#include "vehicle/carRigidBody.h"

namespace cb {
namespace {

namespace fs = std::filesystem;
constexpr float kFrame = test::kGameFrame;

// The game on a store file of its own, opened again for "after a restart".
struct KeyRemapping : ::testing::Test {
    fs::path dir;
    std::unique_ptr<Game> game;
    World* world = nullptr;

    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "citybus-keys-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        start();
    }
    void TearDown() override {
        game.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void start() {
        game.reset();
        game = test::quietGame((dir / "prefs.db").string());
        world = &game->world();
        world->prefs().setInt(keys::FirstTime, 1);
    }
    void run(double seconds) { test::runFor(*world, seconds); }
    void tap(Key k) {
        world->input().setKey(k, true);
        world->frame(kFrame);
        world->input().setKey(k, false);
        world->frame(kFrame);
    }
    GameObject& object(const std::string& path) { return test::objectAt(*world, path); }
    void click(const std::string& path) { test::clickAt(*world, path); }
    // The menu's settings on their controls page.
    ControlsSettings& openControls() {
        world->loadSceneNow(1);
        run(0.3);
        click("SettingsButton");
        click("SettingsPanel/Card/Tabs/ControlsTab");
        auto* page = object("SettingsPanel/Card/Pages/Controls").getComponent<ControlsSettings>();
        EXPECT_TRUE(page && page->isActiveAndEnabled());
        return *page;
    }
    std::string slotText(const std::string& row, const char* slot) {
        return object("SettingsPanel/Card/Pages/Controls/" + row + "Row/" + slot).getComponentInChildren<Text>()->text;
    }
    std::string message() { return object("SettingsPanel/Card/Pages/Controls/Message").getComponent<Text>()->text; }
};

// Through the page as a player does it: a slot, then the key. A taken or reserved key is
// refused with the reason, Esc keeps the old one, and the new key is the action's now.
TEST_F(KeyRemapping, TheControlsPageBindsRefusesAndResets) {
    ControlsSettings& page = openControls();
    EXPECT_EQ(slotText("Horn", "Key1"), "H");

    click("SettingsPanel/Card/Pages/Controls/HornRow/Key1");
    EXPECT_EQ(slotText("Horn", "Key1"), "…");
    tap(Key::L);  // the headlights' key
    EXPECT_NE(message().find("L is already used for Headlights"), std::string::npos) << message();
    EXPECT_EQ(slotText("Horn", "Key1"), "H");
    EXPECT_EQ(world->input().bindings.keys(Action::Horn)[0], Key::H);

    click("SettingsPanel/Card/Pages/Controls/HornRow/Key1");
    tap(Key::Tab);
    EXPECT_NE(message().find("kept for the game"), std::string::npos) << message();

    // Esc while waiting keeps the key and leaves the settings open.
    click("SettingsPanel/Card/Pages/Controls/HornRow/Key1");
    tap(Key::Escape);
    EXPECT_EQ(page.waitingSlot(), -1);
    EXPECT_TRUE(object("SettingsPanel").activeInHierarchy());
    EXPECT_EQ(slotText("Horn", "Key1"), "H");

    // Enter presses the focused slot; the Enter itself is not taken as its key.
    Selectable* second = object("SettingsPanel/Card/Pages/Controls/HornRow/Key2").getComponent<Selectable>();
    auto* ui = world->module<UiSystem>();
    for (int i = 0; i < 80 && ui->focused() != second; ++i) ui->moveFocus(1);
    ASSERT_EQ(ui->focused(), second);
    tap(Key::Enter);
    EXPECT_EQ(slotText("Horn", "Key2"), "…");
    tap(Key::G);
    EXPECT_EQ(slotText("Horn", "Key2"), "G");
    EXPECT_EQ(world->prefs().getString(keys::keysForKey("Horn")), "h,g");

    click("SettingsPanel/Card/Pages/Controls/HornRow/Pad");
    tap(Key::J);  // a key is no pad button: still waiting
    EXPECT_EQ(page.waitingSlot(), static_cast<int>(Action::Horn) * ControlsSettings::kSlots + 2);
    world->input().setPad(PadButton::A, true);  // the prompt's button
    world->frame(kFrame);
    world->input().setPad(PadButton::A, false);
    world->frame(kFrame);
    EXPECT_NE(message().find("already used for Load / unload / OK"), std::string::npos) << message();
    click("SettingsPanel/Card/Pages/Controls/HornRow/Pad");
    world->input().setPad(PadButton::Guide, true);
    world->frame(kFrame);
    world->input().setPad(PadButton::Guide, false);
    world->frame(kFrame);
    EXPECT_EQ(slotText("Horn", "Pad"), "Guide");

    click("SettingsPanel/Card/Pages/Controls/ResetButton");
    EXPECT_EQ(world->input().bindings, ActionBindings{});
    EXPECT_EQ(slotText("Horn", "Key2"), "-");
    EXPECT_EQ(slotText("Horn", "Pad"), "X");
    EXPECT_EQ(keybindings::load(world->prefs()), ActionBindings{});

    // Esc, with nothing waiting, goes back as on any panel.
    tap(Key::Escape);
    EXPECT_FALSE(object("SettingsPanel").activeInHierarchy());
}

// Every action moved to a key and a pad button of its own answers them after a restart, and
// no longer answers its defaults.
TEST_F(KeyRemapping, EveryRemappedKeyWorksAfterARestart) {
    const Key fresh[] = {Key::F1,   Key::F2,   Key::F3,   Key::F4,   Key::F5,   Key::F6,   Key::F7,  Key::F8,
                         Key::F9,   Key::F10,  Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5, Key::Num6};
    static_assert(std::size(fresh) == kActionCount);
    ActionBindings moved;
    for (const ActionInfo& a : actionTable()) {
        ASSERT_TRUE(moved.bindKey(a.action, 0, Key::Unknown));
        ASSERT_TRUE(moved.bindKey(a.action, 1, Key::Unknown));
    }
    for (const ActionInfo& a : actionTable()) ASSERT_TRUE(moved.bindKey(a.action, 0, fresh[static_cast<int>(a.action)]));
    // The pad buttons turned round: each action takes the next one's button.
    const auto table = actionTable();
    for (std::size_t i = 0; i < table.size(); ++i) moved.setPad(table[i].action, table[(i + 1) % table.size()].pad);
    keybindings::save(world->prefs(), moved);
    game.reset();
    {
        // They are settings: kept in the settings file, which --reset-settings clears.
        auto quiet = [](const std::string&) {};
        SqlitePreferenceStore settings(Game::settingsFile((dir / "prefs.db").string()), quiet);
        EXPECT_EQ(settings.getString(keys::keysForKey("Horn")), "f7");
        SqlitePreferenceStore progress(dir / "prefs.db", quiet);
        EXPECT_EQ(progress.typeOf(keys::keysForKey("Horn")), PreferenceStore::Type::Missing);
    }

    start();  // the same store, a new run of the game
    world->loadSceneNow(1);
    run(0.1);
    Input& in = world->input();
    EXPECT_EQ(in.bindings, moved);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ActionInfo& a = table[i];
        SCOPED_TRACE(a.id);
        in.setKey(fresh[i], true);
        EXPECT_TRUE(in.action(a.action));
        in.setKey(fresh[i], false);
        in.setKey(a.keys[0], true);
        EXPECT_FALSE(in.action(a.action)) << "the old key still works";
        in.setKey(a.keys[0], false);
        const PadButton p = table[(i + 1) % table.size()].pad;
        if (p == PadButton::LeftTrigger || p == PadButton::RightTrigger) {
            in.setTriggers(p == PadButton::LeftTrigger ? 1.0f : 0.0f, p == PadButton::RightTrigger ? 1.0f : 0.0f);
            EXPECT_TRUE(in.action(a.action));
            in.setTriggers(0, 0);
        } else if (p != PadButton::None) {
            in.setPad(p, true);
            EXPECT_TRUE(in.action(a.action));
            in.setPad(p, false);
        }
        in.endFrame();
    }
}

// In a level after a restart the remapped keys drive the controls: the horn on its new key,
// the accelerator's new key burning fuel.
TEST_F(KeyRemapping, RemappedKeysDriveTheLevelAfterARestart) {
    openControls();
    click("SettingsPanel/Card/Pages/Controls/HornRow/Key1");
    tap(Key::G);
    click("SettingsPanel/Card/Pages/Controls/ThrottleRow/Key2");
    tap(Key::K);
    ASSERT_EQ(world->input().bindings.keys(Action::Throttle)[1], Key::K);

    start();
    world->loadSceneNow(2);
    run(0.3);
    click("StartObjectivePanel/Card/OkButton");
    run(0.2);
    GameManager& gm = *GameManager::instance;
    world->input().setKey(Key::H, true);
    world->frame(kFrame);
    EXPECT_FALSE(gm.horn->isPlaying());
    world->input().setKey(Key::H, false);
    world->input().setKey(Key::G, true);
    world->frame(kFrame);
    EXPECT_TRUE(gm.horn->isPlaying());
    world->input().setKey(Key::G, false);
    world->frame(kFrame);

    world->input().setKey(Key::K, true);
    run(1);
    EXPECT_TRUE(carRigidBody::checkk);
    EXPECT_LT(carRigidBody::Instance->currentamount, 100);
    world->input().setKey(Key::K, false);
    run(0.1);
    EXPECT_FALSE(carRigidBody::checkk);
}

}  // namespace
}  // namespace cb
