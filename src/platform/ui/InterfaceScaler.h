#pragma once
#include <cstdint>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace cb {

/// Sizes each child placed at an anchor (not the stretched ones) by the player's interface
/// size, about its anchor, so that a corner's controls grow out of their corner; and shrinks
/// any child larger than this rectangle to fit it, so that a panel made for the design size
/// stays whole. The size is the same over a whole canvas, and as large as the player asked
/// short of making two controls overlap that did not, or a control leave the screen: on a
/// crowded screen it stops where the layout runs out of room. Only the outermost scalers
/// apply it: what is inside a scaled child is already scaled with it.
class InterfaceScaler : public Component {
    CB_CLASS(InterfaceScaler, Component)
public:
    float margin = 8;  // reference units kept free at the canvas's edges

    void lateUpdate() override;
    /// The same, at once (for a layout that must be right before the next frame).
    void apply();
    /// The size a control directly under one of this canvas's outermost scalers gets now
    /// (1 when this scaler is not a canvas's).
    float scaleFor(const GameObject& child);

private:
    // A child's offset from its anchor as laid out, and as last scaled here: an offset that
    // is no longer the scaled one was laid out afresh (a banner placed again) and is taken
    // as the new layout.
    struct Offset {
        glm::vec2 laidOut{0}, applied{0};
    };
    std::unordered_map<const GameObject*, Offset> offsets_;
    void measure();
    float factor_ = 1;
    std::unordered_map<const GameObject*, float> most_;  // a control's own room to grow
    std::int64_t factorFrame_ = -1;
};

}  // namespace cb
