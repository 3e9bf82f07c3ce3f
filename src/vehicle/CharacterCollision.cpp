#include "vehicle/CharacterCollision.h"

#include "level/GameManager.h"

namespace cb {

CB_REFLECT(CharacterCollision) { (void)cls; }

void CharacterCollision::onTriggerEnter(GameObject& other) {
    if (!other.compareTag("Car Door")) return;
    // Switched off first, so that one door starts one boarding.
    other.setActive(false);
    GameManager::instance->characterInteractWithCarDoorFunction();
}

}  // namespace cb
