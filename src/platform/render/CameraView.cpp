/*
 * Turns a camera's position and rotation into the matrices for drawing, and builds a view from an
 * eye and a target, with local +z as forward.
 */
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderFrame.h"

namespace cb {

glm::mat4 CameraView::viewMatrix() const {
    glm::vec3 f = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::lookAt(position, position + f, up);
}

glm::mat4 CameraView::projection(float aspect) const {
    if (orthographicHeight > 0.0f) {
        float h = orthographicHeight * 0.5f, w = h * aspect;
        return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
    }
    return glm::perspective(glm::radians(fovY), aspect, nearPlane, farPlane);
}

CameraView CameraView::lookAt(const glm::vec3& eye, const glm::vec3& target,
                              const glm::vec3& up) {
    CameraView view;
    view.position = eye;
    glm::vec3 f = glm::normalize(target - eye);
    glm::vec3 u = glm::normalize(up);
    // Near-parallel vectors have a cross product close to zero, which cannot be normalised
    // reliably. Looking straight down, f is (0, -1, 0), so u becomes +z.
    if (std::abs(glm::dot(f, u)) > 0.999f)  // looking straight up or down
        u = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    // Columns map local x, y, z; +z is the view direction, matching forward().
    glm::vec3 x = glm::normalize(glm::cross(u, f));
    // Already unit length, as f and x are perpendicular unit vectors.
    glm::vec3 y = glm::cross(f, x);
    view.rotation = glm::normalize(glm::quat_cast(glm::mat3(x, y, f)));
    return view;
}

}  // namespace cb
