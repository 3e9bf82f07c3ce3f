/*
 * Finds shortest ways over the lane graph and turns them into evenly spaced points with target
 * speeds. The constructor fills a table of lane-to-lane distances, which distance() reads without
 * searching. plan() runs its own search for the chain of lanes, joins their centre lines,
 * resamples them and then limits the speed in three passes. In both, road lanes are the states and
 * connectors are the links between them.
 */
#include "content/city/RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace cb::city {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kLateralAccel = 3.0f;  // brisk, and still well inside the grip of a bus
constexpr float kDecel = 2.0f;
constexpr float kAccel = 1.6f;
}  // namespace

// Keeps pointers to both graphs, so they must outlive the planner. The table is filled only here
// and would not follow a later change to the lanes. count_ has to be set before buildTable, which
// sizes the table by it.
RoutePlanner::RoutePlanner(const RoadGraph& roads, const LaneGraph& lanes) : roads_(&roads), lanes_(&lanes) {
    count_ = lanes.roadLaneCount();
    buildTable();
}

void RoutePlanner::buildTable() {
    const std::size_t n = static_cast<std::size_t>(count_);
    table_.assign(n * n, kInf);
    using Item = std::pair<float, int>;
    for (int src = 0; src < count_; ++src) {
        // Cost to reach the start of road lane j after leaving the end of src.
        std::vector<float> dist(n, kInf);
        // Dijkstra from the end of src. The successors are the seeds, not src at cost 0, so the
        // entry from src to itself is the shortest way round back to its start, which distance()
        // needs when the goal lies behind.
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        for (int c : lanes_->lane(src).successors) {
            const Lane& conn = lanes_->lane(c);
            const auto to = static_cast<std::size_t>(conn.toLane);
            if (conn.length < dist[to]) {
                dist[to] = conn.length;
                open.push({conn.length, conn.toLane});
            }
        }
        while (!open.empty()) {
            const auto [d, lane] = open.top();
            open.pop();
            // A lane is pushed again when a shorter way turns up; the older, longer entry is
            // dropped here.
            if (d > dist[static_cast<std::size_t>(lane)]) continue;
            const float through = d + lanes_->lane(lane).length;
            for (int c : lanes_->lane(lane).successors) {
                const Lane& conn = lanes_->lane(c);
                const float nd = through + conn.length;
                if (nd < dist[static_cast<std::size_t>(conn.toLane)]) {
                    dist[static_cast<std::size_t>(conn.toLane)] = nd;
                    open.push({nd, conn.toLane});
                }
            }
        }
        std::copy(dist.begin(), dist.end(), table_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(src) * n));
    }
}

// Adds the rest of the first lane, the table entry and the part of the last lane. On an 80 m lane
// from s = 30 with a table entry of 120 and a goal at s = 10, that is 50 + 120 + 10 = 180. An
// unreachable goal gives infinity.
float RoutePlanner::distance(const LanePosition& from, const LanePosition& to) const {
    const int a = LaneGraph::roadLane(from.edge, from.forward), b = LaneGraph::roadLane(to.edge, to.forward);
    if (a == b && to.s >= from.s) return to.s - from.s;
    const float mid = table_[static_cast<std::size_t>(a) * static_cast<std::size_t>(count_) + static_cast<std::size_t>(b)];
    return lanes_->lane(a).length - from.s + mid + to.s;
}

