/*
 * Gives layers 8, 10 and 11 cull distances of their own on the camera beside it; the other entries
 * stay zero.
 */
#include "vehicle/differentCameraFar.h"

#include <array>

#include "common/Required.h"
#include "platform/render/Camera.h"

namespace cb {

CB_REFLECT(differentCameraFar) { (void)cls; }

void differentCameraFar::start() {
    std::array<float, 32> distances{};
    distances[8] = 200;
    distances[10] = 300;
    distances[11] = 200;
    required<Camera>(gameObject(), "camera").layerCullDistances = distances;
}

}  // namespace cb
