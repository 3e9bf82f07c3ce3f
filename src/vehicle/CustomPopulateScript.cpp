/*
 * Space, on release, has the assigned generator create its whole population; an empty slot is
 * logged once at start and then makes the key do nothing.
 */
#include "vehicle/CustomPopulateScript.h"

#include "platform/core/World.h"

namespace cb {

CB_REFLECT(CustomPopulateScript) { cls.field("populationGen", &CustomPopulateScript::populationGen); }

void CustomPopulateScript::start() {
    if (!populationGen.alive()) log("Your need to fill in Population Gen slot in CustomPopulateScript!");
}

void CustomPopulateScript::update() {
    if (world().input().getKeyUp(Key::Space) && populationGen.alive()) populationGen->generateAll();
}

}  // namespace cb
