/*
 * Each late update compares the width of the nearest canvas above with the width the group was
 * laid out for and scales the group by one factor, never above 1. The first update that finds a
 * canvas records the laid-out numbers, and later ones multiply those records instead of the
 * current values, so repeated resizing adds up no error.
 */
#include "content/FitToCanvas.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cb::ui {

CB_REFLECT(FitToCanvas) { cls.field("margin", &FitToCanvas::margin); }

void FitToCanvas::remember(GameObject& o, bool root) {
    if (auto* rt = o.getComponent<RectTransform>()) {
        Placed p{&o, rt->anchoredPosition, rt->sizeDelta};
        if (auto* t = o.getComponent<Text>()) p.fontSize = t->fontSize;
        if (auto* img = o.getComponent<Image>()) p.cornerRadius = img->cornerRadius;
        // The group keeps its own place; only its size and what is inside it shrink.
        if (root) p.position = rt->anchoredPosition;
        placed_.push_back(p);
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) remember(o.child(static_cast<long long>(i)), false);
}

void FitToCanvas::lateUpdate() {
    const Canvas* canvas = nullptr;
    for (GameObject* p = &gameObject(); p && !canvas; p = p->parent()) canvas = p->getComponent<Canvas>();
    if (!canvas) return;
    if (placed_.empty()) remember(gameObject(), true);
    const float width = placed_.front().size.x;
    if (width <= 0) return;
    // A row 1000 wide on a canvas 924 wide with margin 12 gets 900 / 1000 = 0.9.
    const float k = std::min(1.0f, (canvas->width - 2 * margin) / width);
    // The scale starts at 1, so a group that fits is not written to until the canvas becomes too
    // narrow.
    if (k == scale_) return;
    scale_ = k;
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        const Placed& p = placed_[i];
        GameObject* o = p.object.get();
        if (!o) continue;
        if (auto* rt = o->getComponent<RectTransform>()) {
            rt->sizeDelta = p.size * k;
            if (i > 0) rt->anchoredPosition = p.position * k;
        }
        if (auto* t = o->getComponent<Text>()) t->fontSize = p.fontSize * k;
        if (auto* img = o->getComponent<Image>()) img->cornerRadius = p.cornerRadius * k;
    }
}

}  // namespace cb::ui
