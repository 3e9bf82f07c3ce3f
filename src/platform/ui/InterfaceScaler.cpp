#include "platform/ui/InterfaceScaler.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace cb {

CB_REFLECT(InterfaceScaler) { cls.field("margin", &InterfaceScaler::margin); }

namespace {

bool placed(const RectTransform& rt) { return rt.anchorMin == rt.anchorMax; }

// Whether `o` lies inside a child that a scaler outside it sizes.
bool insideScaled(GameObject& o) {
    for (GameObject* a = &o; a->parent(); a = a->parent()) {
        auto* rt = a->getComponent<RectTransform>();
        if (rt && placed(*rt) && a->parent()->getComponent<InterfaceScaler>()) return true;
    }
    return false;
}

GameObject* canvasOf(GameObject& o) {
    for (GameObject* a = &o; a; a = a->parent())
        if (a->getComponent<Canvas>()) return a;
    return nullptr;
}

// A control as laid out, and the point it grows from.
struct Unit {
    const GameObject* object;
    Rect rect;
    glm::vec2 anchor;
    const GameObject* layer;  // a modal panel's shade covers what is beneath: no clash with it
    float most = 1;           // the size at which it would leave the screen
};

Rect grown(const Unit& u, float s) {
    return {u.anchor.x + (u.rect.x - u.anchor.x) * s, u.anchor.y + (u.rect.y - u.anchor.y) * s, u.rect.w * s,
            u.rect.h * s};
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The largest size up to `most` at which `ok` holds, when it holds at 1 and fails at most
// once as the size grows.
template <class F>
float largest(float most, F ok) {
    if (ok(most)) return most;
    float lo = 1, hi = most;
    for (int i = 0; i < 12; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (ok(mid) ? lo : hi) = mid;
    }
    return lo;
}

void collect(GameObject& o, const GameObject* layer, std::vector<Unit>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.getComponent<Image>() && o.getComponent<RectTransform>()) layer = &o;  // a modal shade
    if (!o.getComponent<InterfaceScaler>()) return;
    Rect room;
    if (auto* rt = o.getComponent<RectTransform>()) room = rt->canvasRect();
    else if (auto* c = o.getComponent<Canvas>()) room = c->rect();
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        GameObject& ch = o.child(static_cast<long long>(i));
        auto* rt = ch.getComponent<RectTransform>();
        if (!rt || !ch.activeInHierarchy()) continue;
        if (!placed(*rt)) {
            collect(ch, layer, out);
            continue;
        }
        Rect r = rt->canvasRect();
        // As laid out: its offset from the anchor without the size given last frame.
        const glm::vec2 a{room.x + room.w * rt->anchorMin.x, room.y + room.h * rt->anchorMin.y};
        const float s = ch.transform().localScale.x;
        if (s > 0 && s != 1.0f) {
            const glm::vec2 pivot{r.x + r.w * rt->pivot.x, r.y + r.h * rt->pivot.y};
            const glm::vec2 laidOut = a + (pivot - a) / s;
            r.x = laidOut.x - r.w * rt->pivot.x;
            r.y = laidOut.y - r.h * rt->pivot.y;
        }
        if (r.w > 0 && r.h > 0) out.push_back({&ch, r, a, layer});
    }
}

}  // namespace

float InterfaceScaler::scaleFor(const GameObject& child) {
    if (!gameObject().getComponent<Canvas>()) return 1;
    if (factorFrame_ != world().time().frameCount) measure();
    auto it = most_.find(&child);
    return it == most_.end() ? factor_ : std::min(factor_, it->second);
}

void InterfaceScaler::measure() {
    factorFrame_ = world().time().frameCount;
    most_.clear();
    const UiSystem* ui = world().module<UiSystem>();
    const float wanted = ui ? ui->interfaceScale() : 1.0f;
    factor_ = wanted;
    if (wanted <= 1.0f) return;
    std::vector<Unit> units;
    collect(gameObject(), nullptr, units);
    const Rect screen = gameObject().getComponent<Canvas>()->rect();
    const Rect inside{screen.x + margin, screen.y + margin, screen.w - 2 * margin, screen.h - 2 * margin};
    // Each control grows as far as the screen lets it on its own...
    for (Unit& u : units) {
        auto within = [&](float f) {
            const Rect g = grown(u, f);
            return g.x >= inside.x && g.y >= inside.y && g.x + g.w <= inside.x + inside.w &&
                   g.y + g.h <= inside.y + inside.h;
        };
        u.most = within(1) ? largest(wanted, within) : 1.0f;
        most_[u.object] = u.most;
    }
    // ...and all of them together as far as none runs into another.
    float f = wanted;
    for (std::size_t i = 0; i < units.size(); ++i) {
        for (std::size_t j = i + 1; j < units.size(); ++j) {
            const Unit& u = units[i];
            const Unit& v = units[j];
            if (u.layer != v.layer || overlap(u.rect, v.rect)) continue;
            f = std::min(f, largest(f, [&](float k) {
                              return !overlap(grown(u, std::min(k, u.most)), grown(v, std::min(k, v.most)));
                          }));
        }
    }
    factor_ = f;
}

void InterfaceScaler::lateUpdate() {
    if (world().app().presented) apply();
}

void InterfaceScaler::apply() {
    GameObject& me = gameObject();
    Rect room;
    if (auto* own = me.getComponent<RectTransform>())
        room = own->canvasRect();
    else if (auto* canvas = me.getComponent<Canvas>())
        room = canvas->rect();
    else
        return;
    InterfaceScaler* top = nullptr;
    if (!insideScaled(me))
        if (GameObject* c = canvasOf(me)) top = c->getComponent<InterfaceScaler>();
    for (std::size_t i = 0; i < me.childCount(); ++i) {
        GameObject& child = me.child(static_cast<long long>(i));
        auto* rt = child.getComponent<RectTransform>();
        if (!rt || !placed(*rt)) continue;  // a stretched child fits by making
        auto [it, fresh] = offsets_.try_emplace(&child);
        Offset& o = it->second;
        if (fresh || rt->anchoredPosition != o.applied) o.laidOut = rt->anchoredPosition;
        // Larger than the room as laid out: shrunk to fit, whatever the player's size.
        const glm::vec3 before = child.transform().localScale;
        rt->anchoredPosition = o.laidOut;
        child.transform().localScale = {1, 1, 1};
        const Rect r = rt->canvasRect();
        float s = top ? top->scaleFor(child) : 1.0f;
        if (r.w > room.w || r.h > room.h) s = std::min(room.w / r.w, room.h / r.h) * 0.98f;
        child.transform().localScale = s == before.x ? before : glm::vec3(s, s, 1.0f);
        // Its offset from the anchor grows with it: a corner's controls keep their places
        // to one another and to the corner.
        o.applied = rt->anchoredPosition = o.laidOut * s;
    }
}

}  // namespace cb
