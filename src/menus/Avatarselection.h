#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/InputField.h"

namespace cb {

/// The first-start avatar panel: grants the starting coins once per installation, stores
/// the chosen avatar at once and the player's name when an edit of it ends.
class Avatarselection : public Component {
    CB_CLASS(Avatarselection, Component)
public:
    static constexpr int startingCoins = 500;

    Ref<InputField> name;
    Ref<GameObject> MainMenu;
    Ref<GameObject> Avatarselectionn;
    /// The name has been changed and the edit has not ended yet.
    bool CheckIt = false;

    void start() override;

    void Avatarsel(int num);
    void OnNext();
    void SOnValueChange();
    void OnEndEdit();
    void SubmitName(std::string text);

private:
    void connectSubmitName();
    bool submitConnected_ = false;
};

}  // namespace cb
