#include "platform/core/InputActions.h"

#include <set>

#include <gtest/gtest.h>

#include "platform/core/Input.h"

namespace cb {
namespace {

TEST(ActionTable, DefaultsAreFreeOfConflictsAndReservedKeys) {
    std::set<Key> keys;
    std::set<PadButton> pads;
    std::set<std::string> ids;
    for (const ActionInfo& a : actionTable()) {
        EXPECT_TRUE(ids.insert(a.id).second) << a.id;
        EXPECT_EQ(actionFromId(a.id), a.action) << a.id;
        for (Key k : a.keys) {
            if (k == Key::Unknown) continue;
            EXPECT_FALSE(reservedKey(k)) << a.id;
            EXPECT_TRUE(keys.insert(k).second) << keyName(k) << " twice, second time for " << a.id;
        }
        if (a.pad != PadButton::None) {
            EXPECT_TRUE(pads.insert(a.pad).second) << padButtonName(a.pad) << " for " << a.id;
        }
    }
    // Every driving-screen control the player needs reaches a key and a pad button.
    for (Action a : {Action::EngineStart, Action::Horn, Action::Headlights, Action::IndicatorLeft,
                     Action::IndicatorRight, Action::Confirm, Action::Radio, Action::Camera, Action::LookBack,
                     Action::Recovery, Action::Pause}) {
        EXPECT_NE(actionInfo(a).keys[0], Key::Unknown) << actionInfo(a).id;
        EXPECT_NE(actionInfo(a).pad, PadButton::None) << actionInfo(a).id;
    }
}

TEST(ActionTable, KeyAndPadNamesReadBack) {
    for (std::size_t i = 1; i < static_cast<std::size_t>(Key::Count); ++i) {
        const Key k = static_cast<Key>(i);
        EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
    }
    for (std::size_t i = 1; i < static_cast<std::size_t>(PadButton::Count); ++i) {
        const PadButton b = static_cast<PadButton>(i);
        EXPECT_EQ(padButtonFromName(padButtonName(b)), b) << padButtonName(b);
    }
    EXPECT_EQ(keyFromName("esc"), Key::Escape);
    EXPECT_EQ(keyFromName("nonsense"), Key::Unknown);
}

TEST(ActionBindings, BindingRefusesConflictsAndReservedKeysWithAReason) {
    struct Case {
        const char* what;
        Action action;
        std::size_t slot;
        Key key;
        bool ok;
        const char* reason;  // a part of the message the player reads
    };
    const Case cases[] = {
        {"a free key", Action::Horn, 0, Key::G, true, ""},
        {"a key of another action", Action::Horn, 0, Key::L, false, "already used for Headlights"},
        {"Esc is the game's own", Action::Pause, 1, Key::Escape, false, "kept for the game"},
        {"F11 too", Action::Horn, 1, Key::F11, false, "kept for the game"},
        {"its own key again", Action::Throttle, 0, Key::Up, true, ""},
        {"a slot past the last", Action::Horn, kKeysPerAction, Key::G, false, ""},
    };
    for (const Case& c : cases) {
        ActionBindings b;
        const ActionBindings before = b;
        std::string why;
        EXPECT_EQ(b.bindKey(c.action, c.slot, c.key, &why), c.ok) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        if (!c.ok) {
            EXPECT_EQ(b, before) << c.what << " changed the bindings";
        }
    }

    ActionBindings b;
    // The action's own other key moves to the slot asked for instead of being listed twice.
    ASSERT_TRUE(b.bindKey(Action::Throttle, 0, Key::W));
    EXPECT_EQ(b.keys(Action::Throttle)[0], Key::W);
    EXPECT_EQ(b.keys(Action::Throttle)[1], Key::Unknown);
    // A freed key can go to another action.
    ASSERT_TRUE(b.bindKey(Action::Horn, 1, Key::Up));
    EXPECT_EQ(b.actionOfKey(Key::Up), Action::Horn);

    std::string why;
    EXPECT_FALSE(b.bindPad(Action::Horn, PadButton::A, &why));
    EXPECT_NE(why.find("already used for Load / unload / OK"), std::string::npos) << why;
    EXPECT_TRUE(b.bindPad(Action::Horn, PadButton::Guide));
    b.resetToDefaults();
    EXPECT_EQ(b, ActionBindings{});
}

TEST(ActionBindings, TheStoredFormReadsBack) {
    ActionBindings b;
    ASSERT_TRUE(b.bindKey(Action::Horn, 1, Key::Kp5));
    EXPECT_EQ(b.keysText(Action::Horn), "h,kp5");
    EXPECT_EQ(b.keysLabel(Action::Horn), "H / Num 5");
    ActionBindings c;
    ASSERT_TRUE(c.setKeysText(Action::Horn, "h,kp5"));
    EXPECT_EQ(c, b);

    // No key at all is a choice too, and shows as a dash.
    ASSERT_TRUE(c.setKeysText(Action::Horn, "none"));
    EXPECT_EQ(c.keys(Action::Horn)[0], Key::Unknown);
    EXPECT_EQ(c.keysLabel(Action::Horn), "-");
    // Text that names nothing usable leaves the action as it was; unknown and reserved
    // names are dropped from what is usable.
    EXPECT_FALSE(c.setKeysText(Action::Radio, ""));
    EXPECT_FALSE(c.setKeysText(Action::Radio, "banana,escape"));
    EXPECT_EQ(c.keys(Action::Radio)[0], Key::M);
    ASSERT_TRUE(c.setKeysText(Action::Radio, "banana,n,n,o,p"));
    EXPECT_EQ(c.keys(Action::Radio)[0], Key::N);
    EXPECT_EQ(c.keys(Action::Radio)[1], Key::O);
}

TEST(InputActions, ActionsFollowTheBindingsOverFrames) {
    Input in;
    ASSERT_TRUE(in.bindings.bindKey(Action::Horn, 0, Key::G));
    in.setKey(Key::H, true);
    EXPECT_FALSE(in.action(Action::Horn));  // the old key no longer sounds it
    in.endFrame();
    in.setKey(Key::H, false);

    in.setKey(Key::G, true);
    EXPECT_TRUE(in.actionDown(Action::Horn));
    EXPECT_TRUE(in.action(Action::Horn));
    in.endFrame();
    EXPECT_FALSE(in.actionDown(Action::Horn));  // held, not pressed again
    // A second key of the same action while the first is held is no new press.
    in.setKey(Key::Up, true);
    in.setKey(Key::W, true);
    in.endFrame();
    in.setKey(Key::Up, false);
    EXPECT_TRUE(in.action(Action::Throttle));
    EXPECT_FALSE(in.actionUp(Action::Throttle));
    in.setKey(Key::W, false);
    EXPECT_TRUE(in.actionUp(Action::Throttle));
    in.endFrame();
    in.setKey(Key::G, false);
    EXPECT_TRUE(in.actionUp(Action::Horn));
    in.endFrame();

    // A tap inside one frame is a press and a release in that frame.
    in.setKey(Key::G, true);
    in.setKey(Key::G, false);
    EXPECT_TRUE(in.actionDown(Action::Horn));
    EXPECT_TRUE(in.actionUp(Action::Horn));
    EXPECT_FALSE(in.action(Action::Horn));
    in.endFrame();
    EXPECT_FALSE(in.actionDown(Action::Horn));
    EXPECT_FALSE(in.actionUp(Action::Horn));
}

TEST(InputActions, PadButtonsAndTriggersCount) {
    Input in;
    in.setPad(PadButton::X, true);
    EXPECT_TRUE(in.actionDown(Action::Horn));
    in.setTriggers(0, 0.25f);
    EXPECT_FLOAT_EQ(in.actionValue(Action::Throttle), 0.25f);  // analogue, as the pedal is
    EXPECT_FALSE(in.action(Action::Throttle));                 // not yet pulled far enough to press
    in.setTriggers(0, 0.6f);
    EXPECT_TRUE(in.actionDown(Action::Throttle));
    in.setKey(Key::W, true);
    EXPECT_FLOAT_EQ(in.actionValue(Action::Throttle), 1);

    // Rebound away from the trigger, the trigger no longer accelerates.
    ASSERT_FALSE(in.bindings.bindPad(Action::Throttle, PadButton::Y));  // Y starts the engine
    ASSERT_TRUE(in.bindings.bindPad(Action::Throttle, PadButton::Guide));
    in.setKey(Key::W, false);
    EXPECT_FLOAT_EQ(in.actionValue(Action::Throttle), 0);
}

}  // namespace
}  // namespace cb
