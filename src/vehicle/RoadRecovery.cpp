#include "vehicle/RoadRecovery.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "level/GameManager.h"
#include "level/TimeManager.h"
#include "platform/core/Segments.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/crowd/CrowdSystem.h"
#include "platform/drive/BusTuning.h"
#include "platform/drive/FollowCamera.h"
#include "platform/drive/VehicleController.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/Button.h"

namespace cb {

CB_REFLECT(RoadRecovery) {
    cls.field("button", &RoadRecovery::button);
    cls.field("stuckPrompt", &RoadRecovery::stuckPrompt);
    cls.field("cost", &RoadRecovery::cost);
    cls.field("stuckAfter", &RoadRecovery::stuckAfter);
    cls.property("available", &RoadRecovery::available);
    cls.property("stuck", &RoadRecovery::stuck);
    cls.method("backOnTheRoad", &RoadRecovery::backOnTheRoad);
}

namespace {

glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }

// Road lanes (not the connectors through junctions) that the route runs along.
std::vector<int> lanesOf(const LaneNetwork& lanes, const std::vector<glm::vec2>& route) {
    std::vector<int> out;
    for (int i = 0; i < lanes.laneCount(); ++i) {
        if (lanes.lane(i).isConnector()) continue;
        int along = 0;
        for (std::size_t k = 0; k + 1 < route.size() && along < 2; ++k) {
            const glm::vec2 step = route[k + 1] - route[k];
            if (glm::length(step) < 1e-3f) continue;
            const float s = lanes.project(i, route[k]);
            if (glm::length(lanes.pointAt(i, s) - route[k]) < 0.8f &&
                glm::dot(lanes.directionAt(i, s), glm::normalize(step)) > 0.9f)
                ++along;
        }
        if (along >= 2) out.push_back(i);
    }
    return out;
}

// Metres from the route's start to where it runs through `c` heading `d`: the furthest such
// pass, for a route that comes back past the bus; none off it.
std::optional<float> alongRoute(const std::vector<glm::vec2>& route, glm::vec2 c, glm::vec2 d) {
    std::optional<float> best;
    float s = 0;
    for (std::size_t k = 0; k + 1 < route.size(); ++k) {
        const glm::vec2 ab = route[k + 1] - route[k];
        const float len = glm::length(ab);
        if (len < 1e-3f) continue;
        const glm::vec2 dir = ab / len;
        const float t = std::clamp(glm::dot(c - route[k], dir), 0.0f, len);
        if (glm::length(route[k] + dir * t - c) < 1.5f && glm::dot(dir, d) > 0.9f) best = s + t;
        s += len;
    }
    return best;
}

}  // namespace

bool RoadRecovery::available() const {
    const GameManager* gm = GameManager::instance.get();
    if (!gm || !TimeManager::istimerstart) return false;
    for (const Ref<GameObject>& panel : {gm->levelCompletePanel, gm->levelFailedPanel, gm->pausePanel})
        if (panel && panel->activeSelf()) return false;
    const VehicleController* vc = VehicleController::current.get();
    if (!vc || !vc->playerControl || !vc->gameObject().activeInHierarchy()) return false;
    // Held at a stop, at a pump or for a cut-scene.
    const auto* rb = vc->gameObject().getComponent<RigidBody>();
    return rb && !rb->isKinematic() && rb->constraints() != RigidBody::FreezeAll;
}

