/*
 * Registers four of the car's getters as named properties; the id is not among them.
 */
#include "platform/traffic/TrafficCar.h"

namespace cb {

CB_REFLECT(TrafficCar) {
    cls.property("lane", &TrafficCar::lane);
    cls.property("speed", &TrafficCar::speed);
    cls.property("waiting", &TrafficCar::waiting);
    cls.property("respawns", &TrafficCar::respawns);
}

}  // namespace cb
