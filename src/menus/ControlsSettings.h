#pragma once
#include <array>

#include "platform/core/Component.h"
#include "platform/core/InputActions.h"
#include "platform/core/List.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cb {

/// The settings' controls page: every action with its two keys and its pad button. Pressing
/// a slot waits for the next key (or pad button) and binds it there; a key that another
/// action has, or that the game keeps (Esc, Tab, F11, F12), is refused with the reason on
/// the page; Esc gives up waiting. Each change is stored at once; reset puts every action
/// back on its defaults.
class ControlsSettings : public Component {
    CB_CLASS(ControlsSettings, Component)
public:
    static constexpr int kSlots = 3;  // two keys, then the pad button
    /// The slot buttons, action by action in table order: key 1, key 2, pad.
    List<Ref<Button>> slotButtons;
    Ref<Text> message;

    /// Waits for a key for `slot` (action × 3 + 0 or 1 for a key, + 2 for the pad button).
    void onSlotClick(int slot);
    void onResetClick();
    /// Whether a slot is waiting for its key, and which.
    int waitingSlot() const { return waiting_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void refresh();
    void stopWaiting();
    void say(const std::string& text, bool refused = false);
    int waiting_ = -1;
    long long waitingSince_ = 0;
};

}  // namespace cb
