#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace cb {

/// A button: `onClick` runs its bindings in order when it is pressed and released on it;
/// `onPress` and `onRelease` serve pedals that act while held.
class Button : public Selectable {
    CB_CLASS(Button, Selectable)
public:
    Event<> onClick;
    Event<> onPress;
    Event<> onRelease;

    /// What the keyboard and pad may press without the focus: a panel's prompt (Enter, pad A)
    /// or its way back (Esc, pause). The topmost one the player can reach answers.
    enum class Role { Plain, Confirm, Cancel };
    Role role = Role::Plain;

    /// What a pointer does: press, then release (a click when released over the button).
    void pointerDown();
    void pointerUp(bool over = true);
    /// A whole click, as a tap or the runner's `click`.
    void click();
};

}  // namespace cb
