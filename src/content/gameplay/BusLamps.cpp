#include "content/gameplay/BusLamps.h"

#include "platform/core/GameObject.h"
#include "platform/drive/VehicleController.h"
#include "platform/render/Animator.h"

namespace cb {

CB_REFLECT(BusLamps) {}

void BusLamps::update() {
    auto* vc = gameObject().getComponent<VehicleController>();
    if (!vc) return;
    using I = VehicleController::Indicator;
    auto set = [&](const char* child, bool on) {
        if (GameObject* lamp = gameObject().findChild(child))
            if (auto* a = lamp->getComponent<Animator>(); a && a->enabled() != on) a->setEnabled(on);
    };
    set("Indicator L", vc->indicator() == I::Left);
    set("Indicator R", vc->indicator() == I::Right);
}

}  // namespace cb
