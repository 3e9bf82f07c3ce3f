#include "vehicle/differentCameraFar.h"

#include <array>

#include "level/Required.h"
#include "platform/render/Camera.h"

namespace cb {

CB_REFLECT(differentCameraFar) { (void)cls; }

void differentCameraFar::start() {
    // Layers the scene gave a distance of its own keep it.
    Camera& camera = required<Camera>(gameObject(), "camera");
    std::array<float, 32>& distances = camera.layerCullDistances;
    distances[8] = 200;
    distances[10] = 300;
    distances[11] = 200;
}

}  // namespace cb
