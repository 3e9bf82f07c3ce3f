#include "content/gameplay/LaneGuide.h"

#include <algorithm>
#include <cmath>

#include "content/city/CityGenerator.h"

namespace cb {

LaneGuide::LaneGuide(const std::vector<std::vector<glm::vec2>>& lanes) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const auto& l : lanes)
        for (std::size_t i = 0; i + 1 < l.size(); ++i) {
            const glm::vec2 d = l[i + 1] - l[i];
            if (glm::length(d) < 1e-4f) continue;
            segments_.push_back({l[i], l[i + 1], glm::normalize(d)});
            lo = glm::min(lo, glm::min(l[i], l[i + 1]));
            hi = glm::max(hi, glm::max(l[i], l[i + 1]));
        }
    if (segments_.empty()) return;
    origin_ = lo - glm::vec2(kMaxOffset + 1.0f);
    width_ = static_cast<int>(std::ceil((hi.x - origin_.x + kMaxOffset + 1.0f) / kCell)) + 1;
    height_ = static_cast<int>(std::ceil((hi.y - origin_.y + kMaxOffset + 1.0f) / kCell)) + 1;
    cells_.resize(static_cast<std::size_t>(width_ * height_));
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
        std::vector<std::vector<glm::vec2>> lanes;
        for (const auto& l : city::layout().lanes->lanes()) lanes.emplace_back(l.points.begin(), l.points.end());
        return LaneGuide(lanes);
    }();
    return guide;
}

std::optional<LanePoint> LaneGuide::find(glm::vec2 point, glm::vec2 heading) const {
    const glm::vec2 rel = (point - origin_) / kCell;
    const int x = static_cast<int>(std::floor(rel.x)), z = static_cast<int>(std::floor(rel.y));
    if (x < 0 || z < 0 || x >= width_ || z >= height_) return std::nullopt;
    const float minDot = std::cos(glm::radians(kMaxAngle));
    std::optional<LanePoint> best;
    float bestD = kMaxOffset;
    for (int i : cells_[static_cast<std::size_t>(z * width_ + x)]) {
        const Segment& s = segments_[static_cast<std::size_t>(i)];
        if (glm::dot(s.direction, heading) < minDot) continue;
        const glm::vec2 ab = s.b - s.a;
        const float t = std::clamp(glm::dot(point - s.a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        const glm::vec2 c = s.a + ab * t;
        const float d = glm::length(point - c);
        if (d <= bestD) bestD = d, best = LanePoint{c, s.direction};
    }
    return best;
}

LaneFinder LaneGuide::finder() const {
    return [this](glm::vec2 p, glm::vec2 h) { return find(p, h); };
}

}  // namespace cb
