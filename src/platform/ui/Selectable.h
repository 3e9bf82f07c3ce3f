#pragma once
#include <optional>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace cb {

class WidgetPaint;

/// A control the player can operate. Not interactable: it ignores presses and looks disabled.
class Selectable : public Component {
    CB_CLASS(Selectable, Component)
public:
    bool interactable = true;
    /// Held down by a pointer (or a key) right now; the renderer shows the pressed look.
    bool pressed = false;
    /// Has the keyboard/gamepad focus.
    bool focused = false;
    /// Operable now: interactable, enabled and active in the scene.
    bool operable() const { return interactable && isActiveAndEnabled(); }

    /// A control turned by dragging round its centre (a wheel) has a value the drag moves:
    /// the interface takes it at the press, then turns it by the pointer's angle since.
    virtual std::optional<float> dragValue() const { return std::nullopt; }
    virtual void drag(float /*startDegrees*/, float /*nowDegrees*/, float /*startValue*/) {}
    /// A control with a look of its own draws it within `r` (pixels) in place of its object's
    /// image, and says it did; `disabledAbove` when a control round it is not interactable.
    virtual bool paint(WidgetPaint&, const Rect& /*r*/, bool /*disabledAbove*/) const { return false; }
};

}  // namespace cb
