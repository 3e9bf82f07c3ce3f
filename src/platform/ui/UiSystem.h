#pragma once
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Module.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"

namespace cb {

class Canvas;
class Graphic;


/// Routes pointers (mouse and touch) and the keyboard focus to the interface. A press goes
/// to the topmost graphic under the pointer that catches presses; if that graphic belongs to
/// no control, the press is blocked, so a panel covers the controls beneath it.
class UiSystem : public Module {
public:
    explicit UiSystem(World& world) : world_(&world) {}
    /// The window's size in pixels; canvases are laid out in reference units scaled to it.
    void setViewport(int widthPx, int heightPx);
    /// The player's interface size on top of the fit to the window: 1 as designed, 1.5 half
    /// as large again. InterfaceScaler puts it on what the canvases hold.
    void setInterfaceScale(float factor);
    float interfaceScale() const { return interfaceScale_; }
    float scale() const { return scale_; }
    glm::vec2 toCanvas(glm::vec2 px) const { return px / scale_; }

    /// Pointer -1 is the mouse; 0 and up are fingers.
    void pointerDown(int pointer, glm::vec2 px);
    void pointerMove(int pointer, glm::vec2 px);
    void pointerUp(int pointer, glm::vec2 px);

    /// The control a press at `canvasPoint` would reach (null when blocked or empty).
    Selectable* hitTest(glm::vec2 canvasPoint) const;
    /// Controls a player can reach now: operable and not covered at their centre.
    std::vector<Selectable*> reachableControls() const;
    Selectable* focused() const { return focus_.get(); }
    /// The text field being typed into, pressed or reached by the keyboard; null if none.
    Selectable* editing() const { return editing_.get(); }
    void moveFocus(int step);
    void activateFocus();
    /// The topmost button of the role that the player can reach now, or null.
    Button* topmost(Button::Role role) const;
    /// Enter or the pad's A: the focused control, else the topmost prompt. False if none.
    bool confirm();
    /// Esc or pause: the topmost way back (a close, back or resume button, or the level's
    /// pause button while driving). False if there is none.
    bool cancel();
    /// While a component takes the next key for itself (a key being bound), the interface
    /// leaves the keyboard and the pad alone; the owner's death ends it too.
    void captureKeys(Component& owner) { capture_ = &owner; }
    void releaseKeys() { capture_.reset(); }
    bool capturingKeys() const { return capture_.alive(); }

    void beforeUpdate(World& world) override;

    /// Canvases of the loaded scenes in drawing order (lowest sort order first).
    static std::vector<Canvas*> canvases(World& world);

private:
    struct Capture {
        Ref<Selectable> control;
        glm::vec2 start{0};
        bool turns = false;  // a control turned round its centre
        float startValue = 0;
    };
    void applyDrag(Capture& c, glm::vec2 canvasPoint);
    World* world_;
    float scale_ = 1;
    float interfaceScale_ = 1;
    int widthPx_ = 1280, heightPx_ = 720;
    std::map<int, Capture> captures_;
    Ref<Selectable> focus_;
    Ref<Selectable> editing_;
    Ref<Component> capture_;
};

}  // namespace cb
