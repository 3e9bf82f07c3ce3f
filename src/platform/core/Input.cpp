#include "platform/core/Input.h"

namespace cb {

namespace {
constexpr const char* kNames[] = {"unknown", "space", "escape", "enter", "backspace", "tab",
                                  "up", "down", "left", "right", "a", "d", "s", "w", "h", "l",
                                  "m", "p", "q", "e", "r", "f", "f11", "f12", "shift"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<std::size_t>(Key::Count));
}  // namespace

Key keyFromName(std::string_view name) {
    for (std::size_t i = 1; i < static_cast<std::size_t>(Key::Count); ++i)
        if (name == kNames[i]) return static_cast<Key>(i);
    if (name == "esc") return Key::Escape;
    if (name == "return") return Key::Enter;
    return Key::Unknown;
}

const char* keyName(Key k) { return kNames[static_cast<std::size_t>(k)]; }

void Input::setKey(Key k, bool down) {
    const std::size_t i = idx(k);
    if (down && !held_[i]) down_[i] = true;
    if (!down && held_[i]) up_[i] = true;
    held_[i] = down;
}

void Input::endFrame() {
    down_.fill(false);
    up_.fill(false);
    textInput.clear();
}

}  // namespace cb
