/*
 * Reflects the colour and the raycast flag that drawn components share.
 */
#include "platform/ui/Graphic.h"

namespace cb {
CB_REFLECT(Graphic) {
    cls.field("color", &Graphic::color);
    cls.field("raycastTarget", &Graphic::raycastTarget);
}
}  // namespace cb
