/*
 * Each frame, update() reads the current leg from whichever arrow group is active, loads that
 * leg's route if it changed, and places the bus on it. Time spent off the route or against it
 * builds up in two timers that trigger replan(). Both showLeg() and replan() load routes through
 * follow(), which keeps route_ and along_ the same length. progress_ carries the bus's segment
 * from one frame to the next.
 */
#include "content/gameplay/RouteGuide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "content/city/CityGenerator.h"
#include "content/city/LevelGenerator.h"
#include "level/GameManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/drive/VehicleController.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace cb {

namespace {

glm::vec2 xz(glm::vec3 p) { return {p.x, p.z}; }

// How far to search around the last place on the route before the whole of it counts: a
// route that passes a junction twice must not make the bus jump to its second pass.
constexpr std::ptrdiff_t kBehind = 8, kAhead = 80;
// Metres by which a segment outside the window must be closer to win: with 6 m to the best one
// inside, it must be under 3 m away.
constexpr float kPreferWindow = 3.0f;

std::string distanceLabel(float metres) {
    char buf[32];
    if (metres >= 995.0f)
        std::snprintf(buf, sizeof buf, "%.1f km", static_cast<double>(metres) / 1000.0);
    else
        std::snprintf(buf, sizeof buf, "%d m", static_cast<int>(std::lround(metres / 10.0f) * 10));
    return buf;
}

}  // namespace

CB_REFLECT(RouteGuide) {
    cls.field("distanceText", &RouteGuide::distanceText);
    cls.field("offRouteDistance", &RouteGuide::offRouteDistance);
    cls.property("leg", &RouteGuide::leg);
    cls.property("remaining", &RouteGuide::remaining);
    cls.property("replans", &RouteGuide::replans);
}

std::pair<std::size_t, float> RouteGuide::nearest(glm::vec2 p) const {
    std::size_t best = 0, bestNear = 0;
    float bestD = 1e30f, bestNearD = 1e30f;
    const auto from = static_cast<std::ptrdiff_t>(progress_) - kBehind, to = static_cast<std::ptrdiff_t>(progress_) + kAhead;
    for (std::size_t i = 0; i + 1 < route_.size(); ++i) {
        const float d = city::segmentDistance(p, route_[i], route_[i + 1]);
        if (d < bestD) bestD = d, best = i;
        const auto si = static_cast<std::ptrdiff_t>(i);
        if (si >= from && si <= to && d < bestNearD) bestNearD = d, bestNear = i;
    }
    if (bestNearD <= bestD + kPreferWindow) return {bestNear, bestNearD};
    return {best, bestD};
}

// along_ holds running totals: points 30 m and then 20 m apart give 0, 30, 50. Clearing the timers
// stops time gathered on the old route from counting against the new one.
void RouteGuide::follow(const city::Route& r) {
    route_.clear();
    along_.clear();
    for (const auto& pt : r.points) {
        const glm::vec2 q = xz(pt.position);
        along_.push_back(route_.empty() ? 0.0f : along_.back() + glm::length(q - route_.back()));
        route_.push_back(q);
    }
    progress_ = 0;
    offFor_ = wrongFor_ = 0;
}

void RouteGuide::showLeg(int level, int leg) {
    level_ = level;
    leg_ = leg;
    // A large value lets the first replan of a new leg happen without waiting out replanPause.
    sincePlan_ = 1e9f;
    if (leg < 0) {
        route_.clear();
        along_.clear();
        // update() returns before drawing when there is no leg, so the old line has to be taken
        // off the map here.
        if (GameManager* gm = GameManager::instance.get(); gm && gm->miniMap)
            if (auto* map = gm->miniMap->getComponent<Minimap>()) map->route.clear();
        return;
    }
    const city::LevelDef& def = city::levels()[static_cast<std::size_t>(level)];
    const city::TripStop* stops[3] = {&def.pickup, &def.dropoff, &def.finish};
    const glm::vec3 c = stops[leg]->trigger.centre;
    target_ = {c.x, 0.0f, c.z};
    follow(def.legs[static_cast<std::size_t>(leg)]);
}

void RouteGuide::paintArrows(const city::Route& r) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    GameObject& marks = *gm->arrowPrintsOnEachLevel[level_];
    if (leg_ >= static_cast<int>(marks.childCount())) return;
    GameObject& legObj = marks.child(leg_);
    // The child and its renderer are created at most once; later plans only swap the mesh.
    GameObject* paint = legObj.findChild("Marks");
    if (!paint) paint = &world().createObject("Marks", &legObj);
    auto* mr = paint->getComponent<MeshRenderer>();
    if (!mr) mr = &paint->addComponent<MeshRenderer>();
    mr->isStatic = false;
    mr->mesh = std::make_shared<MeshData>(city::LevelGenerator::arrowMesh(r));
}

