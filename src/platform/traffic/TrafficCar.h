#pragma once
#include "platform/core/Component.h"

namespace cb {

/// Marks a car driven by the traffic system and shows what it is doing. The system owns the
/// driving; the game only switches the car's rigid body between kinematic and dynamic.
class TrafficCar : public Component {
    CB_CLASS(TrafficCar, Component)
public:
    int id() const { return id_; }
    int lane() const { return lane_; }
    float speed() const { return speed_; }
    /// Held at a junction until its way across is clear.
    bool waiting() const { return waiting_; }
    /// How many times it has been taken off the road and put back elsewhere.
    int respawns() const { return respawns_; }

    // The traffic system's side.
    void report(int id, int lane, float speed, bool waiting) {
        id_ = id, lane_ = lane, speed_ = speed, waiting_ = waiting;
    }
    void countRespawn() { ++respawns_; }

private:
    int id_ = -1;
    int lane_ = -1;
    float speed_ = 0.0f;
    bool waiting_ = false;
    int respawns_ = 0;
};

}  // namespace cb
