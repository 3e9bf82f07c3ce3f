#include "platform/drive/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/drive/VehicleController.h"
#include "platform/ui/Image.h"
#include "platform/ui/WidgetPaint.h"

namespace cb {

CB_REFLECT(SteeringWheel) { cls.field("value", &SteeringWheel::value); }

void SteeringWheel::drag(float startDegrees, float nowDegrees, float startValue) {
    float d = nowDegrees - startDegrees;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    value = std::clamp(startValue + d / maxAngle, -1.0f, 1.0f);
}

void SteeringWheel::update() {
    held = pressed;
    if (held) return;
    // Springs back to centre within about half a second.
    const float step = time().unscaledDeltaTime * 2.5f;
    value = std::fabs(value) <= step ? 0 : value - std::copysign(step, value);
}

float SteeringWheel::shownValue() const {
    if (held || pressed) return value;
    const VehicleController* bus = VehicleController::current.get();
    return bus ? bus->lastControls().steer : value;
}

bool SteeringWheel::paint(WidgetPaint& p, const Rect& r, bool disabledAbove) const {
    const auto* img = gameObject().getComponent<Image>();
    glm::vec4 colour = img ? glm::vec4(img->color.r, img->color.g, img->color.b, img->color.a)
                           : glm::vec4(1.0f, 1.0f, 1.0f, 0.92f);
    if (held || pressed) colour = p.pressed(colour);
    if (disabledAbove || !interactable) colour = p.disabled(colour);
    const glm::vec2 c = r.center();
    const float radius = std::min(r.w, r.h) * 0.5f;
    if (radius <= 1.0f) return true;
    const float scale = p.scale();
    const float turn = glm::radians(std::clamp(shownValue(), -1.0f, 1.0f) * maxAngle);
    // Screen y points down: a positive turn goes clockwise.
    p.shadow({c.x - radius, c.y - radius + 3.0f * scale, radius * 2.0f, radius * 2.0f}, radius, 8.0f * scale,
             {0.0f, 0.0f, 0.0f, 0.3f * colour.a});
    p.circle(c, radius, {0.0f, 0.0f, 0.0f, 0.18f * colour.a});
    // The wheel's icon, grown so that its rim meets the control's edge, turns as a whole. A
    // dark copy a little larger behind it edges a light wheel, so it shows on a night street
    // and a sunlit one alike.
    const float side = radius * 2.0f * 1.12f / 0.86f;
    p.pushTransform(c, turn);
    const bool light = colour.r + colour.g + colour.b > 1.5f;
    if (light) {
        const float edged = side * 1.05f;
        p.icon("steering-wheel", {c.x - edged * 0.5f, c.y - edged * 0.5f, edged, edged},
               {0.03f, 0.05f, 0.1f, 0.55f * colour.a});
    }
    p.icon("steering-wheel", {c.x - side * 0.5f, c.y - side * 0.5f, side, side}, colour);
    p.circle({c.x, c.y - radius * 0.87f}, radius * 0.1f, p.accent());
    p.popTransform();
    return true;
}

}  // namespace cb
