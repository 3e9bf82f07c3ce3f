/*
 * Turns anchors, pivot and offsets into rectangles, parent before child. Scale plays no part here,
 * so callers that need the drawn size apply it themselves.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace cb {

CB_REFLECT(RectTransform) {}

Rect RectTransform::resolve(const Rect& p) const {
    const float ax0 = p.x + p.w * anchorMin.x, ax1 = p.x + p.w * anchorMax.x;
    const float ay0 = p.y + p.h * anchorMin.y, ay1 = p.y + p.h * anchorMax.y;
    const float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    // In a 1280-wide parent, anchor and pivot x of 1, offset -20 and width 100 put the pivot at
    // 1260 and the left edge at 1160.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::canvasRect() const {
    GameObject* parent = gameObject().parent();
    Rect base{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    if (auto* canvas = gameObject().getComponent<Canvas>()) return canvas->rect();
    if (parent) {
        if (auto* prt = parent->getComponent<RectTransform>()) base = prt->canvasRect();
        else if (auto* c = parent->getComponent<Canvas>()) base = c->rect();
    }
    return resolve(base);
}

}  // namespace cb
