#pragma once
#include <functional>

#include <SDL.h>

namespace cb {

class World;
class UiSystem;

/// Turns the desktop's SDL events into the game's input: keys and typed text, the mouse and
/// touch as pointers on the interface, a gamepad's sticks and triggers (with a dead zone),
/// and window events.
class DesktopInput {
public:
    struct Callbacks {
        std::function<void()> quit;
        std::function<void()> focusLost;  // the window lost focus or was minimised
        std::function<void()> toggleFullscreen;
        std::function<void()> screenshot;
        std::function<void(int, int)> resized;  // drawable size in pixels
    };
    DesktopInput(World& world, UiSystem& ui, SDL_Window* window, Callbacks cb);
    ~DesktopInput();
    /// Handles every pending event.
    void pump();
    static constexpr float kDeadZone = 0.15f;
    static float deadZone(float v);

private:
    void handle(const SDL_Event& e);
    void pollGamepad();
    float pixelScale() const;
    World& world_;
    UiSystem& ui_;
    SDL_Window* window_;
    Callbacks cb_;
    SDL_GameController* pad_ = nullptr;
};

}  // namespace cb
