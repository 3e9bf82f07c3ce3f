/*
 * Exposes a light's intensity and color, and no other field, to reflection.
 */
#include "platform/render/Light.h"

namespace cb {
CB_REFLECT(Light) {
    cls.field("intensity", &Light::intensity);
    cls.field("color", &Light::color);
}
}  // namespace cb
