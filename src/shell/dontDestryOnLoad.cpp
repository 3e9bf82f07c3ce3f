/*
 * Keeps one object, and the flags on it, alive across scene loads. The choice is made in awake and
 * acted on in start.
 */
#include "shell/dontDestryOnLoad.h"

#include "platform/core/World.h"

namespace cb {

Ref<dontDestryOnLoad> dontDestryOnLoad::instance;
void dontDestryOnLoad::resetStatics() { instance.reset(); }

CB_REFLECT(dontDestryOnLoad) {
    cls.field("comingFromGamePlay", &dontDestryOnLoad::comingFromGamePlay);
    cls.field("comingFromGarage", &dontDestryOnLoad::comingFromGarage);
    cls.field("comingFromGamePlayAfterCompletingMode",
              &dontDestryOnLoad::comingFromGamePlayAfterCompletingMode);
    cls.resetStatics(&dontDestryOnLoad::resetStatics);
}

void dontDestryOnLoad::awake() {
    // A dead reference counts as none, so a new carrier can take its place.
    if (instance.alive() && instance.get() != this) {
        world().destroy(gameObject());
        return;
    }
    instance = this;
}

void dontDestryOnLoad::start() {
    // Only the chosen instance may outlive its scene.
    if (instance.get() == this) world().dontDestroyOnLoad(gameObject());
}

}  // namespace cb
