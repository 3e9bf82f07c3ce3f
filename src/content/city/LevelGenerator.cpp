/*
 * Builds the playable trips on a finished city. For each mode and position it searches shuffled
 * pick-up stops, drop-off stops and terminals, then works out where on a lane the bus must start
 * for the trip to reach its target length. Later positions also demand a fuel station and open
 * water near the route. An accepted trip gets its triggers, walkers, arrows, texts and traffic.
 * The search draws from a generator seeded per level, so the order of the draws is part of the
 * result.
 */
#include "content/city/LevelGenerator.h"

#include <algorithm>
#include <cmath>

#include "content/city/CityGenerator.h"
#include "content/city/CityRandom.h"
#include "content/city/MeshBuilder.h"

namespace cb::city {

namespace {
constexpr float kArrowSpacing = 9.0f;
constexpr float kTriggerHalfLength = 8.0f;

glm::vec2 xz(glm::vec3 p) { return {p.x, p.z}; }

// The box is turned to the lane's heading, so its local z runs along the lane: 16 m long, 4.4 m
// wide, and from 0.5 m below zero height to 3.5 m above.
TriggerVolume laneTrigger(const CityLayout& city, const LanePosition& lane, const char* tag) {
    const glm::vec2 p = city.roads.lanePoint(lane);
    const float yaw = headingYaw(city.roads.laneHeading(lane.edge, lane.forward));
    return {tag, {p.x, 1.5f, p.y}, {2.2f, 2.0f, kTriggerHalfLength}, yaw};
}

// The finish at a depot: the lane before it and the yard beside it, up to the doors. Told to
// drive back to the depot, a player drives into its yard.
TriggerVolume depotTrigger(const CityLayout& city, const LanePosition& lane) {
    TriggerVolume t = laneTrigger(city, lane, "Third Trigger");
    // Both sides are measured rightwards from the road's centre line. The near side uses the lane
    // trigger's own half width, so it must be read before that is overwritten.
    const float nearSide = RoadGraph::kLaneOffset - t.halfExtents.x, farSide = Terminal::kDoorsAt;
    t.halfExtents.x = 0.5f * (farSide - nearSide);
    t.halfExtents.z = Terminal::kDoorsHalfLength;
    const glm::vec2 right = rightOf(city.roads.laneHeading(lane.edge, lane.forward));
    // How far the box's middle lies right of the lane. With a lane offset of 2, say, the sides are
    // -0.2 and 16.9, the half width 8.55 and the shift 6.35.
    const float shift = 0.5f * (nearSide + farSide) - RoadGraph::kLaneOffset;
    // The shift is turned back by the yaw because contains() applies the offset in the volume's
    // own frame. The centre itself stays on the lane.
    t.boxOffset = rotateYaw(glm::vec3(right.x, 0.0f, right.y) * shift, -t.yawDegrees);
    return t;
}

TripStop stopAt(const CityLayout& city, const LanePosition& lane, Pose pose, const char* tag, std::string place) {
    TripStop t;
    t.lane = lane;
    t.busPose = pose;
    t.trigger = laneTrigger(city, lane, tag);
    t.street = city.roads.edge(lane.edge).street;
    t.place = std::move(place);
    return t;
}

// As the stop's sign and the street's corner signs read.
std::string stopPlace(const CityLayout& city, const BusStop& stop) {
    const std::string& street = city.streetName(stop.street);
    // Without this case a stop named after its own street would read "the X stop on X".
    if (stop.name.empty() || stop.name == street) return "the bus stop on " + street;
    return "the " + stop.name + " stop on " + street;
}

void paintArrows(LevelDef& level, int leg) {
    const std::size_t i = static_cast<std::size_t>(leg);
    level.arrowMeshes[i] = LevelGenerator::arrowMesh(level.legs[i], &level.arrows[i]);
}
}  // namespace

// Walks the route's points with a running distance and sets an arrow at each multiple of the
// spacing. Poses are appended if a list is given, which may be null; the list is not cleared
// first.
MeshData LevelGenerator::arrowMesh(const Route& r, std::vector<Pose>* poses) {
    MeshData mesh;
    mesh.material = MeshMaterial::Opaque;
    MeshBuilder m(mesh);
    // The first arrow stands 6 m in and none falls in the last 5 m: a 30 m route gets them at 6,
    // 15 and 24.
    float travelled = 0.0f, next = 6.0f;
    for (std::size_t i = 1; i < r.points.size(); ++i) {
        const glm::vec2 a = xz(r.points[i - 1].position), b = xz(r.points[i].position);
        const float seg = glm::length(b - a);
        // One segment can take several arrows, and the spacing carries over into the next. The
        // length test also skips repeated points, which would divide by zero.
        while (seg > 0.0f && next <= travelled + seg && next < r.length - 5.0f) {
            const glm::vec2 p = a + (b - a) * ((next - travelled) / seg);
            const glm::vec2 d = (b - a) / seg, s = rightOf(d);
            if (poses) poses->push_back({{p.x, 0.06f, p.y}, headingYaw(d)});
            // Shaft and head, bright and faintly glowing so they read at night too.
            const Rgb paint{248, 208, 72};
            auto v = [&](glm::vec2 q) { return glm::vec3(q.x, 0.06f, q.y); };
            m.quad(v(p - d * 1.4f - s * 0.3f), v(p + d * 0.2f - s * 0.3f), v(p + d * 0.2f + s * 0.3f), v(p - d * 1.4f + s * 0.3f), paint, {0, 1, 0}, 160);
            m.triangle(v(p + d * 0.2f - s * 0.9f), v(p + d * 1.5f), v(p + d * 0.2f + s * 0.9f), paint, {0, 1, 0}, 160);
            next += kArrowSpacing;
        }
        travelled += seg;
    }
    // Every level's arrows are kept for the process.
    mesh.vertices.shrink_to_fit();
    mesh.indices.shrink_to_fit();
    return mesh;
}

// Rises evenly from kShortest at position 0 to kLongest at the mode's last position.
float LevelGenerator::targetLength(int position) {
    return kShortest + (kLongest - kShortest) * static_cast<float>(position) / static_cast<float>(kLevelsPerMode - 1);
}

float LevelGenerator::distanceToRoute(const Route& route, glm::vec2 p) {
    // A route with fewer than two points keeps this value and so counts as far from everything.
    float best = 1e30f;
    for (std::size_t i = 1; i < route.points.size(); ++i)
        best = std::min(best, segmentDistance(p, xz(route.points[i - 1].position), xz(route.points[i].position)));
    return best;
}

std::vector<LevelDef> LevelGenerator::generate(const CityLayout& city) {
    const RoutePlanner& planner = *city.planner;
    const RoadGraph& roads = city.roads;
    std::vector<LevelDef> out;
    std::vector<int> startLanes;
    // Only roads with more than 30 m of lane qualify, leaving room for a start 6 m clear of both
    // ends.
    for (std::size_t e = 0; e < roads.edges().size(); ++e)
        if (roads.laneLength(static_cast<int>(e)) > 30.0f)
            for (bool fwd : {true, false}) startLanes.push_back(LaneGraph::roadLane(static_cast<int>(e), fwd));
    // Takes a copy, so every shuffle starts from the same unshuffled list. Each step swaps the
    // last open slot with a random one up to and including itself.
    auto shuffled = [](std::vector<int> v, CityRandom& rng) {
        for (std::size_t k = v.size(); k > 1; --k) std::swap(v[k - 1], v[static_cast<std::size_t>(rng.range(0, static_cast<int>(k)))]);
        return v;
    };
    // Roads that run along an open stretch of quay.
    std::vector<int> waterEdges;
    // Distance is taken from the middle of the opening to the road's centre line. A bank road at z
    // = 40 is 12 m from the quay wall at 28, inside the limit of 14.
    for (std::size_t e = 0; e < roads.edges().size(); ++e) {
        const RoadEdge& r = roads.edge(static_cast<int>(e));
        const glm::vec2 a = roads.node(r.a).position, b = roads.node(r.b).position;
        for (const OpenEdge& o : city.openEdges)
            if (segmentDistance((o.a + o.b) * 0.5f, a, b) < 14.0f) {
                waterEdges.push_back(static_cast<int>(e));
                break;
            }
    }
    std::vector<int> stopIds(city.busStops.size()), terminalIds(city.terminals.size());
    for (std::size_t i = 0; i < stopIds.size(); ++i) stopIds[i] = static_cast<int>(i);
    for (std::size_t i = 0; i < terminalIds.size(); ++i) terminalIds[i] = static_cast<int>(i);

    for (int mode = 0; mode < kModeCount; ++mode) {
        // Pick-up stops are not repeated within a mode, but another mode may use them again.
        std::vector<int> usedStops;
        for (int pos = 0; pos < kLevelsPerMode; ++pos) {
            // Each level has its own seed, so the number of draws one search makes does not shift
            // the next.
            CityRandom rng(city.seed * 131u + static_cast<std::uint32_t>(mode * kLevelsPerMode + pos) * 7919u + 17u);
            const float target = targetLength(pos) + rng.uniform(-0.5f, 0.5f) * kTolerance;
            const bool wantFuel = pos >= 5, wantWater = pos >= 7;
            // Every leg gets at least a fifth of the trip. For a target of 1000 m that is 200 m,
            // and the middle leg may take 200 to 600.
            const float minLeg = 0.2f * target;
            const auto picks = shuffled(stopIds, rng), drops = shuffled(stopIds, rng), terms = shuffled(terminalIds, rng);
            LevelDef best;
            bool found = false;
            // Counts the starts that get as far as route planning. The limit is tested only in the
            // two stop loops, so the total can run past it.
            int checks = 0;
            // Walk the combinations in a shuffled order; the start is then placed along a lane
            // so that the whole trip comes out at the length wanted.
            for (int pi : picks) {
                if (found || checks > 4000) break;
                if (std::find(usedStops.begin(), usedStops.end(), pi) != usedStops.end()) continue;
                const BusStop& pick = city.busStops[static_cast<std::size_t>(pi)];
                const glm::vec2 ps = xz(pick.busPose.position);
                for (int di : drops) {
                    if (found || checks > 4000) break;
                    const BusStop& drop = city.busStops[static_cast<std::size_t>(di)];
                    const glm::vec2 ds = xz(drop.busPose.position);
                    // These cheap tests come before the planner is asked for a distance.
                    if (di == pi || drop.street == pick.street || glm::length(ps - ds) < 75.0f) continue;
                    const float l1 = planner.distance(pick.lane, drop.lane);
                    if (l1 < minLeg || l1 > target - 2.0f * minLeg) continue;
                    for (int ti : terms) {
                        if (found) break;
                        const Terminal& term = city.terminals[static_cast<std::size_t>(ti)];
                        const glm::vec2 ts = xz(term.busPose.position);
                        if (glm::length(ds - ts) < 75.0f || glm::length(ps - ts) < 75.0f) continue;
                        const float l2 = planner.distance(drop.lane, term.lane);
                        // The first leg takes what is left: with a target of 1000, 400 and 350
                        // leave 250.
                        const float l0 = target - l1 - l2;
                        if (l2 < minLeg || l0 < minLeg) continue;
                        for (int lane : shuffled(startLanes, rng)) {
                            const Lane& sl = city.lanes->lane(lane);
                            const LanePosition probe{sl.edge, sl.forward, 0.0f};
                            // Measures from the lane's beginning and moves forward by the surplus:
                            // 320 m to the pick-up with 250 wanted puts the start 70 m along.
                            const float s = planner.distance(probe, pick.lane) - l0;
                            if (s < 6.0f || s > sl.length - 6.0f) continue;
                            const LanePosition start{sl.edge, sl.forward, s};
                            const glm::vec2 ss = roads.lanePoint(start);
                            if (glm::length(ss - ps) < 50.0f || glm::length(ss - ts) < 40.0f || glm::length(ss - ds) < 40.0f) continue;
                            // Measured again from the actual start, as s was worked out from the
                            // lane's beginning; the two must agree within 1 m.
                            if (std::abs(planner.distance(start, pick.lane) - l0) > 1.0f) continue;
                            ++checks;
                            LevelDef lv;
                            lv.legs = {planner.plan(start, pick.lane), planner.plan(pick.lane, drop.lane), planner.plan(drop.lane, term.lane)};
                            if (lv.legs[0].empty() || lv.legs[1].empty() || lv.legs[2].empty()) continue;
                            // Connectors carry edge -1 and never match a road, so this is a quick
                            // filter before the exact distances.
                            auto uses = [&](int edge) {
                                for (const Route& r : lv.legs)
                                    for (int l : r.lanes)
                                        if (city.lanes->lane(l).edge == edge) return true;
                                return false;
                            };
                            int station = -1;
                            for (std::size_t f = 0; f < city.fuelStations.size() && station < 0; ++f)
                                if (uses(city.fuelStations[f].lane.edge))
                                    for (const Route& r : lv.legs)
                                        if (distanceToRoute(r, xz(city.fuelStations[f].trigger.centre)) < 12.5f) station = static_cast<int>(f);
                            bool water = false;
                            if (std::any_of(waterEdges.begin(), waterEdges.end(), uses))
                                for (const OpenEdge& e : city.openEdges)
                                    for (const Route& r : lv.legs) water = water || distanceToRoute(r, (e.a + e.b) * 0.5f) <= 15.0f;
                            // Leaves only the loop over start lanes, so the next terminal is tried
                            // with the same two stops.
                            if ((wantFuel && station < 0) || (wantWater && !water)) break;  // try other stops

                            lv.startLane = start;
                            lv.start = {{ss.x, 0.0f, ss.y}, headingYaw(roads.laneHeading(start.edge, start.forward))};
                            lv.pickup = stopAt(city, pick.lane, pick.busPose, "First Trigger", stopPlace(city, pick));
                            lv.dropoff = stopAt(city, drop.lane, drop.busPose, "Second Trigger", stopPlace(city, drop));
                            const std::string& street = city.streetName(term.street);
                            lv.finish = stopAt(city, term.lane, term.busPose, "Third Trigger",
                                               term.name.find(street) != std::string::npos ? term.name : term.name + " on " + street);
                            // Replaces the plain lane trigger that stopAt has just set.
                            lv.finish.trigger = depotTrigger(city, term.lane);
                            lv.waitingPassenger = pick.kerbPosition;
                            lv.fuelStation = station;
                            lv.waterNearRoute = water;
                            // The trip is moved out here, so its fields must be filled in before
                            // this; `found` then ends the outer loops.
                            best = std::move(lv);
                            usedStops.push_back(pi);
                            found = true;
                            break;
                        }
                    }
                }
            }
            // A skipped level makes the list shorter, so a level's index in it can differ from its
            // number.
            if (!found) continue;  // a city without such a trip leaves the gap for the tests to report

            LevelDef& lv = best;
            lv.mode = mode;
            lv.position = pos;
            lv.number = mode * kLevelsPerMode + pos;
            lv.title = "Level " + std::to_string(pos + 1);
            // Drop-off passengers stroll away from the door along the pavement, both ways, on the
            // kerb side of the shelter and its sign.
            const glm::vec2 d = roads.laneHeading(lv.dropoff.lane.edge, lv.dropoff.lane.forward);
            // Metres along the lane from the stop: two walkers ahead go on in the lane's
            // direction, and the one behind walks the opposite way.
            for (float along : {6.5f, 9.5f, -6.0f}) {
                LanePosition lp = lv.dropoff.lane;
                lp.s += along;
                const glm::vec2 p = roads.lanePoint(lp, RoadGraph::kHalfWidth + 1.6f);
                lv.dropoffWalkers.push_back({{p.x, RoadGraph::kKerbHeight, p.y}, headingYaw(along < 0 ? -d : d)});
            }
            for (int leg = 0; leg < 3; ++leg) paintArrows(lv, leg);

            // Indexed by mode, so the order must follow the Mode enum.
            static const char* const kGreetings[kModeCount] = {"Good morning! ", "A crisp autumn day. ",
                                                               "Careful, the roads are icy. ", "The night shift starts. "};
            const std::string fuelHint = lv.fuelStation >= 0 ? " Fuel up on the way if you need to." : "";
            // Positions 0, 3, 6 and 9 open with the greeting.
            lv.startObjective = std::string(pos % 3 == 0 ? kGreetings[mode] : "") + "Drive to " + lv.pickup.place + " and pick up the passengers.";
            lv.pickupObjective = "Everyone is on board. Take them to " + lv.dropoff.place + "." + fuelHint;
            lv.dropoffObjective = "All passengers are off. Drive the bus back to " + lv.finish.place + ".";
            if (lv.waterNearRoute) lv.pickupObjective += " Mind the open quay by the river.";

            const float km = city.laneKilometres();
            // Position 4 in Snow gives 6 + 12 + 2 = 20 cars, and at Night 18. Over 40 km of lanes,
            // 20 cars are 0.5 per kilometre.
            lv.trafficCars = 6 + 3 * pos + (mode == Night ? 0 : mode);
            lv.trafficPerKm = static_cast<float>(lv.trafficCars) / km;
            out.push_back(std::move(lv));
        }
    }
    return out;
}

const std::vector<LevelDef>& levels() {
    // The first call also builds the city if nothing has asked for it yet.
    static const std::vector<LevelDef> all = LevelGenerator::generate(layout());
    return all;
}

}  // namespace cb::city
