/*
 * Chooses places beside the roads for terminals, fuel stations and bus stops. The candidates are
 * the midpoints of both lanes of each suitable road, shuffled once and then offered to the three
 * kinds in turn, the most demanding first. A used flag keeps a site from being given twice, and
 * the list of taken points keeps terminals and stations apart. The road graph must be finalized
 * and the street names filled beforehand, and results are appended to the city's lists.
 */
#include "content/city/SitePlanner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/city/CityMetrics.h"

namespace cb::city {

namespace {
glm::vec3 on3(glm::vec2 p) { return {p.x, 0.0f, p.y}; }

float nearest(const std::vector<glm::vec2>& taken, glm::vec2 p) {
    // With nothing taken yet the result is huge, so the first site passes any minimum distance.
    float best = 1e30f;
    for (glm::vec2 q : taken) best = std::min(best, glm::length(p - q));
    return best;
}
// A stop is named for the cross street at the junction the bus drives on to from it; a
// road with no cross street there lends its own name.
std::string stopName(const CityLayout& city, const LanePosition& lane) {
    const RoadGraph& roads = city.roads;
    const RoadEdge& e = roads.edge(lane.edge);
    // Looks at the junction ahead first and then at the one behind, before the road's own name is
    // used.
    for (int node : {lane.forward ? e.b : e.a, lane.forward ? e.a : e.b}) {
        const glm::vec2 own = roads.direction(lane.edge, node);
        int best = -1;
        // Holds the absolute cosine between the two roads: 0 for a right angle, 1 for straight on.
        // Starting at 2 lets the first other street in, and the squarest one wins.
        float square = 2.0f;
        for (int other : roads.node(node).edges) {
            const int street = roads.edge(other).street;
            if (street == e.street || street < 0) continue;
            const float d = std::abs(glm::dot(roads.direction(other, node), own));
            if (d < square) square = d, best = street;
        }
        if (best >= 0) return city.streetName(best);
    }
    return city.streetName(e.street);
}
}  // namespace

glm::vec3 SitePlanner::ground(const CityLayout& city, const LanePosition& lane, float lateral) {
    return on3(city.roads.lanePoint(lane, lateral));
}

RoadSide SitePlanner::sideOf(const CityLayout& city, const LanePosition& lane) {
    // Probes 20 m right of the centre line, which is 12 m behind the back of the pavement.
    const glm::vec2 p = city.roads.lanePoint(lane, 20.0f);
    // Has to come before the block test: the water between two bridges is enclosed by roads too
    // and would count as a block.
    if (std::abs(p.y) < CityMetrics::kWaterfrontZ) return RoadSide::River;
    for (const auto& face : city.roads.faces()) {
        std::vector<glm::vec2> poly;
        for (int n : face) poly.push_back(city.roads.node(n).position);
        if (insidePolygon(poly, p)) return RoadSide::Block;
    }
    return RoadSide::Outside;
}

void SitePlanner::plan(CityLayout& city, CityRandom& rng) {
    const RoadGraph& roads = city.roads;
    struct Site {
        LanePosition lane;
        glm::vec2 at;
        RoadSide side;
    };
    std::vector<Site> sites;
    for (std::size_t e = 0; e < roads.edges().size(); ++e) {
        const int edge = static_cast<int>(e);
        // On the shortest lane allowed, 40 m, the midpoint is at s = 20. A stop moved by 4 m with
        // its sign 5 m ahead then reaches s = 29, still on the straight.
        if (roads.edge(edge).bridge || roads.laneLength(edge) < 40.0f) continue;
        for (bool fwd : {true, false}) {
            LanePosition lp{edge, fwd, roads.laneLength(edge) * 0.5f};
            const RoadSide side = sideOf(city, lp);
            if (side != RoadSide::River) sites.push_back({lp, roads.lanePoint(lp, 20.0f), side});
        }
    }
    auto shuffle = [&](std::vector<Site>& v) {
        for (std::size_t k = v.size(); k > 1; --k) std::swap(v[k - 1], v[static_cast<std::size_t>(rng.range(0, static_cast<int>(k)))]);
    };
    shuffle(sites);
    std::vector<char> used(sites.size(), 0);
    std::vector<glm::vec2> taken;

    // Two terminals in each quarter of the city, each on a road long enough for a depot front,
    // named for where they stand.
    auto compass = [](glm::vec2 p) {
        if (std::abs(p.x) > std::abs(p.y)) return p.x < 0 ? std::string("West") : std::string("East");
        return p.y < 0 ? std::string("North") : std::string("South");
    };
    // Goes round the quarters twice, so each gets its first terminal before any gets a second. A
    // quarter where no site fits is passed over.
    for (int k = 0; k < 8; ++k) {
        const int q = k % 4;
        for (std::size_t i = 0; i < sites.size(); ++i) {
            const Site& s = sites[i];
            // Quarters 0 and 2 have x below 0, quarters 0 and 1 have z below 0.
            const bool west = s.at.x < 0, south = s.at.y < 0;
            if (used[i] || west != (q % 2 == 0) || south != (q < 2) || roads.laneLength(s.lane.edge) < 56.0f) continue;
            // Terminals keep 150 m from each other and 60 m from the line x = 0.
            if (nearest(taken, s.at) < 150.0f || std::abs(s.at.x) < 60.0f) continue;
            used[i] = 1;
            taken.push_back(s.at);
            Terminal t;
            t.lane = s.lane;
            t.busPose = {ground(city, s.lane, RoadGraph::kLaneOffset), headingYaw(roads.laneHeading(s.lane.edge, s.lane.forward))};
            t.street = roads.edge(s.lane.edge).street;
            const RoadEdge& edge = roads.edge(s.lane.edge);
            const std::string& street = city.streetName(t.street);
            const std::string first = s.side == RoadSide::Outside ? compass(s.at) + " Depot"
                                      : edge.waterfront        ? (s.at.y < 0 ? "Harbour Terminal" : "Riverside Terminal")
                                                               : street + " Depot";
            // Tries the names in order and stops at the first that no earlier terminal has. t.name
            // is set before the test, so the name that ends the loop is the one kept.
            for (const std::string& name : {first, street + " Depot", street + " Terminal", compass(s.at) + " Yard"}) {
                t.name = name;
                if (std::none_of(city.terminals.begin(), city.terminals.end(), [&](const Terminal& o) { return o.name == name; })) break;
            }
            city.terminals.push_back(t);
            break;
        }
    }
    // Fuel stations spread out, each on a block so the forecourt has room.
    for (std::size_t i = 0; i < sites.size() && city.fuelStations.size() < 4; ++i) {
        // Runs after the terminals, so the 170 m applies to them as well as to other stations.
        const Site& s = sites[i];
        if (used[i] || s.side != RoadSide::Block || nearest(taken, s.at) < 170.0f || roads.laneLength(s.lane.edge) < 50.0f) continue;
        used[i] = 1;
        taken.push_back(s.at);
        FuelStation f;
        f.lane = s.lane;
        f.street = roads.edge(s.lane.edge).street;
        const float yaw = headingYaw(roads.laneHeading(s.lane.edge, s.lane.forward));
        // The drive-in lane of the forecourt, between the pavement and the pumps.
        f.trigger = {"Fuelpump", ground(city, s.lane, 13.5f) + glm::vec3(0, 1.5f, 0), {3.0f, 1.5f, 9.0f}, yaw};
        f.forecourt = {ground(city, s.lane, 13.5f), yaw};
        city.fuelStations.push_back(f);
    }
    // Bus stops on about half the remaining roads, never in front of a station or depot.
    for (std::size_t i = 0; i < sites.size(); ++i) {
        // A used site is skipped before the draw and takes no random number.
        if (used[i] || !rng.chance(0.6f)) continue;
        const Site& s = sites[i];
        BusStop b;
        b.lane = s.lane;
        // The shift comes before anything is placed, so bus, door, shelter and sign all move with
        // it.
        b.lane.s += rng.uniform(-4.0f, 4.0f);
        b.busPose = {ground(city, b.lane, RoadGraph::kLaneOffset), headingYaw(roads.laneHeading(b.lane.edge, b.lane.forward))};
        LanePosition door = b.lane;
        // The waiting point is 3.5 m ahead of the bus position and 1.2 m in from the kerb, raised
        // to pavement height.
        door.s += 3.5f;
        b.kerbPosition = ground(city, door, RoadGraph::kHalfWidth + 1.2f) + glm::vec3(0, RoadGraph::kKerbHeight, 0);
        // 6.9 m from the centre line lies on the pavement, which runs from 4 to 8 m.
        b.shelterPosition = ground(city, b.lane, 6.9f) + glm::vec3(0, RoadGraph::kKerbHeight, 0);
        // The sign stands by the kerb, ahead of the shelter where the driver looks.
        LanePosition pole = b.lane;
        pole.s += 5.0f;
        b.signPosition = ground(city, pole, 4.7f) + glm::vec3(0, RoadGraph::kKerbHeight + 2.95f, 0);
        b.street = roads.edge(b.lane.edge).street;
        b.name = stopName(city, b.lane);
        city.busStops.push_back(b);
    }
}

}  // namespace cb::city
