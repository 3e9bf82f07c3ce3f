/*
 * Decides each step how fast and which way every car should go, without moving it. A car is first
 * placed on a lane; afterwards its real position is tracked back to a lane and distance, and
 * planning works from that state together with the speed the caller keeps in it. Planning
 * lengthens routes, hands out junction claims, scans the way ahead for obstacles and then works
 * out speeds, each stage using the one before. A claim is recorded twice, in holders_ and in the
 * car's `holding`, and the two must change together. Routes and spots draw from one random
 * generator, so call order affects the choices.
 */
#include "platform/traffic/TrafficPlanner.h"

#include <algorithm>
#include <cmath>

namespace cb {

namespace {
float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Crossing segments are 0 apart even if their endpoints are not: two 10 m segments crossing at
// right angles in their middles have endpoints 5 m from each other's line. Otherwise the least
// distance is at an endpoint.
float segmentsDistance(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const float d1 = cross(b - a, c - a), d2 = cross(b - a, d - a), d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return 0.0f;
    return std::min({segmentDistance(a, c, d), segmentDistance(b, c, d), segmentDistance(c, a, b), segmentDistance(d, a, b)});
}
}  // namespace

TrafficPlanner::TrafficPlanner(const LaneNetwork& lanes, std::uint32_t seed, TrafficParams params)
    : lanes_(lanes),
      params_(params),
      rng_(seed),
      holders_(static_cast<std::size_t>(lanes.laneCount())) {
    // holders_ and roadLanes_ are sized and filled once from the network, so it must be complete
    // by now.
    for (int i = 0; i < lanes.laneCount(); ++i)
        if (!lanes.lane(i).isConnector()) roadLanes_.push_back(i);
}

// Returns -1 at a dead end, checked first because size() - 1 would wrap round on an empty list.
int TrafficPlanner::pickSuccessor(int lane) {
    const auto& next = lanes_.lane(lane).successors;
    if (next.empty()) return -1;
    std::uniform_int_distribution<std::size_t> pick(0, next.size() - 1);
    return next[pick(rng_)];
}

// Lanes already chosen are kept, so a car does not change its mind. With 20 m left and 60 m
// wanted, successors of 25 m and 30 m bring it to 75 m and the loop stops. The cap of eight lanes
// ends it when lanes are very short.
void TrafficPlanner::extendRoute(CarState& car, float ahead) {
    float remaining = lanes_.lane(car.lane).length - car.s;
    for (int l : car.route) remaining += lanes_.lane(l).length;
    int last = car.route.empty() ? car.lane : car.route.back();
    while (remaining < ahead && car.route.size() < 8) {
        const int next = pickSuccessor(last);
        if (next < 0) break;
        car.route.push_back(next);
        remaining += lanes_.lane(next).length;
        last = next;
    }
}

void TrafficPlanner::place(CarState& car, int lane, float s) {
    // The old claim belongs to the old route, so it goes before the lane and route are replaced.
    release(car);
    car.lane = lane;
    car.s = std::clamp(s, 0.0f, lanes_.lane(lane).length);
    car.route.clear();
    car.position = lanes_.pointAt(lane, car.s);
    car.heading = lanes_.directionAt(lane, car.s);
    car.speed = 0.0f;
    car.stillTime = 0.0f;
    car.requestTime = -1;
    extendRoute(car, params_.probeDistance + 20.0f);
}

// Does nothing for a car without a claim, so callers need not check.
void TrafficPlanner::release(CarState& car) {
    if (car.holding < 0) return;
    auto& h = holders_[static_cast<std::size_t>(car.holding)];
    h.erase(std::remove(h.begin(), h.end(), car.id), h.end());
    car.holding = -1;
}

// project() stops at the lane's end, so a car that has reached it, within 5 cm, moves on to the
// next lane of its route and is projected again. Up to four lanes can pass in one call, for short
// ones. The claim is kept while its connector is still ahead in the route.
void TrafficPlanner::track(CarState& car, glm::vec2 position) {
    car.position = position;
    car.s = lanes_.project(car.lane, position);
    for (int guard = 0; guard < 4 && !car.route.empty(); ++guard) {
        if (car.s < lanes_.lane(car.lane).length - 0.05f) break;
        car.lane = car.route.front();
        car.route.erase(car.route.begin());
        car.s = lanes_.project(car.lane, position);
    }
    // A junction is free again once the car's tail is out of it.
    if (car.holding >= 0 && car.lane != car.holding && !lanes_.lane(car.lane).isConnector() &&
        std::find(car.route.begin(), car.route.end(), car.holding) == car.route.end() &&
        car.s > params_.carLength)
        release(car);
}

// Gives the next connector and the distance to its start, 0 when already on it. On -1 `distance`
// is left as it was.
int TrafficPlanner::connectorAhead(const CarState& car, float& distance) const {
    if (lanes_.lane(car.lane).isConnector()) {
        distance = 0.0f;
        return car.lane;
    }
    // The rest of the present lane is not held to the probe distance: a connector right after it
    // is found even 70 m away.
    float d = lanes_.lane(car.lane).length - car.s;
    for (int l : car.route) {
        if (lanes_.lane(l).isConnector()) {
            distance = d;
            return l;
        }
        d += lanes_.lane(l).length;
        if (d > params_.probeDistance) break;
    }
    return -1;
}

bool TrafficPlanner::crossesPlayer(int connector) const {
    if (!playerSweep_) return false;
    const Obstacle& o = *playerSweep_;
    // Half a metre is added to both half widths: a sweep of radius 1 blocks connectors passing
    // within 2.5 m with the default car.
    const float reach = o.radius + params_.carHalfWidth + 0.5f;
    const auto& pts = lanes_.lane(connector).points;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        if (segmentsDistance(pts[i], pts[i + 1], o.a, o.b) < reach) return true;
    return false;
}

// Collects the cars near enough to ask, keeps the front one of each lane, then grants in order of
// request. Routes must be extended beforehand, as the connector ahead is read from them.
void TrafficPlanner::grantJunctions(std::vector<CarState>& cars, double now) {
    std::vector<std::size_t> asking;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        CarState& car = cars[i];
        float dist = 0.0f;
        const int c = connectorAhead(car, dist);
        if (c < 0 || car.holding == c) {
            car.requestTime = -1;
            continue;
        }
        if (car.lane == c) {  // put down inside a junction: it is there already
            // Claimed without looking at conflicts, so that others see the connector as taken.
            release(car);
            holders_[static_cast<std::size_t>(c)].push_back(car.id);
            car.holding = c;
            car.requestTime = -1;
            continue;
        }
        // Braking distance plus a margin, so that a car asks before it has to slow: with the
        // defaults 44.6 m at 13.9 m/s, and the floor of 15 m at a standstill.
        const float reach =
            std::max(15.0f, car.speed * car.speed / (2.0f * params_.comfortBraking) +
                                params_.carLength + 8.0f);
        // Dropping the request time costs the car its place in the order.
        if (dist > reach || car.frozen) {
            car.requestTime = -1;
            continue;
        }
        asking.push_back(i);
    }
    // Only the first car of each queue asks, so a long queue on one side cannot keep the
    // other sides waiting: the turn goes round the approaches in the order they arrived.
    std::vector<std::size_t> fronts;
    for (std::size_t i : asking) {
        bool first = true;
        for (std::size_t j : asking)
            if (j != i && cars[j].lane == cars[i].lane && cars[j].s > cars[i].s) first = false;
        if (first) {
            // Set once and then kept, so the wait adds up over the steps.
            if (cars[i].requestTime < 0) cars[i].requestTime = now;
            fronts.push_back(i);
        } else {
            cars[i].requestTime = -1;
        }
    }
    asking.swap(fronts);
    // Cars that begin asking in the same step share a time, so the id settles the order.
    std::sort(asking.begin(), asking.end(), [&](std::size_t a, std::size_t b) {
        if (cars[a].requestTime != cars[b].requestTime)
            return cars[a].requestTime < cars[b].requestTime;
        return cars[a].id < cars[b].id;
    });
    std::vector<int> stillWaiting;
    for (std::size_t i : asking) {
        CarState& car = cars[i];
        float dist = 0.0f;
        const int c = connectorAhead(car, dist);
        const auto& conflicts = lanes_.lane(c).conflicts;
        const bool waitedLong = now - car.requestTime > params_.deadlockTime;
        bool blocked = false;
        for (int k : conflicts) {
            // A holder whose id is not in `cars` blocks as well, so a claim must be released
            // before its car is dropped from the list.
            auto& holders = holders_[static_cast<std::size_t>(k)];
            for (std::size_t h = 0; h < holders.size();) {
                auto it = std::find_if(cars.begin(), cars.end(),
                                       [&](const CarState& o) { return o.id == holders[h]; });
                // A claim whose car is stuck before it even reached the junction is taken back
                // from it after a while, so the cars behind the waiter are not held for ever.
                // A car already inside keeps its claim whatever happens.
                if (it != cars.end() && waitedLong && it->lane != k &&
                    it->stillTime > params_.deadlockTime * 0.5f) {
                    // Both records of the claim go together, and the new request time puts the car
                    // behind those already asking. `h` stays, since the next holder has moved into
                    // its place.
                    it->holding = -1;
                    it->requestTime = now;
                    holders.erase(holders.begin() + static_cast<std::ptrdiff_t>(h));
                    continue;
                }
                blocked = true;
                ++h;
            }
        }
        // Connectors refused earlier in this pass also block, so later arrivals cannot keep
        // slipping in ahead of a car that has waited longer.
        for (int w : stillWaiting)
            if (std::find(conflicts.begin(), conflicts.end(), w) != conflicts.end()) blocked = true;
        blocked = blocked || crossesPlayer(c);
        if (blocked) {
            stillWaiting.push_back(c);
            continue;
        }
        // A car can carry one claim, so an earlier one is given up first.
        release(car);
        holders_[static_cast<std::size_t>(c)].push_back(car.id);
        car.holding = c;
        car.requestTime = -1;
        car.stillTime = 0.0f;  // from here on standing still means stuck, not waiting its turn
    }
}

