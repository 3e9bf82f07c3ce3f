#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cb {

/// Keyboard keys by their place on a desktop keyboard. Stored and typed by name (keyName),
/// never by number, so the list may grow.
enum class Key {
    Unknown, Space, Escape, Enter, Backspace, Tab, Up, Down, Left, Right,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Insert, Delete, Home, End, PageUp, PageDown,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe, Comma, Period, Slash, Grave,
    Kp0, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9, KpPlus, KpMinus, KpMultiply, KpDivide, KpPeriod,
    Count
};
/// "w", "space", "f11", "shift" (the left one), "kp5"...; Unknown for anything else.
Key keyFromName(std::string_view name);
const char* keyName(Key k);
/// How a key is shown to the player: "W", "Space", "Up", "Esc".
std::string keyLabel(Key k);

/// A gamepad's buttons in the common layout (A at the bottom of the four face buttons).
/// The triggers count as buttons when pulled past a third of their way.
enum class PadButton {
    None, A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, LeftTrigger, RightTrigger, Count
};
PadButton padButtonFromName(std::string_view name);
const char* padButtonName(PadButton b);
/// "A", "LB", "RT", "D-up", "Start".
std::string padButtonLabel(PadButton b);

/// What the player can do with a key or a pad button, in the driving screen and the menus.
///
/// To add one: add it here (before Count) and give it a row in kActionTable (InputActions.cpp)
/// with its stored id, its label and its default keys and pad button. Game code reads it
/// with `world().input().actionDown(Action::X)` (pressed this frame), `action(X)` (held),
/// `actionUp(X)` or `actionValue(X)` (0..1, analogue for triggers); the player's bindings
/// apply by themselves and the settings list it for remapping.
enum class Action {
    Throttle, Brake, SteerLeft, SteerRight, Handbrake,
    EngineStart, Horn, Headlights, IndicatorLeft, IndicatorRight,
    Confirm,      // Load, Unload, OK: the focused or only prompt
    Radio,
    Camera,       // cycles the camera views
    LookBack,     // held
    Recovery,     // "back on the road"
    Pause,
    Count
};
inline constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);
/// How many keys and pad buttons one action can have.
inline constexpr std::size_t kKeysPerAction = 2;

struct ActionInfo {
    Action action;
    const char* id;     // stored name: letters only, never changed once shipped
    const char* label;  // shown in the settings and the controls list
    std::array<Key, kKeysPerAction> keys;
    PadButton pad;
};
/// Every action with its defaults, in the order the settings list them.
std::span<const ActionInfo> actionTable();
const ActionInfo& actionInfo(Action a);
std::optional<Action> actionFromId(std::string_view id);

/// Keys the game keeps for itself (Esc goes back, Tab moves the focus, F11 and F12): they
/// cannot be bound to an action.
bool reservedKey(Key k);

/// Which keys and pad button each action has. Starts at the defaults.
class ActionBindings {
public:
    ActionBindings() { resetToDefaults(); }
    void resetToDefaults();

    const std::array<Key, kKeysPerAction>& keys(Action a) const { return keys_[i(a)]; }
    PadButton pad(Action a) const { return pads_[i(a)]; }

    /// The action that already uses the key (or the pad button), if any.
    std::optional<Action> actionOfKey(Key k) const;
    std::optional<Action> actionOfPad(PadButton b) const;

    /// Puts `k` in the action's key slot `slot` (Key::Unknown clears it). Refused, with the
    /// reason for the player in `why`, when the key is reserved or another action uses it.
    bool bindKey(Action a, std::size_t slot, Key k, std::string* why = nullptr);
    bool bindPad(Action a, PadButton b, std::string* why = nullptr);
    /// Sets the pad button without a check, as stored bindings are read back (a swap of two
    /// actions' buttons reads in either order).
    void setPad(Action a, PadButton b) { pads_[i(a)] = b; }

    /// "W / Up", "LB": what the controls list and the buttons' key tags show.
    std::string keysLabel(Action a) const;
    std::string padLabel(Action a) const;

    /// The stored form: key names joined by commas ("up,w"; "none" for no key).
    std::string keysText(Action a) const;
    /// Reads the stored form; unknown names are dropped. False when nothing usable was there.
    bool setKeysText(Action a, std::string_view text);

    bool operator==(const ActionBindings&) const = default;

private:
    static std::size_t i(Action a) { return static_cast<std::size_t>(a); }
    std::array<std::array<Key, kKeysPerAction>, kActionCount> keys_{};
    std::array<PadButton, kActionCount> pads_{};
};

}  // namespace cb
