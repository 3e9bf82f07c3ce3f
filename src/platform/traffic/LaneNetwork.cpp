/*
 * Keeps lanes as polylines with a running distance per point, and answers position, direction and
 * nearest-point queries by metres along a lane. The index handed back when a lane is added is its
 * id in the links, the conflicts and the queries. Links are not range-checked, so both lanes must
 * exist first. Marking near conflicts reads the successor links and junction numbers, so it
 * belongs after all lanes are added and connected.
 */
#include "platform/traffic/LaneNetwork.h"

#include <algorithm>

namespace cb {

int LaneNetwork::addLane(std::vector<glm::vec2> points, float speedLimit, int junction) {
    TrafficLane l;
    l.points = std::move(points);
    // A lone point is doubled so that the lane has one segment, of zero length; segmentAt() needs
    // two points to work with.
    if (l.points.size() == 1) l.points.push_back(l.points.front());
    l.along.resize(l.points.size(), 0.0f);
    for (std::size_t i = 1; i < l.points.size(); ++i)
        l.along[i] = l.along[i - 1] + glm::length(l.points[i] - l.points[i - 1]);
    // Points (0,0), (3,4), (3,10) give distances 0, 5, 11 and a length of 11.
    l.length = l.along.empty() ? 0.0f : l.along.back();
    l.speedLimit = speedLimit;
    l.junction = junction;
    lanes_.push_back(std::move(l));
    return static_cast<int>(lanes_.size()) - 1;
}

// Repeated links are kept, and the planner picks evenly among the entries, so a successor listed
// twice is twice as likely.
void LaneNetwork::connect(int from, int to) {
    lanes_[static_cast<std::size_t>(from)].successors.push_back(to);
}

void LaneNetwork::addConflict(int a, int b) {
    lanes_[static_cast<std::size_t>(a)].conflicts.push_back(b);
    lanes_[static_cast<std::size_t>(b)].conflicts.push_back(a);
}

namespace {
// Clamping t keeps the nearest point on the segment: for p (5,3) and a segment from (0,0) to
// (4,0), t is 20/16, cut to 1, and the distance is measured from (4,0). A zero-length segment
// counts as the point a.
float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

// Where two segments do not cross, their least distance is at an endpoint of one of them, so
// points are tested against segments in both directions.
float polylineGap(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
    float best = 1e30f;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 1; j < b.size(); ++j)
            best = std::min(best, segmentDistance(a[i], b[j - 1], b[j]));
    for (std::size_t j = 0; j < b.size(); ++j)
        for (std::size_t i = 1; i < a.size(); ++i)
            best = std::min(best, segmentDistance(b[j], a[i - 1], a[i]));
    return best;
}
}  // namespace

void LaneNetwork::addNearConflicts(float clearance) {
    // The lane that leads into each connector, or -1; with several, the last one found stays.
    std::vector<int> fromLane(lanes_.size(), -1);
    for (std::size_t i = 0; i < lanes_.size(); ++i)
        for (int s : lanes_[i].successors)
            if (lanes_[static_cast<std::size_t>(s)].isConnector())
                fromLane[static_cast<std::size_t>(s)] = static_cast<int>(i);
    std::vector<std::vector<int>> byJunction;
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        const int j = lanes_[i].junction;
        if (j < 0) continue;
        if (byJunction.size() <= static_cast<std::size_t>(j))
            byJunction.resize(static_cast<std::size_t>(j) + 1);
        byJunction[static_cast<std::size_t>(j)].push_back(static_cast<int>(i));
    }
    for (const auto& here : byJunction)
        for (std::size_t x = 0; x < here.size(); ++x)
            for (std::size_t y = x + 1; y < here.size(); ++y) {
                TrafficLane& a = lanes_[static_cast<std::size_t>(here[x])];
                TrafficLane& b = lanes_[static_cast<std::size_t>(here[y])];
                // Connectors leaving the same lane start together, so their gap would be near zero
                // without their paths having to cross.
                if (fromLane[static_cast<std::size_t>(here[x])] ==
                    fromLane[static_cast<std::size_t>(here[y])])
                    continue;
                if (std::find(a.conflicts.begin(), a.conflicts.end(), here[y]) != a.conflicts.end())
                    continue;
                if (polylineGap(a.points, b.points) < clearance) addConflict(here[x], here[y]);
            }
}

// With distances 0, 5, 11, s = 5 gives 2 (the segment from 5 to 11), and s = 11 runs off the end
// and is clamped back to 2. The lane must have at least two points.
std::size_t LaneNetwork::segmentAt(const TrafficLane& l, float s) const {
    // First point whose distance exceeds s; the segment ends there.
    auto it = std::upper_bound(l.along.begin(), l.along.end(), s);
    std::size_t i = static_cast<std::size_t>(it - l.along.begin());
    return std::clamp<std::size_t>(i, 1, l.points.size() - 1);
}

glm::vec2 LaneNetwork::pointAt(int lane, float s) const {
    const TrafficLane& l = this->lane(lane);
    if (l.points.empty()) return glm::vec2(0.0f);
    s = std::clamp(s, 0.0f, l.length);
    const std::size_t i = segmentAt(l, s);
    const float seg = l.along[i] - l.along[i - 1];
    // At s = 8 on the 5 to 11 segment t is 0.5. Repeated points make a segment of no length, where
    // t stays 0 instead of dividing by zero.
    const float t = seg > 1e-6f ? (s - l.along[i - 1]) / seg : 0.0f;
    return glm::mix(l.points[i - 1], l.points[i], t);
}

glm::vec2 LaneNetwork::directionAt(int lane, float s) const {
    const TrafficLane& l = this->lane(lane);
    const std::size_t i = segmentAt(l, std::clamp(s, 0.0f, l.length));
    const glm::vec2 d = l.points[i] - l.points[i - 1];
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : glm::vec2(0.0f, 1.0f);
}

// Tries every segment and compares squared distances, which spares a root. On a tie the earlier
// segment wins, and a point beyond either end gives 0 or the full length.
float LaneNetwork::project(int lane, glm::vec2 p) const {
    const TrafficLane& l = this->lane(lane);
    float best = 1e30f, bestS = 0.0f;
    for (std::size_t i = 1; i < l.points.size(); ++i) {
        const glm::vec2 a = l.points[i - 1], ab = l.points[i] - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const glm::vec2 q = a + ab * t;
        const float d = glm::dot(p - q, p - q);
        if (d < best) best = d, bestS = l.along[i - 1] + t * (l.along[i] - l.along[i - 1]);
    }
    return bestS;
}

float LaneNetwork::roadLength() const {
    float total = 0.0f;
    for (const TrafficLane& l : lanes_)
        if (!l.isConnector()) total += l.length;
    return total;
}

}  // namespace cb
