/*
 * Each late update puts the panel back at its home position, collects the rectangles to avoid,
 * each widened by the margin, and tries a limited set of shifts, taking the shortest that fits.
 * Starting from home every time lets the panel return once an obstacle is gone.
 */
#include "content/KeepClear.h"

#include <cmath>

#include "platform/ui/Canvas.h"

namespace cb::ui {

CB_REFLECT(KeepClear) {
    cls.field("others", &KeepClear::others);
    cls.field("margin", &KeepClear::margin);
}

namespace {
const Canvas* canvasOf(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (const auto* c = p->getComponent<Canvas>()) return c;
    return nullptr;
}
}  // namespace

void KeepClear::lateUpdate() {
    auto* rt = gameObject().getComponent<RectTransform>();
    const Canvas* canvas = canvasOf(gameObject());
    if (!rt || !canvas) return;
    if (!placed_) {
        home_ = rt->anchoredPosition;
        placed_ = true;
    }
    // This comes before measuring, because the shifts below are relative to the rectangle at home.
    rt->anchoredPosition = home_;
    const Rect r = rt->canvasRect(), c = canvas->rect();
    std::vector<Rect> blocked;
    auto block = [&](const Rect& b) { blocked.push_back({b.x - margin, b.y - margin, b.w + 2 * margin, b.h + 2 * margin}); };
    for (const BannerSlot& s : slots) block(bannerRect(s, c));
    for (const auto& o : others)
        if (o && o->activeInHierarchy())
            if (const auto* ort = o->getComponent<RectTransform>()) block(ort->canvasRect());
    auto fits = [&](glm::vec2 d) {
        const Rect m{r.x + d.x, r.y + d.y, r.w, r.h};
        // Half a unit of slack lets a panel flush with the canvas edge pass despite rounding.
        if (m.x < c.x - 0.5f || m.y < c.y - 0.5f || m.x + m.w > c.x + c.w + 0.5f || m.y + m.h > c.y + c.h + 0.5f)
            return false;
        for (const Rect& b : blocked)
            if (intersects(m, b)) return false;
        return true;
    };
    if (fits({0, 0})) return;
    // Moves that put one edge against one slot, alone or two together.
    std::vector<float> xs{0}, ys{0};
    for (const Rect& b : blocked) {
        xs.push_back(b.x + b.w - r.x);
        xs.push_back(b.x - (r.x + r.w));
        ys.push_back(b.y + b.h - r.y);
        ys.push_back(b.y - (r.y + r.h));
    }
    glm::vec2 best{0};
    float bestCost = INFINITY;
    for (float dx : xs)
        for (float dy : ys) {
            // The cost adds both directions, so a straight move of 40 beats one of 30 across and
            // 20 down.
            const float cost = std::fabs(dx) + std::fabs(dy);
            if (cost < bestCost && fits({dx, dy})) {
                best = {dx, dy};
                bestCost = cost;
            }
        }
    // If no shift fits, the panel stays at home even though it overlaps.
    if (bestCost < INFINITY) rt->anchoredPosition = home_ + best;
}

}  // namespace cb::ui
