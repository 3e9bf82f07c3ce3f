#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/ui/InputField.h"

namespace cb {

/// The first-start avatar panel: grants the starting coins once per installation, stores
/// the chosen avatar at once and the player's name when an edit of it ends. Next needs a
/// name; the panel opens again from the main menu to change either.
class Avatarselection : public Component {
    CB_CLASS(Avatarselection, Component)
public:
    static constexpr int startingCoins = 500;

    Ref<InputField> name;
    Ref<GameObject> MainMenu;
    Ref<GameObject> Avatarselectionn;
    /// The name has been changed and the edit has not ended yet.
    bool CheckIt = false;
    /// Shown when Next is pressed without a name.
    Ref<GameObject> nameHint;
    /// The mark on each avatar button (entry 0 for avatar 1): which face is chosen.
    List<Ref<GameObject>> chosenMarks;

    void start() override;

    /// Opens the panel again (the main menu's driver card) with the stored name and face.
    void openAvatarPanel();
    void Avatarsel(int num);
    void OnNext();
    void SOnValueChange();
    void OnEndEdit();
    void SubmitName(std::string text);

private:
    void connectSubmitName();
    void markChosen(int num);
    bool submitConnected_ = false;
};

}  // namespace cb
