#pragma once
#include <array>

#include "platform/core/Component.h"

namespace cb {

/// A camera is an object: the enabled camera active in the scene with the highest depth
/// renders. Per-layer cull distances: 0 means the far plane applies.
class Camera : public Component {
    CB_CLASS(Camera, Component)
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    std::array<float, 32> layerCullDistances{};

    /// Whether an object of `layer` at `distance` from the camera is drawn.
    bool draws(int layer, float distance) const;
};

}  // namespace cb
