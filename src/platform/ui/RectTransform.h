#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace cb {

/// A rectangle in the canvas's reference space (1280 × 720, y down), placed by anchors in
/// its parent's rectangle, a pivot and offsets.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

class RectTransform : public Component {
    CB_CLASS(RectTransform, Component)
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};  // pivot's offset from the anchor point
    glm::vec2 sizeDelta{100.0f, 100.0f};  // size beyond the anchors' span

    /// Placed by anchors only: a fixed size at an anchor point.
    void place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        anchorMin = anchorMax = pivot = anchor;
        anchoredPosition = position;
        sizeDelta = size;
    }
    /// Stretched over the parent with margins (left, top, right, bottom).
    void stretch(float left = 0, float top = 0, float right = 0, float bottom = 0) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        pivot = {0.5f, 0.5f};
        anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
        sizeDelta = {-(left + right), -(top + bottom)};
    }
    Rect resolve(const Rect& parent) const;
    /// The rectangle in canvas space, walking up to the canvas.
    Rect canvasRect() const;
};

}  // namespace cb