float TrafficPlanner::desiredSpeed(const CarState& car) const {
    float v0 = lanes_.lane(car.lane).speedLimit;
    float d = lanes_.lane(car.lane).length - car.s;
    for (int l : car.route) {
        const float lim = lanes_.lane(l).speedLimit;
        // The speed from which comfortable braking still meets the next lane's limit: for 5 m/s
        // starting 20 m ahead, the root of 25 + 2 * 3 * 20, about 12 m/s.
        v0 = std::min(v0, std::sqrt(lim * lim + 2.0f * params_.comfortBraking * std::max(0.0f, d)));
        d += lanes_.lane(l).length;
        if (d > params_.probeDistance) break;
    }
    return v0;
}

// `consumed` is the distance from the car to the start of lane `ln`. For a car at 18 on a 20 m
// lane, d = 3 gives local 21, past the end; consumed becomes 2 and the sample lies 1 m into the
// next lane. Samples stop early where the route ends.
void TrafficPlanner::samplePath(const CarState& car, std::vector<Sample>& out) const {
    out.clear();
    int ln = car.lane;
    float startS = car.s, consumed = 0.0f;
    std::size_t r = 0;
    for (float d = 0.0f; d <= params_.probeDistance; d += params_.sampleSpacing) {
        float local = startS + (d - consumed);
        while (local > lanes_.lane(ln).length) {
            if (r >= car.route.size()) return;
            consumed += lanes_.lane(ln).length - startS;
            startS = 0.0f;
            ln = car.route[r++];
            local = d - consumed;
        }
        out.push_back({lanes_.pointAt(ln, local), d});
    }
}

