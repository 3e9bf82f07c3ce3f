/*
 * Cuts lane centre lines into straight segments and files them in a grid, so that a position and
 * heading are matched to a lane by reading a single cell. The constructor fills the segments and
 * cells once, and the queries only read them. Both find() and turn() go through nearest(), each
 * passing the angle it accepts for a segment. turn() then joins the rest of the street, the
 * corner's connector and the start of the lane beyond into one path.
 */
#include "content/gameplay/LaneGuide.h"

#include <algorithm>
#include <cmath>

#include "content/city/CityGenerator.h"
#include "platform/core/Segments.h"

namespace cb {

namespace {

// The part of a line between s0 and s1 metres along it, added to `out`.
void appendPart(const std::vector<glm::vec2>& line, float s0, float s1, std::vector<glm::vec2>& out) {
    // `s` is the length already walked, so the clamps turn s0 and s1 into offsets on the current
    // piece. From 5 to 12 on two 10 m pieces gives 5 to 10 of the first and 0 to 2 of the second.
    float s = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const glm::vec2 a = line[i], ab = line[i + 1] - a;
        const float len = glm::length(ab);
        if (len < 1e-4f) continue;
        const float t0 = std::clamp(s0 - s, 0.0f, len), t1 = std::clamp(s1 - s, 0.0f, len);
        if (t1 > t0) {
            const glm::vec2 p = a + ab * (t0 / len);
            // Skipping a start within 5 cm of the last point lets parts be appended one after
            // another without doubled points.
            if (out.empty() || glm::length(out.back() - p) > 0.05f) out.push_back(p);
            out.push_back(a + ab * (t1 / len));
        }
        s += len;
    }
}

}  // namespace

LaneGuide::LaneGuide(std::vector<Lane> lanes) : lanes_(std::move(lanes)) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (std::size_t li = 0; li < lanes_.size(); ++li) {
        const auto& l = lanes_[li].points;
        float s = 0;
        for (std::size_t i = 0; i + 1 < l.size(); ++i) {
            const glm::vec2 d = l[i + 1] - l[i];
            const float len = glm::length(d);
            if (len < 1e-4f) continue;
            segments_.push_back({l[i], l[i + 1], d / len, static_cast<int>(li), s});
            s += len;
            lo = glm::min(lo, glm::min(l[i], l[i + 1]));
            hi = glm::max(hi, glm::max(l[i], l[i + 1]));
        }
    }
    // With no segments the grid stays 0 by 0, and nearest() then rejects every point before it
    // reads a cell.
    if (segments_.empty()) return;
    origin_ = lo - glm::vec2(kMaxOffset + 1.0f);
    width_ = static_cast<int>(std::ceil((hi.x - origin_.x + kMaxOffset + 1.0f) / kCell)) + 1;
    height_ = static_cast<int>(std::ceil((hi.y - origin_.y + kMaxOffset + 1.0f) / kCell)) + 1;
    cells_.resize(static_cast<std::size_t>(width_ * height_));
    // A segment is listed in each cell that its bounding box, widened by kMaxOffset, touches. That
    // is why nearest() needs no neighbouring cells: a lane 2 m beyond a cell's border is in that
    // cell's list too.
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const Segment& s = segments_[i];
        const glm::vec2 a = glm::min(s.a, s.b) - glm::vec2(kMaxOffset) - origin_;
        const glm::vec2 b = glm::max(s.a, s.b) + glm::vec2(kMaxOffset) - origin_;
        for (int z = static_cast<int>(a.y / kCell); z <= static_cast<int>(b.y / kCell); ++z)
            for (int x = static_cast<int>(a.x / kCell); x <= static_cast<int>(b.x / kCell); ++x)
                cells_[static_cast<std::size_t>(z * width_ + x)].push_back(static_cast<int>(i));
    }
}

const LaneGuide& LaneGuide::city() {
    static const LaneGuide guide = [] {
        std::vector<Lane> lanes;
        for (const auto& l : city::layout().lanes->lanes()) {
            Lane g;
            g.points.assign(l.points.begin(), l.points.end());
            g.next = l.successors;
            g.connector = l.edge < 0;
            g.turn = l.turn == city::LaneTurn::Right ? 1 : l.turn == city::LaneTurn::Left ? -1 : 0;
            lanes.push_back(std::move(g));
        }
        return LaneGuide(std::move(lanes));
    }();
    return guide;
}

float LaneGuide::laneLength(int i) const { return polylineLength(lane(i).points); }