std::optional<RoadRecovery::Spot> RoadRecovery::findSpot() const {
    const VehicleController* vc = VehicleController::current.get();
    const TrafficSystem* traffic = world().module<TrafficSystem>();
    if (!vc || !traffic) return std::nullopt;
    const LaneNetwork& lanes = traffic->lanes();
    const glm::vec2 at = flat(vc->transform().position());
    const glm::vec3 half = vc->tuning.bodyHalfExtents;

    std::vector<int> candidates;
    const std::vector<glm::vec2>* route = nullptr;
    if (const GameManager* gm = GameManager::instance.get(); gm && gm->miniMap)
        if (const auto* map = gm->miniMap->getComponent<Minimap>()) {
            route = &map->route;
            candidates = lanesOf(lanes, map->route);
        }
    if (candidates.empty()) route = nullptr;
    if (candidates.empty())
        for (int i = 0; i < lanes.laneCount(); ++i)
            if (!lanes.lane(i).isConnector()) candidates.push_back(i);

    struct Option {
        Spot spot;
        float distance, cost = 0;
    };
    std::vector<Option> options;
    const float routeLength = route ? polylineLength(*route) : 0.0f;
    // The driving left from a spot, with the metres the bus is moved counted half again: the
    // nearest spot on the way on, not one further along it, unless the route from where the
    // bus stands (turned the wrong way) goes round a block and back past it.
    auto cost = [&](const Option& o) {
        const std::optional<float> along = route ? alongRoute(*route, o.spot.centre, o.spot.direction) : std::nullopt;
        return routeLength - along.value_or(0.0f) + 1.5f * o.distance;
    };
    for (int lane : candidates) {
        // The whole bus on the straight lane, a little clear of the junctions at its ends.
        const float len = lanes.lane(lane).length, lo = half.z + 2.0f, hi = len - half.z - 2.0f;
        if (hi < lo) continue;
        const float s0 = std::clamp(lanes.project(lane, at), lo, hi);
        for (const float ds : {0.0f, 12.0f, -12.0f, 24.0f, -24.0f, 36.0f, -36.0f}) {
            if (s0 + ds < lo || s0 + ds > hi) continue;
            const glm::vec2 c = lanes.pointAt(lane, s0 + ds);
            options.push_back({{c, lanes.directionAt(lane, s0 + ds)}, glm::length(c - at)});
        }
    }
    if (options.empty()) return std::nullopt;
    for (Option& o : options) o.cost = cost(o);
    std::stable_sort(options.begin(), options.end(), [](const Option& a, const Option& b) { return a.cost < b.cost; });

    // Room: no car within a couple of metres of the bus's outline, nobody standing in it.
    const TrafficParams& P = traffic->planner().params();
    const CrowdSystem* crowd = world().module<CrowdSystem>();
    auto clear = [&](const Spot& s) {
        const glm::vec2 a = s.centre - s.direction * (half.z - half.x), b = s.centre + s.direction * (half.z - half.x);
        for (std::size_t i = 0; i < traffic->carCount(); ++i) {
            const GameObject* car = traffic->car(i);
            if (!car || !car->activeInHierarchy()) continue;
            const CarState& st = traffic->carState(i);
            const glm::vec2 h = st.heading * (P.carLength * 0.5f);
            if (segmentsDistance(st.position - h, st.position + h, a, b) < half.x + P.carHalfWidth + 2.0f) return false;
        }
        if (crowd)
            for (std::size_t i = 0; i < crowd->pedestrianCount(); ++i)
                if (const GameObject* p = crowd->pedestrian(i); p && p->activeInHierarchy() &&
                                                                segmentDistance(flat(p->transform().position()), a, b) < half.x + 1.0f)
                    return false;
        return true;
    };
    for (const Option& o : options)
        if (clear(o.spot)) return o.spot;
    return options.front().spot;
}

void RoadRecovery::backOnTheRoad() {
    if (!available()) return;
    const std::optional<Spot> spot = findSpot();
    VehicleController* vc = VehicleController::current.get();
    if (!spot || !vc) return;
    GameObject& bus = vc->gameObject();
    // Moving the transform sets the body down there, standing (the physics takes it as a jump).
    bus.transform().setPosition({spot->centre.x, 0.0f, spot->centre.y});
    bus.transform().setEulerAngles({0.0f, glm::degrees(std::atan2(spot->direction.x, spot->direction.y)) + 180.0f, 0.0f});
    if (auto* rb = bus.getComponent<RigidBody>()) rb->setVelocity(glm::vec3(0.0f));
    TimeManager::totalTime = std::max(0.0f, TimeManager::totalTime - cost);
    // The clock's tick stops writing it at zero: show the charge now, or it keeps the old time.
    if (TimeManager* clock = TimeManager::instance.get()) clock->UpdateLevelTimer(TimeManager::totalTime);
    if (const GameManager* gm = GameManager::instance.get(); gm && gm->vehicleCamera)
        if (auto* cam = gm->vehicleCamera->getComponent<FollowCamera>()) cam->snap();
    world().log().info("Back on the road");
    watch_.reset();
}

void RoadRecovery::update() {
    const bool can = available();
    if (GameObject* b = button.get())
        if (auto* btn = b->getComponent<Button>()) btn->interactable = can;
    const VehicleController* vc = VehicleController::current.get();
    // Its key and pad button press the button (the driving screen's shortcuts).
    watch_.after = stuckAfter;
    watch_.progress = progress;
    if (!can || !vc) {
        watch_.reset();
    } else {
        const auto& c = vc->lastControls();
        watch_.update(time().deltaTime, flat(vc->transform().position()), c.throttle > 0.3f || c.brake > 0.3f);
    }
    if (GameObject* prompt = stuckPrompt.get(); prompt && prompt->activeSelf() != stuck()) prompt->setActive(stuck());
    if (Text* t = stuckText.get(); t && stuck()) {
        const Input& in = world().input();
        const Key k = in.bindings.keys(Action::Recovery)[0];
        t->text = "Stuck? " + (k != Key::Unknown && !in.touchLast ? "Press " + keyLabel(k) + " or tap" : std::string("Tap")) +
                  " the button to get back on the road (-" + std::to_string(static_cast<int>(cost)) + " s)";
    }
}

}  // namespace cb