// Returns commands in the order of `cars`. Routes, claims, request times and still times are
// updated in place; speed and position are left to the caller.
std::vector<CarCommand> TrafficPlanner::plan(std::vector<CarState>& cars,
                                             const std::vector<Obstacle>& obstacles, float dt,
                                             double now) {
    const TrafficParams& P = params_;
    for (CarState& car : cars) extendRoute(car, P.probeDistance + 20.0f);
    grantJunctions(cars, now);

    // Kept from step to step: no allocation a step once they have grown.
    auto& hits = hits_;
    hits.resize(cars.size());
    for (auto& h : hits) h.clear();
    std::vector<CarCommand> out(cars.size());
    auto& pathEnd = pathEnd_;
    pathEnd.assign(cars.size(), 1e9f);
    auto& aim = aim_;
    aim.assign(cars.size(), glm::vec2(0.0f));
    // Distances along the path start at the car's centre; taking off half its length measures from
    // the nose.
    const float front = P.carLength * 0.5f;

    for (std::size_t i = 0; i < cars.size(); ++i) {
        CarState& car = cars[i];
        out[i].direction = car.heading;
        if (car.frozen) continue;
        samplePath(car, samples_);
        if (samples_.empty()) continue;
        // Samples that stop short mean the route ends there, and the end is treated as a standing
        // obstacle: a last sample at 12 m leaves a gap of 9.8 m.
        if (samples_.back().along + P.sampleSpacing <= P.probeDistance)
            pathEnd[i] = samples_.back().along - front;
        // Along the centre line just ahead, pulled back onto it when off to one side.
        const glm::vec2 tangent = samples_.size() > 1 ? samples_[1].p - samples_[0].p : car.heading;
        // A car 1 m to the side steers about 39 degrees back towards the line. The tiny offset
        // keeps a zero tangent from being normalised.
        const glm::vec2 steer =
            glm::normalize(tangent + glm::vec2(1e-6f)) + (samples_[0].p - car.position) * 0.8f;
        aim[i] = car.position + glm::normalize(steer + glm::vec2(1e-6f));
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (const Sample& s : samples_) lo = glm::min(lo, s.p), hi = glm::max(hi, s.p);
        for (const Obstacle& o : obstacles) {
            if (o.car == car.id) continue;
            const float reach = P.carHalfWidth + o.radius;
            // Nothing near the box round the way ahead (most people on the pavements): skip.
            const glm::vec2 olo = glm::min(o.a, o.b) - reach, ohi = glm::max(o.a, o.b) + reach;
            if (olo.x > hi.x || olo.y > hi.y || ohi.x < lo.x || ohi.y < lo.y) continue;
            for (std::size_t k = 0; k < samples_.size();) {
                const Sample& s = samples_[k];
                const float d = segmentDistance(s.p, o.a, o.b);
                // Samples closer than half the nose distance, 1.1 m by default, are ignored, so
                // something beside the car's middle does not stop it. The first hit is the nearest
                // for this obstacle, so the scan ends there.
                if (d < reach && s.along >= front * 0.5f) {
                    const glm::vec2 dir = glm::normalize(aim[i] - car.position + glm::vec2(1e-6f));
                    hits[i].push_back({s.along - front, glm::dot(o.velocity, dir), o.car});
                    break;
                }
                // Samples are sampleSpacing apart: the next few cannot come within reach. A
                // sample within reach but beside the car's own nose gives a negative count,
                // which as an index would end the scan and miss the obstacle: step one on.
                const float skip = (d - reach) / P.sampleSpacing;
                // At 10 m with a reach of 2 m the count is 5: five samples cover 7.5 m, less than
                // the 8 m still between.
                k += skip >= 1.0f ? static_cast<std::size_t>(skip) : 1;
            }
        }
    }

    // Two cars that see each other (side by side in a bend, nose to nose in a merge) would
    // both wait for ever: the one with the lower id goes first.
    int maxId = 0;
    for (const CarState& c : cars) maxId = std::max(maxId, c.id);
    auto& indexOf = indexOf_;
    // Maps a car id to its index in `cars`, -1 where no car has that id.
    indexOf.assign(static_cast<std::size_t>(maxId) + 1, -1);
    for (std::size_t i = 0; i < cars.size(); ++i)
        if (cars[i].id >= 0) indexOf[static_cast<std::size_t>(cars[i].id)] = static_cast<int>(i);
    auto sees = [&](std::size_t i, int otherId) {
        for (const Hit& h : hits[i])
            if (h.car == otherId) return true;
        return false;
    };

    // Runs after all hits are gathered, because the right-of-way test below reads the other cars'
    // hits too.
    for (std::size_t i = 0; i < cars.size(); ++i) {
        CarState& car = cars[i];
        CarCommand& cmd = out[i];
        if (car.frozen) {
            cmd.speed = 0.0f;
            // A held car counts as standing still, so a claim on a junction it has not reached can
            // be taken back.
            car.stillTime += dt;
            continue;
        }
        float gap = pathEnd[i], leaderSpeed = 0.0f;
        float dist = 0.0f;
        const int c = connectorAhead(car, dist);
        if (c >= 0 && car.holding != c && car.lane != c) {
            cmd.waiting = true;
            // Without a claim the stop line acts as a standing leader: a connector 20 m ahead
            // leaves 20 - 2.2 - 5.5 = 12.3 m.
            const float g = dist - front - P.stopLineBack;
            if (g < gap) gap = g, leaderSpeed = 0.0f;
        }
        for (const Hit& h : hits[i]) {
            if (h.car >= 0 && h.car <= maxId && car.id < h.car) {
                const int j = indexOf[static_cast<std::size_t>(h.car)];
                // If cars 3 and 7 see each other, 3 ignores 7 while 7 still yields. Where just one
                // sees the other, the hit counts whatever the ids.
                if (j >= 0 && sees(static_cast<std::size_t>(j), car.id)) continue;
            }
            // The smallest gap decides, and something coming towards the car counts as standing.
            if (h.gap < gap) gap = h.gap, leaderSpeed = std::max(0.0f, h.speed);
        }
        const float v = car.speed, v0 = std::max(0.1f, desiredSpeed(car));
        // The Intelligent Driver Model: full acceleration from rest, fading to none at v0. The
        // floor of 0.1 on v0 keeps the division defined.
        float acc = P.maxAcceleration * (1.0f - std::pow(v / v0, 4.0f));
        if (gap < 1e8f) {
            // The gap wanted at this speed. At 10 m/s behind a standing obstacle it is 2.5 + 12 +
            // 20.4 = 34.9 m; with 30 m free, the term below takes about 2.7 m/s2 off the
            // acceleration.
            const float sStar =
                P.minGap +
                std::max(0.0f, v * P.timeHeadway +
                                   v * (v - leaderSpeed) /
                                       (2.0f * std::sqrt(P.maxAcceleration * P.comfortBraking)));
            const float r = sStar / std::max(gap, 0.1f);
            acc -= P.maxAcceleration * r * r;
        }
        acc = std::clamp(acc, -P.maxBraking, P.maxAcceleration);
        // With no gap left the car stops at once, whatever the braking limit. The upper bound lets
        // a car above v0 slow down by braking instead of being cut to v0 in one step.
        cmd.speed = gap <= 0.0f ? 0.0f : std::clamp(v + acc * dt, 0.0f, std::max(v, v0));
        cmd.gap = gap;
        const glm::vec2 toAim = aim[i] - car.position;
        if (glm::length(toAim) > 1e-3f) cmd.direction = glm::normalize(toAim);
        car.stillTime = cmd.speed < P.stillSpeed ? car.stillTime + dt : 0.0f;
    }
    return out;
}

