/*
 * Registers StaticGroup's cellSize with component reflection under that same name.
 */
#include "platform/render/StaticGroup.h"

namespace cb {
CB_REFLECT(StaticGroup) { cls.field("cellSize", &StaticGroup::cellSize); }
}  // namespace cb
