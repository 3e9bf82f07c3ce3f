#include "common/GameIdentity.h"

#include "platform/core/AppIdentity.h"

namespace cb {

void useGameIdentity() {
    AppIdentity& id = appIdentity();
    // The folder decides where saved progress lives: it never changes.
    id.folder = "citybus";
    id.title = "City Bus";
    id.envPrefix = "CITYBUS_";
    id.site = "citybus.example";
    // The stand-in networks advertise the game's own buses and modes.
    id.adCreatives = {"City Bus",  "Coach",       "Double Decker", "Airport Shuttle",
                      "Day mode",  "Autumn mode", "Snow mode",     "Night mode"};
}

}  // namespace cb
