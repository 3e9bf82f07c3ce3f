/*
 * Handles the player's face and name and the payment on a first start. A tapped face is stored by
 * Avatarsel at once, but a name reaches the store only through SubmitName, which listens for the
 * end of an edit once connectSubmitName has hooked it up. OnNext looks at the text in the field,
 * not the stored name, before it moves to the menu.
 */
#include "menus/Avatarselection.h"

#include "common/PrefKeys.h"
#include "platform/core/World.h"

namespace cb {

CB_REFLECT(Avatarselection) {
    cls.field("name", &Avatarselection::name);
    cls.field("MainMenu", &Avatarselection::MainMenu);
    cls.field("Avatarselectionn", &Avatarselection::Avatarselectionn);
    cls.field("CheckIt", &Avatarselection::CheckIt);
    cls.field("nameHint", &Avatarselection::nameHint);
    cls.field("chosenMarks", &Avatarselection::chosenMarks);

    cls.method("openAvatarPanel", &Avatarselection::openAvatarPanel);
    cls.method("Avatarsel", &Avatarselection::Avatarsel);
    cls.method("OnNext", &Avatarselection::OnNext);
    cls.method("SOnValueChange", &Avatarselection::SOnValueChange);
    cls.method("OnEndEdit", &Avatarselection::OnEndEdit);
    cls.method("SubmitName", &Avatarselection::SubmitName);
}

void Avatarselection::start() {
    if (prefs().getInt(keys::FirstTime) != 0) {
        MainMenu->setActive(true);
        Avatarselectionn->setActive(false);
    } else {
        // A set, not an addition: a wiped store starts again from 500.
        PreferenceStore::Batch together(prefs());
        // Flag and coins are written together: the flag alone would cost the player the coins at
        // the next start.
        prefs().setInt(keys::FirstTime, 1);
        prefs().setInt(keys::TotalCash, startingCoins);
    }
}

namespace {
bool blank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}
}  // namespace

void Avatarselection::openAvatarPanel() {
    name->setText(prefs().getString(keys::NameAvatar));
    markChosen(prefs().getInt(keys::Avatarr));
    nameHint->setActive(false);
    Avatarselectionn->setActive(true);
}

void Avatarselection::Avatarsel(int num) {
    // Buttons count from 1; other numbers change neither the store nor the marks.
    if (num < 1 || num > 4) return;
    prefs().setInt(keys::Avatarr, num);
    markChosen(num);
}

void Avatarselection::markChosen(int num) {
    // Entry i belongs to avatar i + 1, so 2 lights entry 1 and 0 clears all marks.
    for (int i = 0; i < chosenMarks.length(); ++i) chosenMarks[i]->setActive(i + 1 == num);
}

// Called from both OnNext and SOnValueChange, whichever comes first.
void Avatarselection::connectSubmitName() {
    // Once made the connection stays; a second one would store the name twice.
    if (submitConnected_) return;
    submitConnected_ = true;
    name->onEndEdit.addListener(*this, [this](std::string text) { SubmitName(std::move(text)); });
}

void Avatarselection::OnNext() {
    connectSubmitName();
    if (blank(name->text())) {
        nameHint->setActive(true);
        return;
    }
    Avatarselectionn->setActive(false);
    // Opened afresh, the menu shows the face and name just chosen.
    MainMenu->setActive(false);
    MainMenu->setActive(true);
}

void Avatarselection::SOnValueChange() {
    CheckIt = true;
    nameHint->setActive(false);
    connectSubmitName();
}

void Avatarselection::OnEndEdit() {
    CheckIt = false;
}

void Avatarselection::SubmitName(std::string text) {
    // A name cleared later keeps the one the player gave.
    if (blank(text)) return;
    prefs().setString(keys::NameAvatar, text);
}

}  // namespace cb
