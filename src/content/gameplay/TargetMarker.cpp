/*
 * Once a frame this turns the stop of the current leg into a place on the screen, from the
 * camera's projection of a point above it. A frame ends with both markers off, with the pin alone
 * or with the edge marker alone. The icons take the leg's look before either marker is shown.
 */
#include "content/gameplay/TargetMarker.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "content/gameplay/RouteGuide.h"
#include "content/gameplay/ScreenProjection.h"

namespace cb {

namespace {

// The stop's colours and icons, as the minimap marks them.
struct LegLook {
    const char* icon;
    Color colour;
};
const LegLook kLegs[3] = {{"bus", Color::bytes(46, 204, 113)},
                          {"bus", Color::bytes(255, 184, 28)},
                          {"trophy", Color::bytes(231, 76, 60)}};

void placeAt(GameObject& o, glm::vec2 fromCentre) {
    if (auto* rt = o.getComponent<RectTransform>()) rt->anchoredPosition = fromCentre;
}

}  // namespace

CB_REFLECT(TargetMarker) {
    cls.field("guide", &TargetMarker::guide);
    cls.field("camera", &TargetMarker::camera);
    cls.field("pin", &TargetMarker::pin);
    cls.field("edge", &TargetMarker::edge);
    cls.property("inView", &TargetMarker::inView);
}

void TargetMarker::lateUpdate() {
    auto show = [&](bool p, bool e) {
        if (pin) pin->setActive(p);
        if (edge) edge->setActive(e);
    };
    inView_ = false;
    const RouteGuide* g = guide.get();
    ScreenProjection view;
    Rect screen{0, 0, 1280, 720};
    if (GameObject* parent = pin ? pin->parent() : nullptr)
        if (auto* rt = parent->getComponent<RectTransform>()) screen = rt->canvasRect();
    // The tests run in this order because g and camera are used by the later ones, and of() fills
    // view for everything below. The leg's range also keeps the index into kLegs in bounds.
    if (!g || g->leg() < 0 || g->leg() > 2 || !camera || !ScreenProjection::of(*camera, screen, view) ||
        g->remaining() < hideWithin) {
        show(false, false);
        return;
    }
    const LegLook& look = kLegs[g->leg()];
    for (Image* img : {pinIcon.get(), edgeIcon.get()})
        if (img) {
            img->sprite = look.icon;
            img->color = look.colour;
        }

    const glm::vec3 at = g->target() + glm::vec3(0, pinHeight, 0);
    const glm::vec4 clip = view.clip(at);
    if (clip.w > 0.1f) {
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // With w = 20 and x = 19 the quotient is 0.95, so the edge marker takes over shortly
        // before the stop leaves the picture.
        if (std::abs(ndc.x) < 0.92f && std::abs(ndc.y) < 0.88f) {
            inView_ = true;
            const glm::vec2 p = view.fromCentre(clip);
            if (pin) placeAt(*pin, p);
            const RectTransform* rt = pin ? pin->getComponent<RectTransform>() : nullptr;
            // A pin that would cover a control is held back and the edge marker stays off too,
            // while inView_ remains true.
            show(!rt || !meetsAny(view.box(p, rt->sizeDelta), keepClear), false);
            return;
        }
    }
    const glm::vec3 eye = view.eye(at);
    // Out of view: the way to turn, from where the stop lies about the camera (x right, y down).
    glm::vec2 way{eye.x, -eye.y};
    // Straight ahead or behind there is no sideways direction, and normalizing a zero vector would
    // give NaN.
    if (glm::length(way) < 1e-3f) way = {0, 1};
    way = glm::normalize(way);
    // way has length 1, so {1, 0} lands on {400, 10} with the default fields.
    if (edge) placeAt(*edge, ovalCentre + way * oval);
    if (pointer) {
        // A positive z turn is counter-clockwise on the y-down screen.
        const float angle = std::atan2(way.y, way.x);
        pointer->transform().localRotation = glm::angleAxis(-angle, glm::vec3(0, 0, 1));
    }
    show(false, true);
}

}  // namespace cb
