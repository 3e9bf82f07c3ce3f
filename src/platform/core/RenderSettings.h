#pragma once
#include "platform/core/Color.h"
#include "platform/core/SkyMaterial.h"

namespace cb {

/// The scene-wide look: sky material and ambient colour. Scenes set them when they are built;
/// plain data the world keeps for whichever renderer draws it.
struct RenderSettings {
    SkyMaterialPtr skybox;
    Color ambientLight{0.45f, 0.47f, 0.52f, 1};
};

}  // namespace cb
