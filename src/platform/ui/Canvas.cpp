/*
 * Registers the canvas's sortOrder with reflection, as a plain field.
 */
#include "platform/ui/Canvas.h"

namespace cb {
CB_REFLECT(Canvas) { cls.field("sortOrder", &Canvas::sortOrder); }
}  // namespace cb
