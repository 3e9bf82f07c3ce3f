/*
 * Reflects the marker's shown flag, and removes a marker by hiding it before the world destroys
 * it.
 */
#include "platform/minimap/MinimapMarker.h"

#include "platform/core/World.h"

namespace cb {

CB_REFLECT(MinimapMarker) { cls.field("shown", &MinimapMarker::shown); }

void MinimapMarker::remove() {
    shown = false;
    world().destroy(*this);
}

}  // namespace cb
