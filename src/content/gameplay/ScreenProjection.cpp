/*
 * Builds the matrices that place world points on the interface from a camera object's transform
 * and lens settings, and tests a label's box against the controls currently showing.
 */
#include "content/gameplay/ScreenProjection.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderFrame.h"

namespace cb {

bool ScreenProjection::of(const GameObject& camera, const Rect& screen, ScreenProjection& out) {
    const Camera* cam = camera.getComponent<Camera>();
    if (!cam || !camera.activeInHierarchy() || !cam->enabled()) return false;
    // The renderer's view of the camera: objects look along -z, its views along +z.
    CameraView v;
    const Transform& t = camera.transform();
    v.position = t.position();
    // Multiplying on the right makes the half turn about the camera's own up axis, whatever its
    // tilt.
    v.rotation = t.rotation() * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    v.fovY = cam->fieldOfView;
    v.nearPlane = cam->nearClip;
    v.farPlane = cam->farClip;
    out.screen = screen;
    out.view = v.viewMatrix();
    // A screen without height falls back to 16:9 instead of dividing by zero.
    out.projection = v.projection(screen.h > 0 ? screen.w / screen.h : 16.0f / 9.0f);
    return true;
}

bool meetsAny(const Rect& box, const std::vector<Ref<GameObject>>& controls) {
    for (const Ref<GameObject>& c : controls) {
        const GameObject* o = c.get();
        if (!o || !o->activeInHierarchy()) continue;
        const RectTransform* rt = o->getComponent<RectTransform>();
        if (!rt) continue;
        const Rect r = rt->canvasRect();
        // Strict comparisons: boxes that only share an edge do not meet.
        if (box.x < r.x + r.w && r.x < box.x + box.w && box.y < r.y + r.h && r.y < box.y + box.h) return true;
    }
    return false;
}

}  // namespace cb