template <class Accept>
LaneGuide::Hit LaneGuide::nearest(glm::vec2 point, glm::vec2 heading, Accept accept) const {
    // Starting at kMaxOffset makes the search radius part of the comparison; if nothing qualifies,
    // the hit keeps its null segment.
    Hit best;
    const glm::vec2 rel = (point - origin_) / kCell;
    const int x = static_cast<int>(std::floor(rel.x)), z = static_cast<int>(std::floor(rel.y));
    if (x < 0 || z < 0 || x >= width_ || z >= height_) return best;
    float bestD = kMaxOffset;
    for (int i : cells_[static_cast<std::size_t>(z * width_ + x)]) {
        const Segment& s = segments_[static_cast<std::size_t>(i)];
        // The largest angle (degrees) to the vehicle's heading that counts; negative: none.
        const float maxAngle = accept(s);
        // The dot product is the cosine of the angle only for a heading of unit length, which
        // callers must supply. At 25 degrees it has to reach about 0.906.
        if (maxAngle < 0 || glm::dot(s.direction, heading) < std::cos(glm::radians(maxAngle))) continue;
        const glm::vec2 ab = s.b - s.a;
        const float t = std::clamp(glm::dot(point - s.a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        const glm::vec2 c = s.a + ab * t;
        const float d = glm::length(point - c);
        // The hit's distance along the lane adds the segment's own start: 40% into a 10 m segment
        // that starts at 30 m gives 34 m.
        if (d <= bestD) bestD = d, best = {&s, c, s.s + t * glm::length(ab)};
    }
    return best;
}

std::optional<LanePoint> LaneGuide::find(glm::vec2 point, glm::vec2 heading) const {
    const Hit h = nearest(point, heading, [](const Segment&) { return kMaxAngle; });
    if (!h.segment) return std::nullopt;
    return LanePoint{h.at, h.segment->direction};
}

std::optional<TurnPath> LaneGuide::turn(glm::vec2 point, glm::vec2 heading, int side) const {
    // On a street's lane, or already in the corner asked for.
    const Hit h = nearest(point, heading, [&](const Segment& s) {
        const Lane& l = lane(s.lane);
        if (!l.connector) return kMaxAngle;
        return l.turn == side ? kMaxCornerAngle : -1.0f;
    });
    if (!h.segment) return std::nullopt;
    int corner = h.segment->lane;
    TurnPath path;
    float from = h.s;
    if (!lane(corner).connector) {
        const int road = corner;
        if (laneLength(road) - h.s > SteeringFeel::kTurnReach) return std::nullopt;
        corner = -1;
        // If several connectors turn to the same side, the last one listed is taken.
        for (int n : lane(road).next)
            if (lane(n).connector && lane(n).turn == side) corner = n;
        if (corner < 0) return std::nullopt;
        // From a little behind the bus, so that its rear axle starts on the way as well.
        appendPart(lane(road).points, std::max(0.0f, h.s - 10.0f), laneLength(road), path.points);
        // The corner is driven from its beginning here. cornerStart counts from the path's first
        // point, not from the bus: 5 m before the street's end, with 10 m added behind, it is 15
        // m.
        from = 0;
        path.cornerStart = polylineLength(path.points);
    } else {
        path.points.push_back(h.at);
    }
    const Lane& c = lane(corner);
    appendPart(c.points, from, laneLength(corner), path.points);
    path.cornerEnd = polylineLength(path.points);
    if (c.points.size() >= 2) {
        const glm::vec2 d0 = glm::normalize(c.points[1] - c.points[0]);
        const glm::vec2 d1 = glm::normalize(c.points.back() - c.points[c.points.size() - 2]);
        // Radius is arc length over the angle turned: 12 m of connector through 90 degrees (1.571
        // rad) gives about 7.6 m. Rounding could push the dot product past 1, where acos has no
        // result, hence the clamp. Below 0.05 rad the corner counts as straight.
        const float angle = std::acos(std::clamp(glm::dot(d0, d1), -1.0f, 1.0f));
        path.radius = angle > 0.05f ? laneLength(corner) / angle : 1e4f;
    }
    if (!c.next.empty()) appendPart(lane(c.next.front()).points, 0.0f, kExit, path.points);
    return path;
}

// The returned function holds a pointer to this guide, so the guide must outlive it, as the static
// one from city() does.
LaneFinder LaneGuide::finder() const {
    return [this](glm::vec2 p, glm::vec2 h) { return find(p, h); };
}

TurnFinder LaneGuide::turnFinder() const {
    return [this](glm::vec2 p, glm::vec2 h, int side) { return turn(p, h, side); };
}

}  // namespace cb
