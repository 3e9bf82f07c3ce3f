/*
 * Turns the road graph and the placed bus stops into street meshes and colliders. build() walks
 * the edges, then the nodes, then the stops: road() covers the straight stretch between an edge's
 * corners, and junction() fills the surface and corner pavements round a node, so both rely on the
 * same RoadGraph widths. Meshes are filed in chunks by ground position, seasonal cover and lamp
 * light go through the dresser, and colliders and street signs are appended to the shared
 * CityLayout. Fuel stations and shelters must already be placed, because kerbs and lamps are laid
 * out around them.
 */
#include "content/city/StreetBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "content/city/Palette.h"

namespace cb::city {

namespace {
constexpr float kRoadY = 0.03f;
// Markings float 2 cm above the asphalt; at the same height the two surfaces would flicker against
// each other.
constexpr float kMarkY = 0.05f;
constexpr float kWalkY = RoadGraph::kKerbHeight;
const glm::vec3 kUp(0, 1, 0);
glm::vec3 at(glm::vec2 p, float y) { return {p.x, y, p.y}; }
}  // namespace

void StreetBuilder::build() {
    for (std::size_t e = 0; e < city_->roads.edges().size(); ++e) road(static_cast<int>(e));
    for (std::size_t n = 0; n < city_->roads.nodes().size(); ++n) junction(static_cast<int>(n));
    for (const BusStop& s : city_->busStops) stop(s);
}

void StreetBuilder::road(int e) {
    const RoadGraph& g = city_->roads;
    const RoadEdge& edge = g.edge(e);
    const glm::vec2 a = g.node(edge.a).position;
    const glm::vec2 d = g.direction(e, edge.a), r = rightOf(d);
    // The pavement run stops kCornerStart short of each node, where junction() takes over. lane0
    // and lane1 are the lane ends, which have their own setback and place the stop lines.
    const float s0 = RoadGraph::kCornerStart, s1 = edge.length - RoadGraph::kCornerStart;
    const float lane0 = RoadGraph::kSetback, lane1 = edge.length - RoadGraph::kSetback;
    const float yaw = headingYaw(d);
    // Works in the edge's own frame: s is metres from node a along d, lateral is metres to the
    // right of the centre line. Side +1 is therefore the right of someone travelling away from
    // node a, and -1 the left.
    auto p = [&](float s, float lateral) { return a + d * s + r * lateral; };
    const float inner = RoadGraph::kHalfWidth, outer = RoadGraph::kHalfWidth + RoadGraph::kPavementWidth;

    // Fuel stations get a dropped kerb across their frontage so the bus can drive in.
    auto dropped = [&](float side) {
        std::vector<std::pair<float, float>> out;
        for (const FuelStation& f : city_->fuelStations) {
            // The forward lane lies on side +1 and the reverse lane on -1, so a station lowers the
            // kerb only on its own side.
            if (f.lane.edge != e || (f.lane.forward ? 1.0f : -1.0f) != side) continue;
            // f.lane.s counts from the setback in the direction of travel, so a reverse lane is
            // measured back from the far node. On a 200 m edge, if the setback were 20, s = 30
            // would give 50 forward and 150 in reverse.
            const float at = f.lane.forward ? RoadGraph::kSetback + f.lane.s : edge.length - RoadGraph::kSetback - f.lane.s;
            out.push_back({std::max(s0, at - 13.0f), std::min(s1, at + 13.0f)});
        }
        return out;
    };
    // Rounding up keeps pieces at 25 m or less: a 60 m run becomes three of 20 m. Each is filed
    // under its own midpoint, so a long road is spread over the chunks it crosses.
    const int pieces = std::max(1, static_cast<int>(std::ceil((s1 - s0) / 25.0f)));
    for (int i = 0; i < pieces; ++i) {
        const float u0 = s0 + (s1 - s0) * static_cast<float>(i) / static_cast<float>(pieces);
        const float u1 = s0 + (s1 - s0) * static_cast<float>(i + 1) / static_cast<float>(pieces);
        chunks_->opaque((p(u0, 0) + p(u1, 0)) * 0.5f)
            .quad(at(p(u0, -inner), kRoadY), at(p(u1, -inner), kRoadY), at(p(u1, inner), kRoadY), at(p(u0, inner), kRoadY),
                  Palette::kAsphalt, kUp);
    }
    for (float side : {-1.0f, 1.0f}) {
        const auto drops = dropped(side);
        // Cut the side into runs: 25 m pieces, split where a dropped kerb starts or ends.
        std::vector<float> cuts{s0, s1};
        for (int i = 1; i < pieces; ++i) cuts.push_back(s0 + (s1 - s0) * static_cast<float>(i) / static_cast<float>(pieces));
        for (auto [d0, d1] : drops) cuts.insert(cuts.end(), {d0, d1});
        // Sorting piece ends and drop ends together means no run straddles the edge of a drop, so
        // testing a run's midpoint settles the whole run.
        std::sort(cuts.begin(), cuts.end());
        const float li = side * inner, lo = side * outer;
        const glm::vec3 toRoad = at(-r * side, 0.0f);
        float kerbFrom = s0;
        // One box covers a whole raised stretch, however many runs it was drawn in, from height 0
        // up to the pavement surface. Lengths under half a metre are left out, which also absorbs
        // the empty span between two touching low runs.
        auto kerbCollider = [&](float from, float to) {
            if (to - from < 0.5f) return;
            const glm::vec2 c = p((from + to) * 0.5f, side * (inner + outer) * 0.5f);
            city_->colliders.push_back({at(c, kWalkY * 0.5f), {RoadGraph::kPavementWidth * 0.5f, kWalkY * 0.5f, (to - from) * 0.5f},
                                        yaw, ColliderKind::Kerb});
        };
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            const float u0 = cuts[k], u1 = cuts[k + 1];
            // Coinciding cuts, such as a drop clipped to s0, leave zero-length runs here.
            if (u1 - u0 < 0.01f) continue;
            const float mid = (u0 + u1) * 0.5f;
            const bool low = std::any_of(drops.begin(), drops.end(), [&](auto d) { return mid > d.first && mid < d.second; });
            MeshBuilder m = chunks_->opaque(p(mid, 0));
            const float y = low ? kRoadY + 0.01f : kWalkY;
            m.quad(at(p(u0, li), y), at(p(u1, li), y), at(p(u1, lo), y), at(p(u0, lo), y), low ? Palette::kKerb : Palette::kPavement, kUp);
            if (!low)
                m.quad(at(p(u0, li), kRoadY), at(p(u1, li), kRoadY), at(p(u1, li), kWalkY), at(p(u0, li), kWalkY), Palette::kKerb, toRoad);
            // The back face goes 0.3 m below ground level, so no gap shows under the pavement's
            // outer edge.
            m.quad(at(p(u0, lo), -0.3f), at(p(u1, lo), -0.3f), at(p(u1, lo), y), at(p(u0, lo), y), Palette::kKerb, -toRoad);
            dresser_->snowQuad(at(p(u0, li), y), at(p(u1, li), y), at(p(u1, lo), y), at(p(u0, lo), y));
            // The generator is consulted only for raised runs; changing this condition or the
            // number of runs shifts the draws that follow, and with them later scenery.
            if (!low && rng_->chance(0.3f)) dresser_->leaves(p(mid, side * 6.0f), 3.0f, kWalkY + 0.01f, 4, *rng_);
            if (low) {
                // Step faces where the raised pavement meets the dropped stretch.
                m.quad(at(p(u0, li), y), at(p(u0, lo), y), at(p(u0, lo), kWalkY), at(p(u0, li), kWalkY), Palette::kKerb, at(d, 0.0f));
                m.quad(at(p(u1, li), y), at(p(u1, lo), y), at(p(u1, lo), kWalkY), at(p(u1, li), kWalkY), Palette::kKerb, at(-d, 0.0f));
                kerbCollider(kerbFrom, u0);
                kerbFrom = u1;
            }
        }
        kerbCollider(kerbFrom, s1);
    }
    // Dashed centre line, and a stop line where each lane meets a junction.
    for (float s = s0 + 2.0f; s + 3.0f < s1 - 1.0f; s += 6.0f) {
        MeshBuilder m = chunks_->opaque(p(s, 0));
        m.quad(at(p(s, -0.08f), kMarkY), at(p(s + 3.0f, -0.08f), kMarkY), at(p(s + 3.0f, 0.08f), kMarkY),
               at(p(s, 0.08f), kMarkY), Palette::kMarking, kUp);
    }
    {
        // Traffic leaving node a stops at lane1 on the right half, oncoming traffic at lane0 on
        // the left half. Each line is 0.5 m deep and stays clear of the centre line and the kerb.
        MeshBuilder m0 = chunks_->opaque(p(lane1, 0));
        m0.quad(at(p(lane1 - 0.5f, 0.1f), kMarkY), at(p(lane1, 0.1f), kMarkY), at(p(lane1, inner - 0.2f), kMarkY),
                at(p(lane1 - 0.5f, inner - 0.2f), kMarkY), Palette::kMarking, kUp);
        MeshBuilder m1 = chunks_->opaque(p(lane0, 0));
        m1.quad(at(p(lane0, -0.1f), kMarkY), at(p(lane0 + 0.5f, -0.1f), kMarkY), at(p(lane0 + 0.5f, -inner + 0.2f), kMarkY),
                at(p(lane0, -inner + 0.2f), kMarkY), Palette::kMarking, kUp);
    }
    // Lamps on both sides, staggered, kept clear of the shelters.
    for (float side : {-1.0f, 1.0f}) {
        // Starting 14 m apart on a 30 m pitch puts the lamps of one side near the middle of the
        // other side's gaps.
        for (float s = s0 + (side > 0 ? 8.0f : 22.0f); s < s1 - 4.0f; s += 30.0f) {
            const glm::vec2 base = p(s, side * (outer - 0.5f));
            const bool nearStop = std::any_of(city_->busStops.begin(), city_->busStops.end(), [&](const BusStop& b) {
                return glm::length(glm::vec2(b.shelterPosition.x, b.shelterPosition.z) - base) < 9.0f;
            });
            const bool nearStation = std::any_of(city_->fuelStations.begin(), city_->fuelStations.end(), [&](const FuelStation& f) {
                return glm::length(glm::vec2(f.forecourt.position.x, f.forecourt.position.z) - base) < 19.0f;
            });
            if (!nearStop && !nearStation) lamp(base, -r * side);
        }
    }
}

