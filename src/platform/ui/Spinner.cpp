#include "platform/ui/Spinner.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace cb {

CB_REFLECT(Spinner) { cls.field("degreesPerSecond", &Spinner::degreesPerSecond); }

void Spinner::update() {
    const float step = glm::radians(degreesPerSecond * time().unscaledDeltaTime);
    Transform& t = transform();
    // Renormalised each frame: a long wait must not let the turn drift into a scale.
    t.localRotation = glm::normalize(t.localRotation * glm::angleAxis(step, glm::vec3(0, 0, 1)));
}

}  // namespace cb
