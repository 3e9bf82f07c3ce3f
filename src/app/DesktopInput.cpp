#include "app/DesktopInput.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace cb {

namespace {
Key mapKey(SDL_Keycode k) {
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
        case SDLK_a: return Key::A;
        case SDLK_d: return Key::D;
        case SDLK_s: return Key::S;
        case SDLK_w: return Key::W;
        case SDLK_h: return Key::H;
        case SDLK_l: return Key::L;
        case SDLK_m: return Key::M;
        case SDLK_p: return Key::P;
        case SDLK_q: return Key::Q;
        case SDLK_e: return Key::E;
        case SDLK_r: return Key::R;
        case SDLK_f: return Key::F;
        case SDLK_F11: return Key::F11;
        case SDLK_F12: return Key::F12;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return Key::LeftShift;
        default: return Key::Unknown;
    }
}
}  // namespace

float DesktopInput::deadZone(float v) {
    const float a = std::fabs(v);
    if (a < kDeadZone) return 0;
    return std::copysign((a - kDeadZone) / (1 - kDeadZone), v);
}

DesktopInput::DesktopInput(World& world, UiSystem& ui, SDL_Window* window, Callbacks cb)
    : world_(world), ui_(ui), window_(window), cb_(std::move(cb)) {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_StartTextInput();
}

DesktopInput::~DesktopInput() {
    if (pad_) SDL_GameControllerClose(pad_);
}

float DesktopInput::pixelScale() const {
    int ww, wh, dw, dh;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return ww > 0 ? static_cast<float>(dw) / ww : 1.0f;
}

void DesktopInput::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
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
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.keysym.sym == SDLK_F11 && cb_.toggleFullscreen) cb_.toggleFullscreen();
            if (down && e.key.keysym.sym == SDLK_F12 && cb_.screenshot) cb_.screenshot();
            if (down && e.key.keysym.sym == SDLK_ESCAPE && cb_.escape) cb_.escape();
            const Key k = mapKey(e.key.keysym.sym);
            if (k != Key::Unknown) in.setKey(k, down);
            break;
        }
        case SDL_TEXTINPUT: in.textInput += e.text.text; break;
        case SDL_MOUSEBUTTONDOWN:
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
            const glm::vec2 p{e.tfinger.x * dw, e.tfinger.y * dh};
            const int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
            if (e.type == SDL_FINGERDOWN) ui_.pointerDown(id, p);
            else if (e.type == SDL_FINGERUP) ui_.pointerUp(id, p);
            else ui_.pointerMove(id, p);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: in.setKey(Key::Enter, down); break;
                case SDL_CONTROLLER_BUTTON_B: in.gamepadHandbrake = down; break;
                case SDL_CONTROLLER_BUTTON_START:
                    in.setKey(Key::Escape, down);
                    if (down && cb_.escape) cb_.escape();
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: if (down) ui_.moveFocus(1); break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                case SDL_CONTROLLER_BUTTON_DPAD_UP: if (down) ui_.moveFocus(-1); break;
                default: break;
            }
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (cb_.focusLost) cb_.focusLost();
                    break;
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
    auto axis = [&](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(pad_, a) / 32767.0f; };
    in.steerAxis = deadZone(axis(SDL_CONTROLLER_AXIS_LEFTX));
    in.throttleAxis = deadZone(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    in.brakeAxis = deadZone(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
}

}  // namespace cb
