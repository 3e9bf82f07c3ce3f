/*
 * Reflects sprite as a field, but fillAmount through its clamping setter.
 */
#include "platform/ui/Image.h"

namespace cb {
CB_REFLECT(Image) {
    cls.field("sprite", &Image::sprite);
    cls.property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
}
}  // namespace cb
