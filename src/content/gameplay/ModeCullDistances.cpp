/*
 * Copies three draw distances into the layer table of the Camera on the referenced object, when
 * enabled and again on every late update.
 */
#include "content/gameplay/ModeCullDistances.h"

#include "platform/render/Camera.h"

namespace cb {

CB_REFLECT(ModeCullDistances) {
    cls.field("camera", &ModeCullDistances::camera);
    cls.field("facadeDetail", &ModeCullDistances::facadeDetail);
    cls.field("litWindows", &ModeCullDistances::litWindows);
    cls.field("streetProps", &ModeCullDistances::streetProps);
}

void ModeCullDistances::apply() {
    Camera* cam = camera ? camera->getComponent<Camera>() : nullptr;
    // An unset reference or an object without a Camera leaves nothing to write to.
    if (!cam) return;
    cam->layerCullDistances[kFacadeDetailLayer] = facadeDetail;
    cam->layerCullDistances[kLitWindowLayer] = litWindows;
    cam->layerCullDistances[kStreetPropLayer] = streetProps;
}

}  // namespace cb
