#pragma once
#include <array>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/MeshHandle.h"

namespace cb {

/// Where the frame is seen from. The aspect ratio comes from the viewport.
struct CameraView {
    glm::vec3 position{0.0f, 2.0f, -10.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // looks along local +z
    float fovY = 60.0f;                          // degrees, vertical
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    /// Above 0: an orthographic view this many metres high (a minimap from above).
    float orthographicHeight = 0.0f;
    /// Per layer: objects whose bounds lie wholly farther than this are not drawn; 0 means the
    /// far plane.
    std::array<float, 32> layerCullDistances{};
    /// Moving meshes whose bounds are smaller than this in every direction are not drawn: a
    /// map seen from far above loses nothing to them but their vertex work. 0 draws all.
    float smallestDrawn = 0.0f;

    glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::mat4 viewMatrix() const;
    glm::mat4 projection(float aspect) const;
    /// A camera at `eye` looking at `target`.
    static CameraView lookAt(const glm::vec3& eye, const glm::vec3& target,
                             const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));
};

/// One mesh drawn with a transform; `tint` multiplies the vertex colours.
struct MeshDraw {
    MeshHandle mesh;
    glm::mat4 model{1.0f};
    int layer = 0;
    glm::vec4 tint{1.0f};
    bool castsShadow = true;
};

struct DirectionalLight {
    glm::vec3 direction{-0.4f, -1.0f, -0.3f};  // the way the light travels
    glm::vec3 colour{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
};

struct SkyParams {
    glm::vec3 topColour{0.33f, 0.58f, 0.92f};
    glm::vec3 horizonColour{0.75f, 0.87f, 0.97f};
    glm::vec3 groundColour{0.55f, 0.6f, 0.62f};
    glm::vec3 sunDirection{0.4f, 0.6f, 0.3f};  // towards the sun or the moon
    glm::vec3 sunColour{1.0f, 0.95f, 0.8f};
    float sunSize = 2.0f;       // angular radius in degrees; 0 hides the disc
    float starsAmount = 0.0f;   // 0-1
    float snowAmount = 0.0f;    // 0-1 falling snow around the camera
    float nightFactor = 0.0f;   // 0-1: how strongly emissive vertices glow
};

/// Linear distance fog. With the sky drawn, nothing past `end` is drawn either: it would be
/// the fog colour, like the horizon behind it.
struct FogParams {
    bool enabled = true;
    glm::vec3 colour{0.75f, 0.85f, 0.95f};
    float start = 120.0f;
    float end = 450.0f;
};

/// One shadow map from the sun, centred on what the camera looks at.
struct ShadowParams {
    bool enabled = true;
    glm::vec3 focus{0.0f};
    float radius = 50.0f;   // half size of the shadowed square, metres
    float strength = 0.65f; // 0 no darkening, 1 full
};

struct SpotLight {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float range = 30.0f;
    float angle = 50.0f;  // full cone, degrees
    glm::vec3 colour{1.0f, 0.95f, 0.8f};
    float intensity = 1.0f;
};

/// A camera-facing puff (exhaust smoke and the like).
struct Particle {
    glm::vec3 position{0.0f};
    float size = 0.5f;  // diameter, metres
    glm::vec4 colour{0.6f, 0.6f, 0.6f, 0.5f};
};

/// Everything the renderer needs for one view; the engine fills it each frame.
struct RenderFrame {
    CameraView camera;
    std::vector<BatchHandle> batches;
    std::vector<MeshDraw> draws;
    DirectionalLight sun;
    glm::vec3 ambient{0.42f, 0.46f, 0.52f};
    SkyParams sky;
    FogParams fog;
    ShadowParams shadow;
    std::vector<SpotLight> spotLights;  // the first four are used
    std::vector<Particle> particles;
    float time = 0.0f;                  // seconds, animates water and snow
    bool drawSky = true;                // off: clear to the fog colour (a minimap view)
};

}  // namespace cb