void StreetBuilder::junction(int n) {
    const RoadGraph& g = city_->roads;
    const glm::vec2 c = g.node(n).position;
    const auto outline = g.junctionOutline(n, RoadGraph::kHalfWidth);
    std::vector<glm::vec3> fan{at(c, kRoadY)};
    for (glm::vec2 q : outline) fan.push_back(at(q, kRoadY));
    // Repeating the first rim point closes the last triangle. fan[0] is the centre, so that point
    // is fan[1], and the outline must not be empty.
    fan.push_back(fan[1]);
    chunks_->opaque(c).fan(fan, Palette::kAsphalt);
    const float inner = RoadGraph::kHalfWidth, outer = RoadGraph::kHalfWidth + RoadGraph::kPavementWidth;
    for (std::size_t k = 0; k < g.node(n).edges.size(); ++k) {
        // Both curves are requested with the same step count because the loops below pair their
        // points by index.
        const auto in = g.cornerCurve(n, k, inner, 6), out = g.cornerCurve(n, k, outer, 6);
        std::vector<glm::vec3> l, r;
        for (std::size_t i = 0; i < in.size(); ++i) {
            l.push_back(at(in[i], kWalkY));
            r.push_back(at(out[i], kWalkY));
        }
        MeshBuilder m = chunks_->opaque(in[in.size() / 2]);
        m.strip(l, r, Palette::kPavement);
        for (std::size_t i = 0; i + 1 < in.size(); ++i) {
            const glm::vec2 toRoad = c - (in[i] + in[i + 1]) * 0.5f;
            m.quad(at(in[i], kRoadY), at(in[i + 1], kRoadY), at(in[i + 1], kWalkY), at(in[i], kWalkY), Palette::kKerb,
                   at(toRoad, 0.0f));
            m.quad(at(out[i], -0.3f), at(out[i + 1], -0.3f), at(out[i + 1], kWalkY), at(out[i], kWalkY), Palette::kKerb,
                   at(-toRoad, 0.0f));
        }
        dresser_->snowStrip(l, r);
        // A name sign on the corner, at the back of the pavement: a plate along each of the
        // two streets that meet there, read from the roads that come to the junction.
        const int e0 = g.node(n).edges[k], e1 = g.node(n).edges[(k + 1) % g.node(n).edges.size()];
        const int s0 = g.edge(e0).street, s1 = g.edge(e1).street;
        // A street that carries on round the corner under the same index gets no sign, as both
        // plates would name the same street.
        if (g.node(n).edges.size() >= 2 && s0 != s1) {
            const auto back = g.cornerCurve(n, k, outer - 0.8f, 6);
            cornerSign(back[back.size() / 2], g.direction(e0, n), s0, g.direction(e1, n), s1);
        }
    }
}

