/*
 * Keeps what is held and what changed this frame, and answers questions about actions from it. The
 * setters record presses and releases, the queries combine an action's keys with its pad button,
 * and endFrame must close each frame so that presses do not linger.
 */
#include "platform/core/Input.h"

#include <algorithm>

namespace cb {

void Input::setKey(Key k, bool down) {
    if (k == Key::Unknown) return;
    if (down) touchLast = false;
    keys_.set(idx(k), down);
}

void Input::setPad(PadButton b, bool down) {
    if (b == PadButton::None) return;
    if (down) touchLast = false;
    pads_.set(idx(b), down);
}

void Input::setTriggers(float left, float right) {
    leftTrigger = left;
    rightTrigger = right;
    // The comparison is strict: a pull of exactly 0.3 does not count as held.
    setPad(PadButton::LeftTrigger, left > kTriggerPressed);
    setPad(PadButton::RightTrigger, right > kTriggerPressed);
}

bool Input::action(Action a) const {
    for (Key k : bindings.keys(a))
        if (k != Key::Unknown && getKey(k)) return true;
    const PadButton p = bindings.pad(a);
    return p != PadButton::None && getPad(p);
}

// With Up and W on one action, pressing W while Up is held is no new press, because wasHeld_ is
// already set.
bool Input::actionDown(Action a) const {
    if (wasHeld_[idx(a)]) return false;
    if (action(a)) return true;
    // Pressed and released within one frame: still a press.
    for (Key k : bindings.keys(a))
        if (k != Key::Unknown && getKeyDown(k)) return true;
    const PadButton p = bindings.pad(a);
    return p != PadButton::None && getPadDown(p);
}

// A tap that starts and ends within one frame reports both actionDown and actionUp in that frame.
bool Input::actionUp(Action a) const {
    if (wasHeld_[idx(a)]) return !action(a);
    return actionDown(a) && !action(a);
}

// A trigger pulled to 0.2 gives 0.2 here although action() is still false; a held key outweighs it
// with 1.
float Input::actionValue(Action a) const {
    float v = 0;
    for (Key k : bindings.keys(a))
        if (k != Key::Unknown && getKey(k)) v = 1;
    switch (bindings.pad(a)) {
        case PadButton::None: break;
        case PadButton::LeftTrigger: v = std::max(v, leftTrigger); break;
        case PadButton::RightTrigger: v = std::max(v, rightTrigger); break;
        default:
            if (getPad(bindings.pad(a))) v = 1;
            break;
    }
    return v;
}

// The lowest key in enumeration order wins, not the earliest pressed.
Key Input::firstKeyDown() const {
    for (std::size_t i = 1; i < keys_.down.size(); ++i)
        if (keys_.down[i]) return static_cast<Key>(i);
    return Key::Unknown;
}

PadButton Input::firstPadDown() const {
    for (std::size_t i = 1; i < pads_.down.size(); ++i)
        if (pads_.down[i]) return static_cast<PadButton>(i);
    return PadButton::None;
}

void Input::endFrame() {
    // Only the held states count here, and these survive endFrame; the down and up marks do not.
    for (std::size_t a = 0; a < kActionCount; ++a) wasHeld_[a] = action(static_cast<Action>(a));
    keys_.endFrame();
    pads_.endFrame();
    textInput.clear();
}

}  // namespace cb
