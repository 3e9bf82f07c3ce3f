#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace cb::city {
struct Route;
}

namespace cb {

/// Guides the bus along the level's current leg: the minimap shows the route from the bus
/// on, a readout tells the distance left to the stop, and when the bus leaves the route (or
/// drives along it the wrong way) a new one is planned on the city's lanes from where the
/// bus is, which the minimap and the arrows on the road then follow.
class RouteGuide : public Component {
    CB_CLASS(RouteGuide, Component)
public:
    /// "350 m" along the route to the stop; hidden while no leg is shown.
    Ref<Text> distanceText;
    float offRouteDistance = 10;  // metres from the route's line that count as off it
    float offRouteSeconds = 1.0f; // off it for this long before a new route is planned
    float wrongWaySeconds = 3.0f; // driving against it this long, the same
    float replanPause = 2.0f;     // seconds at least between two plans

    void update() override;

    /// The leg being guided (0 to the pick-up, 1 to the drop-off, 2 to the finish), or -1.
    int leg() const { return leg_; }
    /// Where the stop of the current leg is, on the ground.
    glm::vec3 target() const { return target_; }
    /// Metres along the route from the bus to the stop.
    float remaining() const { return remaining_; }
    /// How many times a new route was planned in this level.
    int replans() const { return replans_; }
    /// The route being followed, (x, z) on the ground, start to stop.
    const std::vector<glm::vec2>& route() const { return route_; }

private:
    void showLeg(int level, int leg);
    void follow(const city::Route& r);
    void replan(glm::vec2 bus, glm::vec2 heading);
    /// Nearest point of the route to `p`: index of the segment's start, and the distance.
    std::pair<std::size_t, float> nearest(glm::vec2 p) const;
    void drawOnMap(glm::vec2 bus, std::size_t from);
    void paintArrows(const city::Route& r);

    int level_ = -1, leg_ = -1;
    glm::vec3 target_{0.0f};
    std::vector<glm::vec2> route_;
    std::vector<float> along_;  // metres from the start at each point
    std::size_t progress_ = 0;
    float remaining_ = 0;
    float offFor_ = 0, wrongFor_ = 0, sincePlan_ = 1e9f;
    int replans_ = 0;
};

}  // namespace cb