void StreetBuilder::lamp(glm::vec2 base, glm::vec2 towardRoad) {
    MeshBuilder m = chunks_->props(base);
    const float yaw = headingYaw(towardRoad);
    const glm::vec3 foot = at(base, kWalkY);
    m.box(foot + glm::vec3(0, 3.1f, 0), {0.09f, 3.1f, 0.09f}, yaw, Palette::kLampPost);
    const glm::vec2 headAt = base + towardRoad * 1.3f;
    m.box(at(base + towardRoad * 0.65f, kWalkY + 6.15f), {0.05f, 0.05f, 0.65f}, yaw, Palette::kLampPost);
    m.box(at(headAt, kWalkY + 6.0f), {0.22f, 0.1f, 0.34f}, yaw, Palette::kLampHead, 255);
    city_->colliders.push_back({foot + glm::vec3(0, 3.1f, 0), {0.12f, 3.1f, 0.12f}, yaw, ColliderKind::Prop});
    // The light falls on the pavement under the lamp, kerb to back.
    const glm::vec2 side = rightOf(towardRoad);
    const glm::vec2 nearKerb = base + towardRoad * 3.4f, nearBack = base - towardRoad * 0.4f;
    dresser_->lampPool(at(nearBack - side * 3.0f, kWalkY), at(nearBack + side * 3.0f, kWalkY),
                       at(nearKerb + side * 3.0f, kWalkY), at(nearKerb - side * 3.0f, kWalkY));
}

