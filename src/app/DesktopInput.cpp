/*
 * Feeds the player's keys, mouse, touches and gamepad into the game once per frame. The pump
 * drains SDL's event queue through one handler, then samples the pad's axes, so DesktopApp runs it
 * just before the world's frame. Keys, typed text and pad state land in the world's Input,
 * pointers go straight to the UiSystem in drawable pixels, and window matters such as quitting,
 * resizing or losing focus go back to the owner through callbacks. The world, interface and window
 * are borrowed, so they must outlive this object; the opened gamepad is its own.
 */
#include "app/DesktopInput.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace cb {

namespace {
// The four range tests rely on Key listing its letters, digits, F-keys and keypad 1 to 9 in the
// same unbroken order as SDL: SDLK_c is SDLK_a + 2 and so gives Key::A + 2. Keypad 0 needs its own
// case because SDL numbers it after keypad 9.
Key mapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<Key>(static_cast<int>(Key::Kp1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_MINUS: return Key::Minus;
        case SDLK_EQUALS: return Key::Equals;
        case SDLK_LEFTBRACKET: return Key::LeftBracket;
        case SDLK_RIGHTBRACKET: return Key::RightBracket;
        case SDLK_BACKSLASH: return Key::Backslash;
        case SDLK_SEMICOLON: return Key::Semicolon;
        case SDLK_QUOTE: return Key::Apostrophe;
        case SDLK_COMMA: return Key::Comma;
        case SDLK_PERIOD: return Key::Period;
        case SDLK_SLASH: return Key::Slash;
        case SDLK_BACKQUOTE: return Key::Grave;
        case SDLK_KP_0: return Key::Kp0;
        case SDLK_KP_PLUS: return Key::KpPlus;
        case SDLK_KP_MINUS: return Key::KpMinus;
        case SDLK_KP_MULTIPLY: return Key::KpMultiply;
        case SDLK_KP_DIVIDE: return Key::KpDivide;
        case SDLK_KP_PERIOD: return Key::KpPeriod;
        default: return Key::Unknown;
    }
}

// An explicit table, so PadButton's order need not follow SDL's.
PadButton mapPad(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return PadButton::None;
    }
}
}  // namespace

// Rescales what lies beyond the dead zone, so the output grows from 0 at its edge instead of
// jumping, and still reaches 1 at full travel. Were kDeadZone 0.2, an input of -0.6 would give
// (0.6 - 0.2) / 0.8 = 0.5, then copysign makes it -0.5.
float DesktopInput::deadZone(float v) {
    const float a = std::fabs(v);
    if (a < kDeadZone) return 0;
    return std::copysign((a - kDeadZone) / (1 - kDeadZone), v);
}

DesktopInput::DesktopInput(World& world, UiSystem& ui, SDL_Window* window, Callbacks cb)
    : world_(world), ui_(ui), window_(window), cb_(std::move(cb)) {
    // Pads already plugged in are announced by SDL as added devices too, so the first pump opens
    // them the same way as later ones.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_StartTextInput();
}

DesktopInput::~DesktopInput() {
    if (pad_) SDL_GameControllerClose(pad_);
}

// Drawable pixels per window unit. SDL reports the mouse in window units while the interface is
// laid out in pixels: a 1280-wide window with a 2560-wide drawable gives 2, so a click at x 100
// lands at 200. A zero width falls back to 1 rather than dividing by it.
float DesktopInput::pixelScale() const {
    int ww, wh, dw, dh;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return ww > 0 ? static_cast<float>(dw) / ww : 1.0f;
}

void DesktopInput::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    // After the queue is drained, so a pad added or removed in this batch already counts this
    // frame.
    pollGamepad();
}

void DesktopInput::handle(const SDL_Event& e) {
    Input& in = world_.input();
    const float s = pixelScale();
    switch (e.type) {
        case SDL_QUIT:
            if (cb_.quit) cb_.quit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Backspace yields no SDL text event, so it joins the typed text as '\b' here. This
            // stands before the repeat check so that holding the key keeps deleting.
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) in.textInput += '\b';
            // Auto-repeat stops here, otherwise holding F11 would keep flipping fullscreen.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.keysym.sym == SDLK_F11 && cb_.toggleFullscreen) cb_.toggleFullscreen();
            if (down && e.key.keysym.sym == SDLK_F12 && cb_.screenshot) cb_.screenshot();
            const Key k = mapKey(e.key.keysym.sym);
            if (k != Key::Unknown) in.setKey(k, down);
            break;
        }
        case SDL_TEXTINPUT: in.textInput += e.text.text; break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches; dropping those keeps a finger, handled
            // below, from pressing twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                ui_.pointerDown(-1, {e.button.x * s, e.button.y * s});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                ui_.pointerUp(-1, {e.button.x * s, e.button.y * s});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) ui_.pointerMove(-1, {e.motion.x * s, e.motion.y * s});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int dw, dh;
            SDL_GL_GetDrawableSize(window_, &dw, &dh);
            // Finger positions come as fractions of the window, so they are multiplied by the
            // drawable size and not by the mouse scale: 0.5 across 2560 pixels is 1280.
            const glm::vec2 p{e.tfinger.x * dw, e.tfinger.y * dh};
            // Keeping the low 31 bits makes the id zero or more, so a finger can't be taken for
            // the mouse, which is pointer -1.
            const int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
            if (e.type == SDL_FINGERDOWN) ui_.pointerDown(id, p);
            else if (e.type == SDL_FINGERUP) ui_.pointerUp(id, p);
            else ui_.pointerMove(id, p);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // One pad at a time: while one is open, further ones are ignored.
            if (!pad_) {
                pad_ = SDL_GameControllerOpen(e.cdevice.which);
                // In the log, so that a player whose pad does nothing can see whether it was found.
                const char* name = pad_ ? SDL_GameControllerName(pad_) : nullptr;
                if (pad_) world_.log().info(std::string("Gamepad: ") + (name ? name : "unnamed"));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here `which` is an instance id, whereas in the added event it is a device index, so
            // the open pad must be asked for its instance id before comparing.
            if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The game reads pad buttons through its actions.
            in.setPad(mapPad(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // Minimizing can raise more than one of these, so the callback must bear being
                // repeated; DesktopApp::pauseLevel does, by leaving an already paused level alone.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:  // a page's tab put in the background
                    if (cb_.focusLost) cb_.focusLost();
                    break;
                // Sent for size changes made by the program as well as by the user. The callback
                // gets the drawable size, as the event itself carries window units.
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int dw, dh;
                    SDL_GL_GetDrawableSize(window_, &dw, &dh);
                    if (cb_.resized) cb_.resized(dw, dh);
                    break;
                }
                default: break;
            }
            break;
        default: break;
    }
}

void DesktopInput::pollGamepad() {
    Input& in = world_.input();
    in.gamepadConnected = pad_ != nullptr;
    if (!pad_) return;
    // SDL sticks span -32768 to 32767 and triggers 0 to 32767, so the division brings them to
    // about -1 to 1 and 0 to 1, the scale deadZone expects.
    auto axis = [&](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(pad_, a) / 32767.0f; };
    in.steerAxis = deadZone(axis(SDL_CONTROLLER_AXIS_LEFTX));
    in.setTriggers(deadZone(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT)), deadZone(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
}

}  // namespace cb
