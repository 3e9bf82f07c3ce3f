/*
 * Copies the VehicleController's state onto the bus's lamp children and reverse beep at each
 * update. Writes happen only when the state differs, and a missing controller, child or sound is
 * skipped.
 */
#include "content/gameplay/BusLamps.h"

#include "platform/core/GameObject.h"
#include "platform/drive/VehicleController.h"
#include "platform/render/Animator.h"

namespace cb {

CB_REFLECT(BusLamps) { cls.field("reverseBeep", &BusLamps::reverseBeep); }

void BusLamps::update() {
    auto* vc = gameObject().getComponent<VehicleController>();
    if (!vc) return;
    using I = VehicleController::Indicator;
    // Switches the lamp's Animator, not the lamp object itself, unlike the reverse lights below.
    auto set = [&](const char* child, bool on) {
        if (GameObject* lamp = gameObject().findChild(child))
            if (auto* a = lamp->getComponent<Animator>(); a && a->enabled() != on) a->setEnabled(on);
    };
    set("Indicator L", vc->indicator() == I::Left);
    set("Indicator R", vc->indicator() == I::Right);
    // Only while the player drives: a bus held for a cut-scene or the pause stays quiet.
    const bool backing = vc->reversing() && vc->playerControl;
    if (GameObject* lamps = gameObject().findChild("Reverse Lights"); lamps && lamps->activeSelf() != backing)
        lamps->setActive(backing);
    // Comparing with isPlaying() keeps play() from being called again while the beep is already
    // sounding.
    if (AudioSource* beep = reverseBeep.get(); beep && beep->isPlaying() != backing) {
        if (backing) beep->play();
        else beep->stop();
    }
}

// Otherwise only update() would end a beep that is already playing.
void BusLamps::onDisable() {
    if (AudioSource* beep = reverseBeep.get()) beep->stop();
}

}  // namespace cb