// A* that returns road lanes and connectors in turn, such as {road, connector, road}, or an empty
// list when the goal cannot be reached. goalS only decides whether the start lane alone will do;
// it adds the same amount to every way, so the costs leave it out.
std::vector<int> RoutePlanner::search(int startLane, float startS, int goalLane, float goalS) const {
    if (startLane == goalLane && goalS >= startS) return {startLane};
    // States are road lanes, reached at their start; g counts metres from the start position.
    const std::size_t n = static_cast<std::size_t>(count_);
    std::vector<float> g(n, kInf);
    std::vector<int> via(n, -1);  // connector used to reach the lane
    std::vector<char> closed(n, 0);
    const glm::vec2 goalStart = lanes_->lane(goalLane).points.front();
    // The straight line between lane starts never exceeds the driven distance as long as lane
    // lengths match their geometry. That is what makes it right to close a lane the first time it
    // is popped.
    auto h = [&](int lane) { return glm::length(lanes_->lane(lane).points.front() - goalStart); };
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    const float leave = lanes_->lane(startLane).length - startS;
    for (int c : lanes_->lane(startLane).successors) {
        const Lane& conn = lanes_->lane(c);
        const float cost = leave + conn.length;
        const auto to = static_cast<std::size_t>(conn.toLane);
        if (cost < g[to]) {
            g[to] = cost;
            via[to] = c;
            open.push({cost + h(conn.toLane), conn.toLane});
        }
    }
    while (!open.empty()) {
        const int lane = open.top().second;
        open.pop();
        if (closed[static_cast<std::size_t>(lane)]) continue;
        closed[static_cast<std::size_t>(lane)] = 1;
        if (lane == goalLane) break;
        const float through = g[static_cast<std::size_t>(lane)] + lanes_->lane(lane).length;
        for (int c : lanes_->lane(lane).successors) {
            const Lane& conn = lanes_->lane(c);
            const auto to = static_cast<std::size_t>(conn.toLane);
            if (closed[to]) continue;
            const float cost = through + conn.length;
            if (cost < g[to]) {
                g[to] = cost;
                via[to] = c;
                open.push({cost + h(conn.toLane), conn.toLane});
            }
        }
    }
    if (via[static_cast<std::size_t>(goalLane)] < 0) return {};
    std::vector<int> chain{goalLane};
    int lane = goalLane;
    // Walks back from the goal, connector by connector. The test for the start lane comes after a
    // step, so a goal behind the start on the same lane keeps its whole loop.
    for (std::size_t guard = 0; guard < n + 2; ++guard) {
        const int c = via[static_cast<std::size_t>(lane)];
        chain.push_back(c);
        lane = lanes_->lane(c).fromLane;
        if (lane == startLane) break;  // the start lane is never a search state, so this ends it
        chain.push_back(lane);
    }
    chain.push_back(startLane);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

Route RoutePlanner::plan(const LanePosition& from, const LanePosition& to) const {
    const int a = LaneGraph::roadLane(from.edge, from.forward), b = LaneGraph::roadLane(to.edge, to.forward);
    Route route;
    route.lanes = search(a, from.s, b, to.s);
    if (route.lanes.empty()) return route;

    // Gather the centre line, then resample it evenly.
    std::vector<glm::vec2> line;
    for (std::size_t i = 0; i < route.lanes.size(); ++i) {
        const int id = route.lanes[i];
        const Lane& l = lanes_->lane(id);
        if (l.edge >= 0) {
            const float s0 = i == 0 ? from.s : 0.0f;
            const float s1 = i + 1 == route.lanes.size() ? to.s : l.length;
            line.push_back(roads_->lanePoint({l.edge, l.forward, s0}));
            line.push_back(roads_->lanePoint({l.edge, l.forward, s1}));
        } else {
            // The road lanes on either side supply the points at both ends, so the connector adds
            // only its inner ones. It needs at least two points for this range to be valid.
            line.insert(line.end(), l.points.begin() + 1, l.points.end() - 1);
        }
    }
    std::vector<glm::vec2> dense{line.front()};
    // Distance covered since the last sample, carried over corners. Segments of 5 m and 4 m give
    // samples at 0, 2 and 4, carry 1 m, then samples at 6 and 8.
    float carry = 0.0f;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const glm::vec2 p = line[i - 1], q = line[i];
        const float seg = glm::length(q - p);
        if (seg < 1e-4f) continue;
        float t = kSpacing - carry;
        while (t <= seg) {
            dense.push_back(p + (q - p) * (t / seg));
            t += kSpacing;
        }
        carry = seg - (t - kSpacing);
        route.length += seg;
    }
    // The exact end is added unless a sample already lies within 5 cm, so the last gap may be
    // shorter than kSpacing.
    if (glm::length(dense.back() - line.back()) > 0.05f) dense.push_back(line.back());

    // Target speeds: limited by curvature, then by braking into each limit and easing off at the end.
    std::vector<float> v(dense.size(), kCruise);
    for (std::size_t i = 1; i + 1 < dense.size(); ++i) {
        const glm::vec2 d0 = dense[i] - dense[i - 1], d1 = dense[i + 1] - dense[i];
        const float l0 = glm::length(d0), l1 = glm::length(d1);
        if (l0 < 1e-4f || l1 < 1e-4f) continue;
        const float angle = std::acos(std::clamp(glm::dot(d0, d1) / (l0 * l1), -1.0f, 1.0f));
        // Radius is the mean segment length over the turning angle, and speed is the root of
        // acceleration times radius. Two 2 m segments turning 0.2 rad give 10 m and about 5.5 m/s.
        if (angle > 1e-3f) v[i] = std::min(v[i], std::sqrt(kLateralAccel * 0.5f * (l0 + l1) / angle));
    }
    v.back() = 0.0f;
    // Runs from the end backwards so that each limit reaches the points before it. A point 2 m
    // before the stop may have sqrt(2 * 2 * 2), about 2.8 m/s.
    for (std::size_t i = v.size() - 1; i-- > 0;) {
        const float ds = glm::length(dense[i + 1] - dense[i]);
        v[i] = std::min(v[i], std::sqrt(v[i + 1] * v[i + 1] + 2.0f * kDecel * ds));
    }
    // The forward pass assumes a start at 3 m/s and limits how fast the speed can grow. The floor
    // of 2 m/s keeps a follower moving through tight bends; the last point is left out of it and
    // stays at 0.
    float prev = 3.0f;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const float ds = i == 0 ? 0.0f : glm::length(dense[i] - dense[i - 1]);
        prev = std::sqrt(prev * prev + 2.0f * kAccel * ds);
        if (i + 1 < v.size()) v[i] = std::max(std::min(v[i], prev), 2.0f);
        prev = v[i];
    }
    for (std::size_t i = 0; i < dense.size(); ++i)
        route.points.push_back({glm::vec3(dense[i].x, 0.0f, dense[i].y), v[i]});
    return route;
}

}  // namespace cb::city
