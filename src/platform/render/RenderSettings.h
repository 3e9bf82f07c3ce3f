#pragma once
#include "platform/core/Color.h"
#include "platform/render/SkyMaterial.h"

namespace cb {

/// The scene-wide look: sky material and ambient colour. Scenes set them when they are built.
struct RenderSettings {
    SkyMaterialPtr skybox;
    Color ambientLight{0.45f, 0.47f, 0.52f, 1};
};

}  // namespace cb
