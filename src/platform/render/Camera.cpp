/*
 * Exposes three camera settings to reflection and culls objects by distance.
 */
#include "platform/render/Camera.h"

namespace cb {

CB_REFLECT(Camera) {
    cls.field("fieldOfView", &Camera::fieldOfView);
    cls.field("farClip", &Camera::farClip);
    cls.field("depth", &Camera::depth);
}

bool Camera::draws(int layer, float distance) const {
    if (distance > farClip) return false;
    // A layer outside 0 to 31 has only farClip as its limit.
    const float d = layer >= 0 && layer < 32 ? layerCullDistances[static_cast<std::size_t>(layer)] : 0;
    return d <= 0 || distance <= d;
}

}  // namespace cb
