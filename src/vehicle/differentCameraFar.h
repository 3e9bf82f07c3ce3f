#pragma once
#include "platform/core/Component.h"

namespace cb {

/// Draws some layers of the city only near the camera on its object.
class differentCameraFar : public Component {
    CB_CLASS(differentCameraFar, Component)
public:
    void start() override;
};

}  // namespace cb
