#pragma once
#include <array>
#include <string>
#include <vector>

#include "content/city/CityLayout.h"
#include "content/city/RoutePlanner.h"
#include "platform/render/MeshData.h"

namespace cb::city {

/// One point of a trip where the bus stops: its trigger volume lies on the lane and the bus
/// stands in it at `busPose`.
struct TripStop {
    LanePosition lane;
    Pose busPose;
    TriggerVolume trigger;
    int street = -1;
    std::string place;  // as the objective texts name it
};

/// Everything one level needs: where the bus starts, the three stops and the legs between.
struct LevelDef {
    int number = 0;    // 10 * mode + position
    int mode = 0;
    int position = 0;  // 0..9 within the mode, harder as it rises
    std::string title;

    Pose start;
    LanePosition startLane;
    TripStop pickup;    // "First Trigger"
    TripStop dropoff;   // "Second Trigger"
    TripStop finish;    // "Third Trigger"
    glm::vec3 waitingPassenger{0.0f};   // on the pavement by the front door
    std::vector<Pose> dropoffWalkers;   // passengers walking off at the drop-off

    std::array<Route, 3> legs;  // start -> pick-up -> drop-off -> finish
    std::array<std::vector<Pose>, 3> arrows;  // painted on the road along each leg
    std::array<MeshData, 3> arrowMeshes;      // the same arrows as one mesh per leg

    std::string startObjective, pickupObjective, dropoffObjective;

    int trafficCars = 0;
    float trafficPerKm = 0.0f;  // cars per kilometre of lane
    int fuelStation = -1;       // a station beside the route, or -1
    bool waterNearRoute = false;

    float totalLength() const { return legs[0].length + legs[1].length + legs[2].length; }
};

}  // namespace cb::city
