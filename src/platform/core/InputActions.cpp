/*
 * Names the keys, pad buttons and actions, and holds the rules by which a player may rebind them.
 * Three constant tables are indexed directly by enumeration value, so their row order matters.
 * ActionBindings starts from the action table's defaults; bindKey and bindPad change one entry and
 * refuse clashes, while keysText and setKeysText carry an action's keys to text and back.
 */
#include "platform/core/InputActions.h"

#include <algorithm>

namespace cb {

namespace {

// name is the word that lookups match and keysText writes, so changing one makes texts holding the
// old word unreadable; label is what the player sees and may change freely.
struct KeyName {
    const char* name;
    const char* label;
};
// In the order of the Key enumeration.
constexpr KeyName kKeys[] = {
    {"unknown", "?"}, {"space", "Space"}, {"escape", "Esc"}, {"enter", "Enter"}, {"backspace", "Backspace"},
    {"tab", "Tab"}, {"up", "Up"}, {"down", "Down"}, {"left", "Left"}, {"right", "Right"},
    {"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}, {"e", "E"}, {"f", "F"}, {"g", "G"}, {"h", "H"}, {"i", "I"},
    {"j", "J"}, {"k", "K"}, {"l", "L"}, {"m", "M"}, {"n", "N"}, {"o", "O"}, {"p", "P"}, {"q", "Q"}, {"r", "R"},
    {"s", "S"}, {"t", "T"}, {"u", "U"}, {"v", "V"}, {"w", "W"}, {"x", "X"}, {"y", "Y"}, {"z", "Z"},
    {"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"6", "6"}, {"7", "7"}, {"8", "8"},
    {"9", "9"},
    {"f1", "F1"}, {"f2", "F2"}, {"f3", "F3"}, {"f4", "F4"}, {"f5", "F5"}, {"f6", "F6"}, {"f7", "F7"}, {"f8", "F8"},
    {"f9", "F9"}, {"f10", "F10"}, {"f11", "F11"}, {"f12", "F12"},
    {"shift", "Shift"}, {"rshift", "Right Shift"}, {"ctrl", "Ctrl"}, {"rctrl", "Right Ctrl"}, {"alt", "Alt"},
    {"ralt", "Right Alt"},
    {"insert", "Insert"}, {"delete", "Delete"}, {"home", "Home"}, {"end", "End"}, {"pageup", "Page Up"},
    {"pagedown", "Page Down"},
    {"minus", "-"}, {"equals", "="}, {"leftbracket", "["}, {"rightbracket", "]"}, {"backslash", "\\"},
    {"semicolon", ";"}, {"apostrophe", "'"}, {"comma", ","}, {"period", "."}, {"slash", "/"}, {"grave", "`"},
    {"kp0", "Num 0"}, {"kp1", "Num 1"}, {"kp2", "Num 2"}, {"kp3", "Num 3"}, {"kp4", "Num 4"}, {"kp5", "Num 5"},
    {"kp6", "Num 6"}, {"kp7", "Num 7"}, {"kp8", "Num 8"}, {"kp9", "Num 9"}, {"kpplus", "Num +"},
    {"kpminus", "Num -"}, {"kpmultiply", "Num *"}, {"kpdivide", "Num /"}, {"kpperiod", "Num ."},
};
// This proves the count only. Two swapped rows would still compile and give both keys the wrong
// name, so a new key needs its row at the same place as in the enumeration.
static_assert(std::size(kKeys) == static_cast<std::size_t>(Key::Count));

// In the order of the PadButton enumeration. Some names, such as "a" and "back", are looked up
// only here, so they do not collide with the key names.
constexpr KeyName kPads[] = {
    {"none", "-"}, {"a", "A"}, {"b", "B"}, {"x", "X"}, {"y", "Y"}, {"back", "Back"}, {"guide", "Guide"},
    {"start", "Start"}, {"leftstick", "L3"}, {"rightstick", "R3"}, {"lb", "LB"}, {"rb", "RB"},
    {"dpadup", "D-up"}, {"dpaddown", "D-down"}, {"dpadleft", "D-left"}, {"dpadright", "D-right"},
    {"lt", "LT"}, {"rt", "RT"},
};
static_assert(std::size(kPads) == static_cast<std::size_t>(PadButton::Count));

// Marks an empty key slot in the rows below.
constexpr Key U = Key::Unknown;
// The defaults a desktop player expects: arrows and WASD to drive, a letter that names the
// thing (H horn, L lights, M music, C camera, R back on the road, P pause), Q and E for the
// indicators on either side of W. The pad: triggers for the pedals, the shoulders for the
// indicators, A for the prompt.
constexpr ActionInfo kActionTable[] = {
    {Action::Throttle, "Throttle", "Accelerate", {Key::Up, Key::W}, PadButton::RightTrigger},
    {Action::Brake, "Brake", "Brake / reverse", {Key::Down, Key::S}, PadButton::LeftTrigger},
    {Action::SteerLeft, "SteerLeft", "Steer left", {Key::Left, Key::A}, PadButton::None},
    {Action::SteerRight, "SteerRight", "Steer right", {Key::Right, Key::D}, PadButton::None},
    {Action::Handbrake, "Handbrake", "Hand brake", {Key::Space, U}, PadButton::B},
    {Action::EngineStart, "EngineStart", "Start engine", {Key::I, U}, PadButton::Y},
    {Action::Horn, "Horn", "Horn", {Key::H, U}, PadButton::X},
    {Action::Headlights, "Headlights", "Headlights", {Key::L, U}, PadButton::DpadUp},
    {Action::IndicatorLeft, "IndicatorLeft", "Left indicator", {Key::Q, U}, PadButton::LeftShoulder},
    {Action::IndicatorRight, "IndicatorRight", "Right indicator", {Key::E, U}, PadButton::RightShoulder},
    {Action::Confirm, "Confirm", "Load / unload / OK", {Key::Enter, U}, PadButton::A},
    {Action::Radio, "Radio", "Radio", {Key::M, U}, PadButton::DpadDown},
    {Action::Camera, "Camera", "Camera view", {Key::C, U}, PadButton::Back},
    {Action::LookBack, "LookBack", "Look back (hold)", {Key::B, U}, PadButton::RightStick},
    {Action::Recovery, "Recovery", "Back on the road", {Key::R, U}, PadButton::LeftStick},
    {Action::Pause, "Pause", "Pause", {Key::P, U}, PadButton::Start},
};
static_assert(std::size(kActionTable) == kActionCount);

// Row i must describe the action whose value is i. actionInfo relies on this when it indexes the
// table without a search, and the check runs at compile time.
constexpr bool tableInOrder() {
    for (std::size_t i = 0; i < kActionCount; ++i)
        if (static_cast<std::size_t>(kActionTable[i].action) != i) return false;
    return true;
}
static_assert(tableInOrder(), "kActionTable rows follow the Action enumeration");

}  // namespace

// Matching is exact and case-sensitive: "space" is found, "Space" is not. "esc" and "return" are
// accepted as extra spellings, but keyName gives back "escape" and "enter". Anything else yields
// Key::Unknown, which callers treat as no key.
Key keyFromName(std::string_view name) {
    for (std::size_t i = 1; i < std::size(kKeys); ++i)
        if (name == kKeys[i].name) return static_cast<Key>(i);
    if (name == "esc") return Key::Escape;
    if (name == "return") return Key::Enter;
    return Key::Unknown;
}

// The key must lie below Key::Count, as it indexes the table directly. The pointer is to a string
// literal and stays valid for the whole run.
const char* keyName(Key k) { return kKeys[static_cast<std::size_t>(k)].name; }
std::string keyLabel(Key k) { return kKeys[static_cast<std::size_t>(k)].label; }

// The search starts after "none", which like an unknown word ends as PadButton::None.
PadButton padButtonFromName(std::string_view name) {
    for (std::size_t i = 1; i < std::size(kPads); ++i)
        if (name == kPads[i].name) return static_cast<PadButton>(i);
    return PadButton::None;
}

const char* padButtonName(PadButton b) { return kPads[static_cast<std::size_t>(b)].name; }
std::string padButtonLabel(PadButton b) { return kPads[static_cast<std::size_t>(b)].label; }

// The span views a constant table with static lifetime, so it may be kept.
std::span<const ActionInfo> actionTable() { return kActionTable; }
const ActionInfo& actionInfo(Action a) { return kActionTable[static_cast<std::size_t>(a)]; }

// Compares with the id column, such as "SteerLeft", not with the label the player reads.
std::optional<Action> actionFromId(std::string_view id) {
    for (const ActionInfo& info : kActionTable)
        if (id == info.id) return info.action;
    return std::nullopt;
}

// Both bindKey and setKeysText turn these away. resetToDefaults copies the table without asking,
// so a default should not be one of them: setKeysText would drop it when reading the text back.
bool reservedKey(Key k) {
    return k == Key::Escape || k == Key::Tab || k == Key::F11 || k == Key::F12;
}

void ActionBindings::resetToDefaults() {
    for (const ActionInfo& info : kActionTable) {
        keys_[i(info.action)] = info.keys;
        pads_[i(info.action)] = info.pad;
    }
}

std::optional<Action> ActionBindings::actionOfKey(Key k) const {
    // Unknown fills the empty slots, so searching for it would find an action that merely has a
    // free slot; with the defaults that would be Handbrake.
    if (k == Key::Unknown) return std::nullopt;
    for (std::size_t a = 0; a < kActionCount; ++a)
        if (std::find(keys_[a].begin(), keys_[a].end(), k) != keys_[a].end()) return static_cast<Action>(a);
    return std::nullopt;
}

std::optional<Action> ActionBindings::actionOfPad(PadButton b) const {
    // Several actions may have no pad button, so None belongs to none of them.
    if (b == PadButton::None) return std::nullopt;
    for (std::size_t a = 0; a < kActionCount; ++a)
        if (pads_[a] == b) return static_cast<Action>(a);
    return std::nullopt;
}

// A refusal changes nothing. why may be null, and it is left untouched when the slot is out of
// range. Passing Key::Unknown empties the slot, since it is neither reserved nor found under
// another action.
bool ActionBindings::bindKey(Action a, std::size_t slot, Key k, std::string* why) {
    if (slot >= kKeysPerAction) return false;
    if (reservedKey(k)) {
        if (why) *why = keyLabel(k) + " is kept for the game itself; choose another key.";
        return false;
    }
    // A key held by another action is not taken from it; the player has to free it there first.
    // Finding it under the same action is fine and leads to the move below.
    if (const auto other = actionOfKey(k); other && *other != a) {
        if (why) *why = keyLabel(k) + " is already used for " + actionInfo(*other).label + ".";
        return false;
    }
    auto& slots = keys_[i(a)];
    // The same key in the action's other slot moves here rather than being listed twice.
    for (Key& s : slots)
        if (s == k) s = Key::Unknown;
    // With Up and W on Throttle, binding W to slot 0 first empties slot 1 and then overwrites Up,
    // leaving W alone.
    slots[slot] = k;
    return true;
}

// An action has one pad button, so the new one replaces the old. PadButton::None passes the clash
// check and clears the binding.
bool ActionBindings::bindPad(Action a, PadButton b, std::string* why) {
    if (const auto other = actionOfPad(b); other && *other != a) {
        if (why) *why = padButtonLabel(b) + " is already used for " + actionInfo(*other).label + ".";
        return false;
    }
    pads_[i(a)] = b;
    return true;
}

// Up and W give "Up / W". Without keys the result is "-", the same sign that padLabel gets from
// the table for no button.
std::string ActionBindings::keysLabel(Action a) const {
    std::string out;
    for (Key k : keys_[i(a)]) {
        if (k == Key::Unknown) continue;
        if (!out.empty()) out += " / ";
        out += keyLabel(k);
    }
    return out.empty() ? "-" : out;
}

std::string ActionBindings::padLabel(Action a) const { return padButtonLabel(pads_[i(a)]); }

// Up and W give "up,w", which setKeysText reads back. Empty slots leave no trace: a key standing
// alone in the second slot returns in the first.
std::string ActionBindings::keysText(Action a) const {
    std::string out;
    for (Key k : keys_[i(a)]) {
        if (k == Key::Unknown) continue;
        if (!out.empty()) out += ',';
        out += keyName(k);
    }
    return out.empty() ? "none" : out;
}

// Unusable words are skipped rather than failing the whole text: "w,esc,w,up" gives W and Up, as
// esc is reserved and the second w a repeat. Clashes with other actions are left to bindKey.
bool ActionBindings::setKeysText(Action a, std::string_view text) {
    if (text.empty()) return false;
    std::array<Key, kKeysPerAction> slots{};
    slots.fill(Key::Unknown);
    std::size_t n = 0;
    // "none" is a valid answer that clears the keys. The loop skips it as an unknown word, so
    // without this flag it would look like a text with nothing usable.
    bool any = text == "none";
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        // Words are not trimmed: in "up, w" the second word is " w", which matches no key.
        const std::string_view word = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const Key k = keyFromName(word);
        if (k == Key::Unknown || reservedKey(k) || n == kKeysPerAction) continue;
        if (std::find(slots.begin(), slots.end(), k) != slots.end()) continue;
        slots[n++] = k;
        any = true;
    }
    // A text such as "tab,f11" leaves the action's present keys as they were.
    if (!any) return false;
    keys_[i(a)] = slots;
    return true;
}

}  // namespace cb
