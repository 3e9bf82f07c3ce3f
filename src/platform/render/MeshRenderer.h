#pragma once
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/MeshData.h"

namespace cb {

/// Draws a mesh built in code at its object's transform. Static meshes never move and may
/// be merged into chunks by the renderer.
class MeshRenderer : public Component {
    CB_CLASS(MeshRenderer, Component)
public:
    std::shared_ptr<const MeshData> mesh;
    bool isStatic = false;
    bool castShadows = true;
    Color tint = Color::white();
};

}  // namespace cb
