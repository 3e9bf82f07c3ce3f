#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/InputActions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cb {

/// The driving screen's keys and pad buttons: an action presses the on-screen control it is
/// bound to, exactly as a tap would, and only while the player could tap it (shown, enabled
/// and not covered by a panel). Held controls (pedals, horn) get their press when the action
/// is pressed and their release when it is let go, so the accelerator's key burns fuel and
/// puffs the exhaust as the pedal does. Each control may carry a key tag that shows its key,
/// or its pad button while a pad is connected; the tag's parent is its cap, which is
/// sized to the text.
class DrivingShortcuts : public Component {
    CB_CLASS(DrivingShortcuts, Component)
public:
    enum class Kind { Click, Hold };
    /// Binds an action to a control. Several controls may share an action (the four layouts'
    /// pedals, a pair of on/off buttons shown one at a time): the one the player can reach
    /// answers.
    void bind(Action action, Button& button, Kind kind = Kind::Click, Text* keyTag = nullptr);
    /// A key tag only, for a control that something else presses (a prompt Enter presses).
    void showKey(Action action, Text& keyTag);
    /// A tag with a fixed key name, for a key that no action carries (Esc), hidden like the
    /// others while the player drives by touch.
    void showLabel(std::string label, Text& keyTag);

    void update() override;
    void onDisable() override;

private:
    struct Shortcut {
        Action action;
        Ref<Button> button;
        Kind kind;
        Ref<Text> keyTag;
        bool held = false;  // pressed by its action and not yet released
        std::string label;  // shown instead of the action's key when set
    };
    bool reachable(const Button& b) const;
    void release(Shortcut& s);
    std::vector<Shortcut> shortcuts_;
};

}  // namespace cb
