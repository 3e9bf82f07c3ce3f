#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TextMirror.h"

using namespace cb;

namespace {
struct Mirror : ::testing::Test {
    MemoryPreferenceStore prefs;
    World world{prefs};
    InputField& field = world.createObject("Name").addComponent<InputField>();
    TextMirror mirror;
    std::vector<std::string> changes;
    void SetUp() override {
        field.onValueChanged.addListener(field, [this](std::string t) { changes.push_back(t); });
    }
};
}  // namespace

// An on-screen keyboard that composes its words sends the word so far after every letter,
// then the finished word: the field must end up with the word once, not with every draft.
TEST_F(Mirror, ComposedWordsAndCorrectionsReplaceTheTextInsteadOfAddingToIt) {
    EXPECT_EQ(mirror.sync(&field), std::optional<std::string>(""));  // the editor starts empty
    for (const char* draft : {"Z", "Zo", "Zoe", "Zoe ", "Zoë"}) {
        mirror.fromEditor(draft);
        EXPECT_EQ(mirror.sync(&field), std::nullopt) << draft;  // the editor has it already
        EXPECT_EQ(field.text(), draft);
    }
    mirror.fromEditor("Zo");  // deleted on the keyboard: no key reaches the game
    mirror.sync(&field);
    EXPECT_EQ(field.text(), "Zo");
    EXPECT_EQ(changes, (std::vector<std::string>{"Z", "Zo", "Zoe", "Zoe ", "Zoë", "Zo"}));
}

// The editor must show what the field holds: the stored name when an edit begins, keys of a
// real keyboard typed into the field, text cut at the field's limit. Once told, it is not told
// again; a field edited anew starts from its own text.
TEST_F(Mirror, TheEditorIsToldWhatTheFieldHoldsWhenItDiffers) {
    field.setText("Ana");
    EXPECT_EQ(mirror.sync(&field), std::optional<std::string>("Ana"));
    EXPECT_EQ(mirror.sync(&field), std::nullopt);

    field.typeText("s");
    EXPECT_EQ(mirror.sync(&field), std::optional<std::string>("Anas"));
    field.backspace();
    EXPECT_EQ(mirror.sync(&field), std::optional<std::string>("Ana"));

    field.characterLimit = 5;
    mirror.fromEditor("Anastasia");
    EXPECT_EQ(mirror.sync(&field), std::optional<std::string>("Anast"));
    EXPECT_EQ(field.text(), "Anast");

    EXPECT_EQ(mirror.sync(nullptr), std::nullopt);  // the edit ends
    mirror.fromEditor("late");                       // text for no field is dropped
    EXPECT_EQ(mirror.sync(&field), std::optional<std::string>("Anast"));
    EXPECT_EQ(field.text(), "Anast");
}
