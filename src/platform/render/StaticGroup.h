#pragma once
#include "platform/core/Component.h"

namespace cb {

/// Marks an object whose static meshes below it are merged into one batch, shown while the
/// object is active in the scene. Levels and per-mode dressing carry one, so switching them
/// on and off costs nothing per frame. Static meshes with no marker above them belong to
/// their root object.
class StaticGroup : public Component {
    CB_CLASS(StaticGroup, Component)
public:
    /// Ground cell of the batch's chunks, metres; smaller cells cull finer.
    float cellSize = 100;
};

}  // namespace cb
