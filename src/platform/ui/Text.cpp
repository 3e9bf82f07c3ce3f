/*
 * Reflects the string and font size of a text graphic.
 */
#include "platform/ui/Text.h"

namespace cb {
CB_REFLECT(Text) {
    cls.field("text", &Text::text);
    cls.field("fontSize", &Text::fontSize);
}
}  // namespace cb
