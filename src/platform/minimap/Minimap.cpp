/*
 * Registers the minimap's target with reflection, leaving its other fields out.
 */
#include "platform/minimap/Minimap.h"

#include "platform/core/GameObject.h"

namespace cb {
CB_REFLECT(Minimap) { cls.field("target", &Minimap::target); }
}  // namespace cb
