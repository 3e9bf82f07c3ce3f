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

    /// What a pointer does: press, then release (a click when released over the button).
    void pointerDown();
    void pointerUp(bool over = true);
    /// A whole click, as a tap or the runner's `click`.
    void click();
};

}  // namespace cb
