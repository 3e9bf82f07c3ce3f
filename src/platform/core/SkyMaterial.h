#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Color.h"

namespace cb {

/// How the sky of a mode looks: a vertical gradient, a sun or a moon, stars, falling snow.
struct SkyMaterial {
    std::string name;
    Color top{0.35f, 0.6f, 0.95f, 1};
    Color horizon{0.75f, 0.87f, 1.0f, 1};
    Color ground{0.45f, 0.5f, 0.45f, 1};
    glm::vec3 sunDirection{-0.4f, -0.8f, -0.3f};  // the direction the light travels
    Color sunColor{1.0f, 0.96f, 0.88f, 1};
    bool moon = false;
    float stars = 0;     // 0-1
    float snow = 0;      // 0-1, falling snow
    float night = 0;     // 0-1, how much lit windows and lamps glow
    Color fogColor{0.75f, 0.85f, 0.95f, 1};
    float fogStart = 120;
    float fogEnd = 420;
};

using SkyMaterialPtr = std::shared_ptr<const SkyMaterial>;

}  // namespace cb
