#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace cb {

/// Many static boxes in one component (the city's buildings, walls and ground), cheap to
/// step. Each box: centre, half extents and yaw in degrees, in world space.
class StaticBoxes : public Component {
    CB_CLASS(StaticBoxes, Component)
public:
    void onEnable() override;
    struct Box {
        glm::vec3 center;
        glm::vec3 halfExtents;
        float yawDegrees = 0;
        bool yielding = false;  // street furniture, see StaticBox
    };
    std::vector<Box> boxes;
};

}  // namespace cb
