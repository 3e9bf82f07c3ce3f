#pragma once
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/UiRenderer.h"

namespace cb {

class World;
class GameObject;
class Minimap;
class Selectable;

/// Draws the interface of the loaded scenes: every active canvas in sort order, every active
/// object in hierarchy order, with the looks of the controls (pressed, disabled, focused),
/// slider fills, text fields with their caret and the minimap's markers and route. A control
/// with a look of its own (Selectable::paint) draws it in place of its image.
class InterfacePainter {
public:
    /// Draws the 3D view of a minimap into its rectangle (the interface list is flushed
    /// around the call) and returns the view-projection used, to place markers; nothing
    /// when the map could not be drawn.
    using MinimapView = std::function<std::optional<glm::mat4>(const Minimap&, const UiRect&)>;

    explicit InterfacePainter(UiRenderer& ui) : ui_(ui) {}

    /// `scale` maps canvas units to pixels; `seconds` (real time) blinks the caret.
    void paint(World& world, glm::ivec2 sizePx, float scale, double seconds,
               const MinimapView& minimapView);
    /// paint() without the submit: the interface is queued on the renderer, whose end()
    /// (or digest()) the caller calls.
    void queue(World& world, glm::ivec2 sizePx, float scale, double seconds,
               const MinimapView& minimapView);

private:
    class Paint;
    struct Context {
        bool disabled = false;  // under a control that is not interactable
    };
    void node(GameObject& o, Context ctx);
    bool pushTransform(const GameObject& o, const UiRect& r);
    void image(GameObject& o, const UiRect& r, const Context& ctx);
    void text(GameObject& o, const UiRect& r, const Context& ctx);
    void sliderKnob(GameObject& o, const UiRect& r, const Context& ctx);
    void focusOutline(const Selectable& s, const UiRect& r);
    void minimap(const Minimap& m, const UiRect& r);
    UiRect rectOf(const GameObject& o) const;

    UiRenderer& ui_;
    World* world_ = nullptr;
    glm::ivec2 size_{0};
    float scale_ = 1;
    double seconds_ = 0;
    const MinimapView* minimapView_ = nullptr;
};

}  // namespace cb
