/*
 * Drives the avatar and name panel against a preference store, checking what gets stored and
 * whether the panel or the main menu is showing. Handlers are called by name, and name entry goes
 * through the real input field, so its change and end-of-edit events do the storing. Panels made
 * within one test share the store, which is how a later start is imitated.
 */
#include "ScreenFixture.h"

using namespace cb;
using namespace cb::test;

namespace {
using AvatarPanel = ScreenFixture;
}

TEST_F(AvatarPanel, FirstStartGrantsFiveHundredCoinsOncePerInstallation) {
    prefs.setInt(keys::TotalCash, 70);  // a set, not an addition
    Avatarselection& first = avatarPanel();
    frames(1);
    EXPECT_EQ(prefs.getInt(keys::TotalCash), 500);
    EXPECT_EQ(prefs.getInt(keys::FirstTime), 1);
    EXPECT_TRUE(shown(first.Avatarselectionn));
    EXPECT_FALSE(shown(first.MainMenu));

    // FirstTime is already 1 in the shared store, so the second panel must leave the 42 coins
    // alone and go straight to the menu.
    prefs.setInt(keys::TotalCash, 42);
    Avatarselection& later = avatarPanel();
    frames(1);
    EXPECT_EQ(prefs.getInt(keys::TotalCash), 42);
    EXPECT_FALSE(shown(later.Avatarselectionn));
    EXPECT_TRUE(shown(later.MainMenu));

    // Wiping also removes FirstTime, so the next panel counts as a first start and grants the
    // coins again.
    prefs.wipe();
    Avatarselection& afterWipe = avatarPanel();
    frames(1);
    EXPECT_EQ(prefs.getInt(keys::TotalCash), 500);
    EXPECT_TRUE(shown(afterWipe.Avatarselectionn));
}

TEST_F(AvatarPanel, OnlyAvatarsOneToFourAreStored) {
    Avatarselection& av = avatarPanel();
    frames(1);
    for (int bad : {0, 5, -1}) {
        call(av, "Avatarsel", bad);
        // Checks the type because getInt gives 0 for a missing key, which would look the same as a
        // stored 0.
        EXPECT_EQ(prefs.typeOf(keys::Avatarr), PreferenceStore::Type::Missing) << bad;
    }
    call(av, "Avatarsel", 2);
    call(av, "Avatarsel", 4);
    // Comes after a valid 4 to show that a refused number also leaves an earlier choice untouched.
    call(av, "Avatarsel", 5);
    EXPECT_EQ(prefs.getInt(keys::Avatarr), 4);
}

TEST_F(AvatarPanel, NameIsStoredWhenAChangedEditEnds) {
    Avatarselection& av = avatarPanel();
    frames(1);
    InputField& field = *av.name;
    field.beginEdit();
    field.endEdit();  // untouched
    EXPECT_EQ(prefs.typeOf(keys::NameAvatar), PreferenceStore::Type::Missing);

    field.beginEdit();
    // Two separate changes within one edit. CheckIt marks the edit as changed, and the single
    // listener checked below shows that the second change did not connect another one.
    field.typeText("Ad");
    field.typeText("a");
    EXPECT_TRUE(av.CheckIt);
    EXPECT_EQ(prefs.typeOf(keys::NameAvatar), PreferenceStore::Type::Missing);  // still typing
    field.endEdit();
    EXPECT_FALSE(av.CheckIt);
    EXPECT_EQ(prefs.getString(keys::NameAvatar), "Ada");
    EXPECT_EQ(field.onEndEdit.listenerCount(), 1u);

    call(av, "OnNext");  // connects again only if it never was
    EXPECT_EQ(field.onEndEdit.listenerCount(), 1u);
    EXPECT_FALSE(shown(av.Avatarselectionn));
    EXPECT_TRUE(shown(av.MainMenu));
}

// Next goes on only with a name; a face is optional (the menu shows its default one). A
// blank name is neither accepted nor stored.
TEST_F(AvatarPanel, NextNeedsANameAndABlankOneIsNeverStored) {
    Avatarselection& av = avatarPanel();
    frames(1);
    InputField& field = *av.name;
    // Spaces count as blank too, so a test for length alone would let the second entry through.
    for (const char* blank : {"", "   "}) {
        SCOPED_TRACE(::testing::Message() << '"' << blank << '"');
        field.beginEdit();
        field.setText(blank);
        field.endEdit();
        call(av, "OnNext");
        EXPECT_TRUE(shown(av.Avatarselectionn));
        EXPECT_FALSE(shown(av.MainMenu));
        EXPECT_TRUE(shown(av.nameHint));
        EXPECT_EQ(prefs.typeOf(keys::NameAvatar), PreferenceStore::Type::Missing);
    }

    field.beginEdit();
    field.setText("Ada");
    EXPECT_FALSE(shown(av.nameHint)) << "the hint goes as the player types";
    field.endEdit();
    call(av, "OnNext");
    EXPECT_FALSE(shown(av.Avatarselectionn));
    EXPECT_TRUE(shown(av.MainMenu));
    EXPECT_EQ(prefs.getString(keys::NameAvatar), "Ada");
    // No face was picked in this test, so reaching the menu shows that the name alone is enough.
    EXPECT_EQ(prefs.typeOf(keys::Avatarr), PreferenceStore::Type::Missing);

    field.beginEdit();
    field.setText(" ");
    field.endEdit();
    EXPECT_EQ(prefs.getString(keys::NameAvatar), "Ada") << "cleared later, the name stays";
}