void StreetBuilder::cornerSign(glm::vec2 base, glm::vec2 along0, int street0, glm::vec2 along1, int street1) {
    MeshBuilder m = chunks_->props(base);
    const glm::vec3 foot = at(base, kWalkY);
    m.box(foot + glm::vec3(0, 1.5f, 0), {0.045f, 1.5f, 0.045f}, 0, Palette::kLampPost);
    city_->colliders.push_back({foot + glm::vec3(0, 1.5f, 0), {0.08f, 1.5f, 0.08f}, 0, ColliderKind::Prop});
    const std::pair<glm::vec2, int> plates[2] = {{along0, street0}, {along1, street1}};
    // Plates hang at 2.95 and 2.45 m; their rims reach 0.23 m up and down, which leaves 4 cm
    // between them.
    float y = 2.95f;
    for (const auto& [along, street] : plates) {
        // A blue plate in a white rim, reaching out from the post along its street.
        const float yaw = headingYaw(along);
        const glm::vec3 centre = foot + glm::vec3(along.x * 0.8f, y, along.y * 0.8f);
        m.box(centre, {0.03f, 0.2f, 0.85f}, yaw, Palette::kSign, 60);
        // The rim is thinner than the plate but 3 cm larger each way, so it shows only as a
        // border, with the blue faces standing 5 mm proud of it.
        m.box(centre, {0.025f, 0.23f, 0.88f}, yaw, {236, 238, 240}, 40);
        city_->streetSigns.push_back({centre, along, street});
        y -= 0.5f;
    }
}

