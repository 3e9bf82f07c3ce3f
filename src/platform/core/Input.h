#pragma once
#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace cb {

enum class Key {
    Unknown, Space, Escape, Enter, Backspace, Tab, Up, Down, Left, Right,
    A, D, S, W, H, L, M, P, Q, E, R, F, F11, F12, LeftShift, Count
};
Key keyFromName(std::string_view name);
const char* keyName(Key k);

/// Keyboard, gamepad and pointer state for the current frame. The platform feeds it; game
/// code reads it. "Pressed/released this frame" last until the end of the frame.
class Input {
public:
    bool getKey(Key k) const { return held_[idx(k)]; }
    bool getKeyDown(Key k) const { return down_[idx(k)]; }
    bool getKeyUp(Key k) const { return up_[idx(k)]; }
    void setKey(Key k, bool down);

    // Gamepad: sticks -1..1, triggers 0..1, after the dead zone.
    float steerAxis = 0;
    float throttleAxis = 0;
    float brakeAxis = 0;
    bool gamepadHandbrake = false;
    bool gamepadConnected = false;

    /// Text typed this frame (for the focused input field).
    std::string textInput;

    void endFrame();

private:
    static std::size_t idx(Key k) { return static_cast<std::size_t>(k); }
    std::array<bool, static_cast<std::size_t>(Key::Count)> held_{}, down_{}, up_{};
};

}  // namespace cb
