/*
 * Installs a planner that answers a trip with the tail of one of the levels' legs. It first finds
 * how close to the destination any leg ends, then picks, among the legs ending about there, the
 * point nearest the bus that runs its way. No match gives an empty list.
 */
#include "content/gameplay/LevelRoutes.h"

#include <algorithm>

#include "content/city/LevelGenerator.h"
#include "platform/drive/Autopilot.h"

namespace cb {

void installLevelRoutes() {
    Autopilot::planner = [](glm::vec3 from, glm::vec3 heading, glm::vec3 to) {
        std::vector<Autopilot::Point> out;
        const city::Route* best = nullptr;
        std::size_t bestStart = 0;
        float bestD = 1e30f;
        // The tiny offset keeps normalize from dividing by zero when the heading has no horizontal
        // part.
        const glm::vec2 h = glm::normalize(glm::vec2(heading.x, heading.z) + glm::vec2(1e-6f));
        auto endGap = [&](const city::Route& leg) {
            const glm::vec3 end = leg.points.back().position;
            return glm::distance(glm::vec2(end.x, end.z), glm::vec2(to.x, to.z));
        };
        // Only legs that end where the trip does: a stop across the road from it, 4 m off,
        // ends other levels' legs and is outside its volume.
        float nearestEnd = 14.0f;
        for (const auto& level : city::levels())
            for (const auto& leg : level.legs)
                if (!leg.points.empty()) nearestEnd = std::min(nearestEnd, endGap(leg));
        for (const auto& level : city::levels())
            for (const auto& leg : level.legs) {
                // The metre of slack admits legs ending at practically the same stop: if the
                // closest ends 2 m away, one ending 4 m away is out.
                if (leg.points.empty() || endGap(leg) > nearestEnd + 1.0f) continue;
                for (std::size_t i = 0; i + 1 < leg.points.size(); ++i) {
                    const glm::vec3 p = leg.points[i].position;
                    const glm::vec3 q = leg.points[i + 1].position;
                    const glm::vec2 dir = glm::normalize(glm::vec2(q.x - p.x, q.z - p.z) + glm::vec2(1e-6f));
                    // 0.3 is the cosine of about 72 degrees.
                    if (glm::dot(dir, h) < 0.3f) continue;  // only where the bus already faces the way
                    const float d = glm::distance(glm::vec2(p.x, p.z), glm::vec2(from.x, from.z));
                    if (d < bestD) bestD = d, best = &leg, bestStart = i;
                }
            }
        if (!best || bestD > 25.0f) return out;
        for (std::size_t i = bestStart; i < best->points.size(); ++i)
            out.push_back({best->points[i].position, best->points[i].targetSpeed});
        return out;
    };
}

}  // namespace cb
