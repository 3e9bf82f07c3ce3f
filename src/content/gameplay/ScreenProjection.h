#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace cb {

class GameObject;

/// Where the world lies on the interface for a camera object: the renderer's own view and
/// projection of it, over a screen of the canvas's size.
struct ScreenProjection {
    glm::mat4 view{1.0f}, projection{1.0f};
    Rect screen{0, 0, 1280, 720};

    /// False when the object carries no camera or is not active in the scene.
    static bool of(const GameObject& camera, const Rect& screen, ScreenProjection& out);
    /// In the camera's own space: x right, y up, looking along -z.
    glm::vec3 eye(glm::vec3 world) const { return glm::vec3(view * glm::vec4(world, 1.0f)); }
    /// Clip coordinates; w > 0 in front of the camera.
    glm::vec4 clip(glm::vec3 world) const { return projection * view * glm::vec4(world, 1.0f); }
    /// From the screen's middle in canvas units (y down), for a point in front of the camera.
    glm::vec2 fromCentre(const glm::vec4& clip) const {
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {ndc.x * 0.5f * screen.w, -ndc.y * 0.5f * screen.h};
    }
    /// The box of a label `size` wide and high centred `fromCentre` (as above), in canvas space.
    Rect box(glm::vec2 fromCentre, glm::vec2 size) const {
        const glm::vec2 c = screen.center() + fromCentre;
        return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
    }
};

/// Whether `box` (canvas space) meets any of `controls` that is showing: a label drawn there
/// would cover a control the driver needs to see.
bool meetsAny(const Rect& box, const std::vector<Ref<GameObject>>& controls);

}  // namespace cb
