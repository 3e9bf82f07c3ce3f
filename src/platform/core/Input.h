#pragma once
#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/InputActions.h"

namespace cb {

/// Keyboard, gamepad and pointer state for the current frame. The platform feeds it; game
/// code reads it, mostly through actions (see InputActions.h), so that the player's own
/// bindings apply. "Pressed/released this frame" last until the end of the frame.
class Input {
public:
    bool getKey(Key k) const { return keys_.held[idx(k)]; }
    bool getKeyDown(Key k) const { return keys_.down[idx(k)]; }
    bool getKeyUp(Key k) const { return keys_.up[idx(k)]; }
    void setKey(Key k, bool down);

    bool getPad(PadButton b) const { return pads_.held[idx(b)]; }
    bool getPadDown(PadButton b) const { return pads_.down[idx(b)]; }
    bool getPadUp(PadButton b) const { return pads_.up[idx(b)]; }
    void setPad(PadButton b, bool down);

    // Gamepad axes after the dead zone: the left stick's x -1..1, the triggers 0..1. A
    // trigger past kTriggerPressed also counts as its pad button being held.
    float steerAxis = 0;
    float leftTrigger = 0;
    float rightTrigger = 0;
    void setTriggers(float left, float right);
    static constexpr float kTriggerPressed = 0.3f;
    bool gamepadConnected = false;
    /// The player's last press was a finger on the screen, not a key, a pad button or the
    /// mouse: the interface then leaves out the key names that a phone has no keys for.
    bool touchLast = false;

    /// The player's bindings of actions to keys and pad buttons; defaults until replaced.
    ActionBindings bindings;

    /// An action is held while any of its keys or pad buttons is.
    bool action(Action a) const;
    /// The action went from released to held this frame, or from held to released.
    bool actionDown(Action a) const;
    bool actionUp(Action a) const;
    /// 0..1: 1 for a held key or button; a bound trigger gives how far it is pulled.
    float actionValue(Action a) const;

    /// Text typed this frame (for the focused input field), in order; each Backspace press
    /// and each of its repeats is a '\b' in it, so none is lost to a slow frame.
    std::string textInput;

    /// The first key / pad button pressed this frame, for binding a key to an action.
    Key firstKeyDown() const;
    PadButton firstPadDown() const;

    void endFrame();

private:
    template <class E>
    static std::size_t idx(E k) { return static_cast<std::size_t>(k); }
    template <std::size_t N>
    struct States {
        std::array<bool, N> held{}, down{}, up{};
        void set(std::size_t i, bool on) {
            if (on && !held[i]) down[i] = true;
            if (!on && held[i]) up[i] = true;
            held[i] = on;
        }
        void endFrame() {
            down.fill(false);
            up.fill(false);
        }
    };
    States<static_cast<std::size_t>(Key::Count)> keys_;
    States<static_cast<std::size_t>(PadButton::Count)> pads_;
    // Held state of each action at the end of the previous frame: a second bound key going
    // down while the first is held is not a new press.
    std::array<bool, static_cast<std::size_t>(Action::Count)> wasHeld_{};
};

}  // namespace cb
