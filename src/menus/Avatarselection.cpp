#include "menus/Avatarselection.h"

#include "platform/core/World.h"
#include "shell/PrefKeys.h"

namespace cb {

CB_REFLECT(Avatarselection) {
    cls.field("name", &Avatarselection::name);
    cls.field("MainMenu", &Avatarselection::MainMenu);
    cls.field("Avatarselectionn", &Avatarselection::Avatarselectionn);
    cls.field("CheckIt", &Avatarselection::CheckIt);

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
        prefs().setInt(keys::FirstTime, 1);
        prefs().setInt(keys::TotalCash, startingCoins);
    }
}

void Avatarselection::Avatarsel(int num) {
    if (num >= 1 && num <= 4) prefs().setInt(keys::Avatarr, num);
}

void Avatarselection::connectSubmitName() {
    // Once made the connection stays; a second one would store the name twice.
    if (submitConnected_) return;
    submitConnected_ = true;
    name->onEndEdit.addListener(*this, [this](std::string text) { SubmitName(std::move(text)); });
}

void Avatarselection::OnNext() {
    connectSubmitName();
    Avatarselectionn->setActive(false);
    MainMenu->setActive(true);
}

void Avatarselection::SOnValueChange() {
    CheckIt = true;
    connectSubmitName();
}

void Avatarselection::OnEndEdit() {
    CheckIt = false;
}

void Avatarselection::SubmitName(std::string text) {
    prefs().setString(keys::NameAvatar, text);
}

}  // namespace cb
