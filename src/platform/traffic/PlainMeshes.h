#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/render/MeshData.h"

namespace cb {

/// Stand-in shapes for cars and people until their real models are supplied.
class PlainMeshes {
public:
    /// A box standing on y = 0, centred on x and z.
    static std::shared_ptr<const MeshData> box(glm::vec3 size, Color color);
    /// An upright eight-sided column of `height` standing on y = 0.
    static std::shared_ptr<const MeshData> column(float radius, float height, Color color);
};

}  // namespace cb