void StreetBuilder::stop(const BusStop& b) {
    const RoadGraph& g = city_->roads;
    // d follows the lane's travel, so +r leads away from the road and -r back towards the kerb.
    // Box half-sizes below read across, up, along.
    const glm::vec2 d = g.laneHeading(b.lane.edge, b.lane.forward), r = rightOf(d);
    const float yaw = headingYaw(d);
    const glm::vec2 base(b.shelterPosition.x, b.shelterPosition.z);
    const float y = kWalkY;
    MeshBuilder m = chunks_->opaque(base);
    // Shelter: roof, two side frames, a bench; the back wall is glass.
    m.box(at(base + r * 0.1f, y + 2.45f), {0.85f, 0.07f, 2.1f}, yaw, {90, 100, 110});
    for (float s : {-1.9f, 1.9f}) m.box(at(base + d * s + r * 0.6f, y + 1.2f), {0.06f, 1.2f, 0.06f}, yaw, {90, 100, 110});
    m.box(at(base + r * 0.35f, y + 0.45f), {0.25f, 0.04f, 1.5f}, yaw, {140, 110, 80});
    MeshBuilder glass = chunks_->glass(base);
    glass.box(at(base + r * 0.65f, y + 1.3f), {0.03f, 1.0f, 1.85f}, yaw, {170, 200, 215});
    // Sign by the kerb, ahead of the shelter where the driver looks.
    const glm::vec2 pole(b.signPosition.x, b.signPosition.z);
    m.box(at(pole, y + 1.4f), {0.05f, 1.4f, 0.05f}, yaw, Palette::kLampPost);
    m.box(at(pole, y + 2.95f), {0.04f, 0.35f, 0.35f}, yaw, Palette::kSign, 60);
    m.box(at(pole, y + 2.5f), {0.045f, 0.08f, 0.36f}, yaw, Palette::kStopMarking, 60);
    city_->colliders.push_back({at(base + r * 0.2f, y + 1.25f), {0.9f, 1.25f, 2.0f}, yaw, ColliderKind::Prop});
    // Box painted on the lane where the bus should stand.
    const glm::vec2 c = g.lanePoint(b.lane);
    const float hl = 7.5f, hw = 1.6f;
    MeshBuilder mark = chunks_->opaque(c);
    // `across` is half the stroke's width and must be at right angles to the stroke. 0.1 m gives
    // 20 cm strokes round a box of 15 by 3.2 m.
    auto line = [&](glm::vec2 p0, glm::vec2 p1, glm::vec2 across) {
        mark.quad(at(p0 - across, kMarkY), at(p1 - across, kMarkY), at(p1 + across, kMarkY), at(p0 + across, kMarkY),
                  Palette::kStopMarking, kUp);
    };
    line(c - d * hl - r * hw, c + d * hl - r * hw, r * 0.1f);
    line(c - d * hl + r * hw, c + d * hl + r * hw, r * 0.1f);
    line(c - d * hl - r * hw, c - d * hl + r * hw, d * 0.1f);
    line(c + d * hl - r * hw, c + d * hl + r * hw, d * 0.1f);
    // The snow matches the roof's top face: 2.45 + 0.07 = 2.52 m up, and 0.1 ± 0.85 m across gives
    // -0.75 and 0.95.
    dresser_->snowQuad(at(base - d * 2.1f - r * 0.75f, y + 2.52f), at(base + d * 2.1f - r * 0.75f, y + 2.52f),
                       at(base + d * 2.1f + r * 0.95f, y + 2.52f), at(base - d * 2.1f + r * 0.95f, y + 2.52f));
}

}  // namespace cb::city
