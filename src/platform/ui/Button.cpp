/*
 * Turns presses into events: onPress on the way down, onRelease on the way up, then onClick if
 * still over and operable.
 */
#include "platform/ui/Button.h"

namespace cb {

CB_REFLECT(Button) {}

void Button::pointerDown() {
    if (!operable()) return;
    pressed = true;
    onPress.invoke(world());
}

void Button::pointerUp(bool over) {
    if (!pressed) return;
    pressed = false;
    onRelease.invoke(world());
    if (over && operable()) onClick.invoke(world());
}

void Button::click() {
    if (!operable()) return;
    pointerDown();
    pointerUp(true);
}

}  // namespace cb