void RouteGuide::replan(glm::vec2 bus, glm::vec2 heading) {
    // Reset before the early returns, so that a failed plan also waits replanPause before the next
    // try. Until then the old route stays in use.
    sincePlan_ = 0;
    const city::CityLayout& city = city::layout();
    const city::LevelDef& def = city::levels()[static_cast<std::size_t>(level_)];
    const city::TripStop* stops[3] = {&def.pickup, &def.dropoff, &def.finish};
    const city::LanePosition from = city.roads.nearestLane(bus, heading);
    if (from.edge < 0) return;
    const city::Route r = city.planner->plan(from, stops[leg_]->lane);
    // One point makes no segment, and update() reads route_[i + 1] after this call.
    if (r.points.size() < 2) return;
    follow(r);
    paintArrows(r);
    ++replans_;
}

void RouteGuide::drawOnMap(glm::vec2 bus, std::size_t from) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->miniMap) return;
    auto* map = gm->miniMap->getComponent<Minimap>();
    if (!map) return;
    map->route.clear();
    map->route.push_back(bus);
    // Starts at the end of the bus's segment, since the points up to `from` are already behind it.
    for (std::size_t i = from + 1; i < route_.size(); ++i) map->route.push_back(route_[i]);
}

void RouteGuide::update() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const int level = gm->levelNumber();
    const auto& defs = city::levels();
    if (level < 0 || level >= static_cast<int>(defs.size())) return;
    GameObject& marks = *gm->arrowPrintsOnEachLevel[level];
    // If several groups are active, the one with the highest index wins.
    int leg = -1;
    for (int i = 0; i < 3 && i < static_cast<int>(marks.childCount()); ++i)
        if (marks.child(i).activeSelf()) leg = i;
    if (level != level_ || leg != leg_) showLeg(level, leg);
    if (distanceText) distanceText->gameObject().setActive(leg_ >= 0 && route_.size() >= 2);
    if (leg_ < 0 || route_.size() < 2) return;

    GameObject& bus = gm->bus();
    const glm::vec2 p = xz(bus.transform().position());
    glm::vec2 heading = xz(bus.transform().forward());
    const float dt = time().deltaTime;
    sincePlan_ += dt;
    auto [i, off] = nearest(p);
    progress_ = i;

    // Only a bus the player drives can leave the route: not one held at a stop.
    const auto* body = bus.getComponent<RigidBody>();
    const auto* vc = bus.getComponent<VehicleController>();
    const bool driving = (!body || !body->isKinematic()) && (!vc || vc->playerControl);
    const glm::vec2 dir = route_[i + 1] - route_[i];
    // Below minus half the product of the lengths means more than 120 degrees from the route's
    // direction.
    const bool against = glm::dot(heading, dir) < -0.5f * glm::length(dir) * glm::length(heading);
    const float speed = vc ? vc->speed() : 0.0f;
    // Both timers fall to zero as soon as their condition lapses, so only unbroken time counts.
    offFor_ = driving && off > offRouteDistance ? offFor_ + dt : 0.0f;
    wrongFor_ = driving && against && speed > 5.0f ? wrongFor_ + dt : 0.0f;
    if ((offFor_ > offRouteSeconds || wrongFor_ > wrongWaySeconds) && sincePlan_ > replanPause) {
        replan(p, heading);
        // The route may have been replaced, which leaves the earlier index pointing into the old
        // one.
        std::tie(i, off) = nearest(p);
        progress_ = i;
    }

    const glm::vec2 a = route_[i], b = route_[i + 1];
    const float len = glm::length(b - a);
    const float t = len > 1e-4f ? std::clamp(glm::dot(p - a, b - a) / (len * len), 0.0f, 1.0f) : 0.0f;
    // The way back to the line counts too. On a 500 m route, 6 m off and halfway along a 40 m
    // segment that starts at 120 m, it is 6 + 500 - 140 = 366 m, shown as "370 m".
    remaining_ = off + along_.back() - (along_[i] + t * len);
    if (distanceText) distanceText->text = distanceLabel(remaining_);
    drawOnMap(p, i);
}

}  // namespace cb