// Tries up to 96 random places, so an empty result does not prove that no spot exists. Nothing is
// reserved: the caller must add the spot to `taken` before asking for another.
std::optional<TrafficPlanner::Spot> TrafficPlanner::findSpot(glm::vec2 centre, float minDistance,
                                                             float maxDistance, glm::vec2 avoid,
                                                             float avoidRadius,
                                                             const std::vector<glm::vec2>& taken,
                                                             float spacing) {
    if (roadLanes_.empty()) return std::nullopt;
    std::uniform_int_distribution<std::size_t> pickLane(0, roadLanes_.size() - 1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int attempt = 0; attempt < 96; ++attempt) {
        const int lane = roadLanes_[pickLane(rng_)];
        const float len = lanes_.lane(lane).length;
        if (len < params_.carLength * 3.0f) continue;
        // Stays a car length away from both ends: on a 50 m lane s falls between 4.4 and 45.6. The
        // length check above keeps this range from shrinking to nothing.
        const float s = params_.carLength + unit(rng_) * (len - 2.0f * params_.carLength);
        const glm::vec2 p = lanes_.pointAt(lane, s);
        const float d = glm::length(p - centre);
        if (d < minDistance || d > maxDistance) continue;
        if (glm::length(p - avoid) < avoidRadius) continue;
        bool free = true;
        for (glm::vec2 t : taken)
            if (glm::length(t - p) < spacing) free = false;
        if (free) return Spot{lane, s, p};
    }
    return std::nullopt;
}

}  // namespace cb
