#pragma once
#include "platform/core/SkyMaterial.h"

namespace cb::content {

/// The sky of each mode: 0 Day, 1 Autumn, 2 Snow, 3 Night.
SkyMaterialPtr sky(int mode);

}  // namespace cb::content
