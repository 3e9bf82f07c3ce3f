/*
 * Routes pointer, keyboard and pad input to the controls on the active canvases. A press is
 * hit-tested from the topmost canvas down and captured under its pointer id, so later moves and
 * the release go to the same control wherever the pointer is. Focus and the confirm and cancel
 * buttons choose from the controls a press could reach, so a covered control is left out.
 * beforeUpdate() sizes the canvases first, then gives the keys to the field being edited, or else
 * to focus and actions.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"

namespace cb {

namespace {

// The control an object belongs to: its own or its nearest parent's.
Selectable* controlOf(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* s = o->getComponent<Selectable>()) return s;
    return nullptr;
}

// Pre-order is drawing order; the hit test walks it backwards.
void collect(GameObject& o, std::vector<GameObject*>& out) {
    // An inactive object drops its whole subtree, here and in hitIn(), so both walks see the same
    // objects.
    if (!o.activeInHierarchy()) return;
    out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) collect(o.child(static_cast<long long>(i)), out);
}

// Where the object shows on the canvas: its rectangle, scaled as it and its parents are drawn
// (a panel shrunk to fit, a button's punch), so that presses land on what is seen.
Rect rectOf(GameObject& o) {
    auto* rt = o.getComponent<RectTransform>();
    if (!rt) return {};
    Rect r = rt->canvasRect();
    // Goes from the object outwards, scaling about each pivot in turn. canvasRect() leaves scale
    // out, so each step adds one level's scale and no level counts twice.
    for (GameObject* a = &o; a; a = a->parent()) {
        auto* art = a->getComponent<RectTransform>();
        if (!art) continue;
        const glm::vec3& s = a->transform().localScale;
        if (s.x == 1.0f && s.y == 1.0f) continue;
        const Rect ar = art->canvasRect();
        const glm::vec2 pivot{ar.x + ar.w * art->pivot.x, ar.y + ar.h * art->pivot.y};
        // With x 100, width 100, a pivot at 150 and scale 0.5, the left edge moves to 125 and the
        // width becomes 50.
        r = {pivot.x + (r.x - pivot.x) * s.x, pivot.y + (r.y - pivot.y) * s.y, r.w * s.x, r.h * s.y};
    }
    return r;
}

// Drawing order walked backwards without listing it: the last child's objects first, the
// object itself last. `hit` says a target was under the point, operable or not.
Selectable* hitIn(GameObject& o, glm::vec2 p, bool& hit) {
    if (!o.activeInHierarchy()) return nullptr;
    for (std::size_t i = o.childCount(); i-- > 0;) {
        Selectable* s = hitIn(o.child(static_cast<long long>(i)), p, hit);
        // Tests hit rather than s: a target with no operable control gives null, yet must still
        // stop the search so that the press does not fall through to what lies beneath.
        if (hit) return s;
    }
    Graphic* g = o.getComponent<Graphic>();
    if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) return nullptr;
    if (!rectOf(o).contains(p)) return nullptr;
    hit = true;
    // The graphic struck may be a child of the control, such as an icon on a button, so the
    // control is looked up through the parents.
    Selectable* s = controlOf(&o);
    return s && s->operable() ? s : nullptr;
}

}  // namespace

std::vector<Canvas*> UiSystem::canvases(World& world) {
    std::vector<Canvas*> out;
    world.forEachComponentOf<Canvas>([&](Canvas& c) {
        if (c.isActiveAndEnabled()) out.push_back(&c);
    });
    // A stable sort leaves canvases of equal sortOrder in the order the world lists them, so
    // drawing ties do not depend on the sort.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void UiSystem::setViewport(int w, int h) {
    // At least one pixel each way, which keeps the logarithms below finite and scale_ above zero
    // for the divisions by it.
    widthPx_ = std::max(1, w);
    heightPx_ = std::max(1, h);
    // Match width and height half each (in log space), as phone interfaces usually scale.
    const float lw = std::log2(widthPx_ / Canvas::kReferenceWidth);
    const float lh = std::log2(heightPx_ / Canvas::kReferenceHeight);
    // A 2560 × 1440 window gives 1 and 1, so scale 2. At 1280 × 1440 they are 0 and 1, the scale
    // is about 1.414 and the canvas becomes about 905 × 1018.
    scale_ = std::exp2((lw + lh) * 0.5f);
}

void UiSystem::setInterfaceScale(float factor) {
    factor = std::clamp(factor, 0.5f, 2.0f);
    interfaceScale_ = factor;
}

Selectable* UiSystem::hitTest(glm::vec2 p) const {
    auto list = canvases(*world_);
    // The list runs from lowest to highest sortOrder, so the reverse walk asks the topmost canvas
    // first.
    for (auto cit = list.rbegin(); cit != list.rend(); ++cit) {
        bool hit = false;
        Selectable* s = hitIn((*cit)->gameObject(), p, hit);
        if (hit) return s;
    }
    return nullptr;
}

std::vector<Selectable*> UiSystem::reachableControls() const {
    std::vector<Selectable*> out;
    for (Canvas* c : canvases(*world_)) {
        std::vector<GameObject*> order;
        collect(c->gameObject(), order);
        for (GameObject* o : order) {
            auto* s = o->getComponent<Selectable>();
            // A control counts when a press at its centre would reach it, so one behind a modal
            // shade is skipped. The result keeps drawing order, which topmost() relies on.
            if (s && s->operable() && hitTest(rectOf(*o).center()) == s) out.push_back(s);
        }
    }
    return out;
}

void UiSystem::pointerDown(int pointer, glm::vec2 px) {
    world_->input().touchLast = pointer >= 0;
    const glm::vec2 p = toCanvas(px);
    Selectable* s = hitTest(p);
    if (editing_ && editing_.get() != s)
        if (auto* f = dynamic_cast<InputField*>(editing_.get())) f->endEdit();
    if (!s) return;
    Capture c{Ref<Selectable>(s), p};
    if (auto* b = dynamic_cast<Button*>(s)) b->pointerDown();
    // A slider jumps to the pressed point at once, without waiting for a move.
    if (dynamic_cast<Slider*>(s)) applyDrag(c, p);
    // The value at the press is kept because drag() gets the start angle and start value on every
    // move, not the change since the last one.
    if (const auto v = s->dragValue()) c.turns = true, c.startValue = *v;
    if (auto* f = dynamic_cast<InputField*>(s)) {
        f->beginEdit();
        editing_ = f;
    }
    s->pressed = true;
    captures_[pointer] = c;
}

void UiSystem::applyDrag(Capture& c, glm::vec2 p) {
    if (Selectable* w = c.control.get(); w && c.turns) {
        const glm::vec2 centre = rectOf(w->gameObject()).center();
        const glm::vec2 a = c.start - centre, b = p - centre;
        // Screen y points down, so a clockwise drag turns right.
        w->drag(glm::degrees(std::atan2(a.y, a.x)), glm::degrees(std::atan2(b.y, b.x)), c.startValue);
        return;
    }
    if (auto* sl = dynamic_cast<Slider*>(c.control.get())) {
        const Rect r = rectOf(sl->gameObject());
        if (r.w <= 0) return;
        // Past either end the value holds at the limit. On a slider 200 wide starting at 100, a
        // pointer at 150 gives 0.25 of the range.
        const float t = std::clamp((p.x - r.x) / r.w, 0.0f, 1.0f);
        sl->setValue(sl->minValue + t * (sl->maxValue - sl->minValue));
    }
}

void UiSystem::pointerMove(int pointer, glm::vec2 px) {
    auto it = captures_.find(pointer);
    if (it == captures_.end() || !it->second.control) return;
    applyDrag(it->second, toCanvas(px));
}

void UiSystem::pointerUp(int pointer, glm::vec2 px) {
    auto it = captures_.find(pointer);
    if (it == captures_.end()) return;
    // Copied and erased before the button's events run, so a handler that changes captures_ cannot
    // leave this code with a dead iterator.
    Capture c = it->second;
    captures_.erase(it);
    Selectable* s = c.control.get();
    if (!s) return;
    s->pressed = false;
    if (auto* b = dynamic_cast<Button*>(s)) {
        b->pressed = true;  // let the button see its own press end
        const Rect r = rectOf(b->gameObject());
        b->pointerUp(r.contains(toCanvas(px)));
    }
}

void UiSystem::moveFocus(int step) {
    auto list = reachableControls();
    if (list.empty()) {
        focus_.reset();
        return;
    }
    auto it = std::find(list.begin(), list.end(), focus_.get());
    // With nothing focused, a forward step starts from -1 and lands on the first control; a
    // backward step starts from 0 and wraps to the last.
    long idx = it == list.end() ? (step > 0 ? -1 : 0) : it - list.begin();
    // The size is added because % keeps the sign in C++: of 4 controls, -1 becomes 3.
    idx = ((idx + step) % static_cast<long>(list.size()) + static_cast<long>(list.size())) % static_cast<long>(list.size());
    if (Selectable* old = focus_.get()) old->focused = false;
    focus_ = list[static_cast<std::size_t>(idx)];
    focus_->focused = true;
}

void UiSystem::activateFocus() {
    Selectable* s = focus_.get();
    if (!s || !s->operable()) return;
    if (auto* b = dynamic_cast<Button*>(s)) b->click();
    if (auto* f = dynamic_cast<InputField*>(s)) {
        f->beginEdit();
        editing_ = f;
    }
}

Button* UiSystem::topmost(Button::Role role) const {
    const auto list = reachableControls();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (auto* b = dynamic_cast<Button*>(*it); b && b->role == role) return b;
    return nullptr;
}

bool UiSystem::confirm() {
    // An operable focus takes the confirm even if another button has the Confirm role; that role
    // answers only without one.
    if (focus_ && focus_->operable()) {
        activateFocus();
        return true;
    }
    Button* b = topmost(Button::Role::Confirm);
    if (!b) return false;
    world_->guard(b, "onClick", [&] { b->click(); });
    return true;
}

bool UiSystem::cancel() {
    Button* b = topmost(Button::Role::Cancel);
    if (!b) return false;
    world_->guard(b, "onClick", [&] { b->click(); });
    return true;
}

void UiSystem::beforeUpdate(World& world) {
    // Sizes are set before any input is handled, so this frame's hit tests use rectangles that
    // match the current window.
    for (Canvas* c : canvases(world)) {
        c->width = widthPx_ / scale_;
        c->height = heightPx_ / scale_;
    }
    Input& in = world.input();
    if (auto* f = dynamic_cast<InputField*>(editing_.get())) {
        if (!f->isActiveAndEnabled()) {
            editing_.reset();
        } else {
            // A Backspace that came without its '\b' (a scripted key) still deletes one.
            if (!f->type(in.textInput) && in.getKeyDown(Key::Backspace)) f->backspace();
            // The return below also covers the frame that ends the edit, so the same Enter or
            // Escape does not go on to confirm or cancel.
            if (in.getKeyDown(Key::Enter) || in.getKeyDown(Key::Escape)) {
                f->endEdit();
                editing_.reset();
            }
            return;  // keys belong to the field while it is edited
        }
    }
    // A focus that was disabled or hidden is dropped before the actions are read, so confirm() can
    // fall back to the Confirm button.
    if (focus_ && !focus_->operable()) {
        focus_->focused = false;
        focus_.reset();
    }
    if (capture_ && !capture_->isActiveAndEnabled()) capture_.reset();
    // While capture_ is set and active, Tab, the d-pad, confirm and cancel are all left unread
    // here.
    if (capture_) return;
    if (in.getKeyDown(Key::Tab)) moveFocus(in.getKey(Key::LeftShift) || in.getKey(Key::RightShift) ? -1 : 1);
    // The d-pad's sides walk the focus; its top and bottom are left to actions.
    if (in.getPadDown(PadButton::DpadRight)) moveFocus(1);
    if (in.getPadDown(PadButton::DpadLeft)) moveFocus(-1);
    if (in.actionDown(Action::Confirm)) confirm();
    if (in.getKeyDown(Key::Escape) || in.actionDown(Action::Pause)) cancel();
}

}  // namespace cb
