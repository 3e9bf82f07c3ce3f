/*
 * Reflects interactable alone; pressed and focused are not registered here.
 */
#include "platform/ui/Selectable.h"

namespace cb {
CB_REFLECT(Selectable) { cls.field("interactable", &Selectable::interactable); }
}  // namespace cb
