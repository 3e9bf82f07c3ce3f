/*
 * Fills a road network with buildings, parks, fuel stations, terminals, landmarks and trees. Fixed
 * sites are built first and reserve their ground in the shared list placed_; each road face then
 * becomes a park, or rows of buildings around a courtyard, some with a landmark inside. Candidate
 * buildings and trees are tested against the streets, the channel and placed_ before they are
 * built. Meshes go to chunks_, snow, trees and lit windows to dresser_, and collision boxes to
 * city_. Random choices come from the one stream rng_, so adding, removing or reordering a draw
 * changes what is built after it.
 */
#include "content/city/BlockBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/city/CityMetrics.h"
#include "content/city/Palette.h"

namespace cb::city {

namespace {
const glm::vec3 kUp(0, 1, 0);
// Height of the block ground. Surfaces laid over it sit slightly higher (lawn 0.035, paths and
// yards 0.04, pond 0.05 and 0.07) so that they do not share a plane with it.
constexpr float kLotY = 0.02f;
constexpr float kStreetClear = RoadGraph::kHalfWidth + RoadGraph::kPavementWidth + 0.6f;
// The plan's second coordinate becomes world z; height is passed separately.
glm::vec3 at(glm::vec2 p, float y) { return {p.x, y, p.y}; }
// Yaw in degrees that points a footprint's local x along d. The sign of d.y is flipped, so (1, 0)
// gives 0 and (0, 1) gives -90.
float yawAlong(glm::vec2 d) { return glm::degrees(std::atan2(-d.y, d.x)); }

// Ten entries, matching range(0, 10) in building(); change the two together. The same goes for the
// five roofs and the five awnings with their range(0, 5).
const Rgb kFacades[] = {{226, 214, 190}, {196, 124, 94}, {152, 170, 142}, {124, 142, 166}, {212, 192, 152},
                        {168, 96, 76},   {202, 200, 194}, {206, 168, 96}, {180, 160, 140}, {146, 120, 110}};
const Rgb kRoofs[] = {{92, 90, 96}, {124, 76, 62}, {150, 84, 64}, {84, 96, 104}, {110, 100, 90}};
const Rgb kAwnings[] = {{176, 64, 56}, {52, 112, 96}, {214, 160, 56}, {60, 92, 150}, {150, 70, 110}};

// Returns one point per input corner, in the same order: the place where the two shifted sides
// next to that corner meet. Consecutive corners must differ, since a zero-length side cannot be
// normalised.
std::vector<glm::vec2> insetPolygon(const std::vector<glm::vec2>& poly, float off) {
    // Each side moved inwards (sides are counter-clockwise, interior on their right-hand normal).
    std::vector<glm::vec2> out;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero when i
        // is 0.
        const glm::vec2 p0 = poly[(i + n - 1) % n], p1 = poly[i], p2 = poly[(i + 1) % n];
        const glm::vec2 d0 = glm::normalize(p1 - p0), d1 = glm::normalize(p2 - p1);
        const glm::vec2 a = p1 + rightOf(d0) * off, b = p1 + rightOf(d1) * off;
        const float cross = d0.x * d1.y - d0.y * d1.x;
        // cross is the sine of the turn between the sides. Below about 10 degrees the shifted
        // lines are nearly parallel and their intersection could lie far away, so the midpoint of
        // the two shifted corners is used instead.
        if (std::abs(cross) < 0.17f) {
            out.push_back((a + b) * 0.5f);
            continue;
        }
        const glm::vec2 w = b - a;
        // Solves a + d0 * t = b + d1 * s for t by crossing both sides with d1. For d0 = (1, 0) and
        // d1 = (0, 1), cross is 1 and t is simply w.x.
        const float t = (w.x * d1.y - w.y * d1.x) / cross;
        out.push_back(a + d0 * t);
    }
    return out;
}
}  // namespace

// The order matters to callers: c[0] to c[1] is the local -y side, which faces the street for
// buildings placed by block(), and windows() derives its outward normals from the winding.
std::vector<glm::vec2> BlockBuilder::Footprint::corners() const {
    std::vector<glm::vec2> c;
    for (glm::vec2 s : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        c.push_back(centre + rotateYaw(s * half, yaw));
    return c;
}

// A cheap circle test comes first: with half (3, 4) a point more than 5 away is rejected without
// rotating it. Otherwise the point is turned into the local frame and compared with the half
// sizes, edges included.
bool BlockBuilder::Footprint::contains(glm::vec2 p) const {
    if (glm::length(p - centre) > glm::length(half)) return false;
    const glm::vec2 l = rotateYaw(p - centre, -yaw);
    return std::abs(l.x) <= half.x && std::abs(l.y) <= half.y;
}

// Separating axis test: two rectangles are apart exactly when their projections are disjoint on
// one of their four side directions. The comparison is strict, so rectangles that merely touch
// count as overlapping.
bool BlockBuilder::Footprint::overlaps(const Footprint& o) const {
    if (glm::length(centre - o.centre) > glm::length(half) + glm::length(o.half)) return false;
    const auto ca = corners(), cb = o.corners();
    for (const Footprint* f : {this, &o}) {
        for (glm::vec2 axis : {rotateYaw(glm::vec2(1, 0), f->yaw), rotateYaw(glm::vec2(0, 1), f->yaw)}) {
            float a0 = 1e30f, a1 = -1e30f, b0 = 1e30f, b1 = -1e30f;
            for (glm::vec2 p : ca) a0 = std::min(a0, glm::dot(p, axis)), a1 = std::max(a1, glm::dot(p, axis));
            for (glm::vec2 p : cb) b0 = std::min(b0, glm::dot(p, axis)), b1 = std::max(b1, glm::dot(p, axis));
            if (a1 < b0 || b1 < a0) return false;
        }
    }
    return true;
}

// Makes a rectangle from distances relative to a lane position: along0 to along1 along the lane,
// lat0 to lat1 sideways. Local x follows the lane and local y goes across it, so -16, 16, 8.5, 28
// gives half sizes (16, 9.75) centred 18.25 to the side.
BlockBuilder::Footprint BlockBuilder::alongLane(const LanePosition& lane, float along0, float along1, float lat0,
                                                float lat1) const {
    const glm::vec2 d = city_->roads.laneHeading(lane.edge, lane.forward);
    LanePosition mid = lane;
    mid.s += (along0 + along1) * 0.5f;
    return {city_->roads.lanePoint(mid, (lat0 + lat1) * 0.5f), {(along1 - along0) * 0.5f, (lat1 - lat0) * 0.5f}, yawAlong(d)};
}

// Draws a box and adds a collider with the same centre, size and yaw, so what is seen and what is
// hit agree. bottom is the underside and height the full height: 0 and 3.4 give a centre at 1.7.
// It does not reserve ground; callers add to placed_ themselves.
void BlockBuilder::solid(const Footprint& fp, float bottom, float height, Rgb colour, ColliderKind kind) {
    const glm::vec3 c = at(fp.centre, bottom + height * 0.5f);
    const glm::vec3 half(fp.half.x, height * 0.5f, fp.half.y);
    chunks_->opaque(fp.centre).box(c, half, fp.yaw, colour);
    city_->colliders.push_back({c, half, fp.yaw, kind});
}

// Tests nine points of the footprint (corners, side midpoints, centre) against the block outline,
// streets and channel, then the whole rectangle against placed_. An empty outline skips the
// outline test. On the widest building, 28 units, probes along the front are 14 apart.
bool BlockBuilder::clear(const Footprint& fp, const std::vector<glm::vec2>& inside) const {
    const auto c = fp.corners();
    std::vector<glm::vec2> probes = c;
    for (std::size_t i = 0; i < 4; ++i) probes.push_back((c[i] + c[(i + 1) % 4]) * 0.5f);
    probes.push_back(fp.centre);
    for (glm::vec2 p : probes) {
        if (!inside.empty() && !insidePolygon(inside, p)) return false;
        if (city_->roads.centrelineDistance(p) < kStreetClear || city_->roads.onStreet(p)) return false;
        // The channel runs along the x axis, so distance from its middle is just |y|; one extra
        // unit is kept free.
        if (std::abs(p.y) < CityMetrics::kChannelHalf + 1.0f) return false;
    }
    return std::none_of(placed_.begin(), placed_.end(), [&](const Footprint& o) { return o.overlaps(fp); });
}

// The tree counterpart of clear(): it tests a single point, with a wider street margin and its own
// limits at the map edge and waterfront.
bool BlockBuilder::treeSpot(glm::vec2 p) const {
    if (std::abs(p.x) > CityMetrics::kExtent - 8.0f || std::abs(p.y) > CityMetrics::kExtent - 8.0f) return false;
    if (std::abs(p.y) < CityMetrics::kWaterfrontZ + 6.0f && std::abs(p.y) > CityMetrics::kChannelHalf - 1.0f) return false;
    if (city_->roads.centrelineDistance(p) < kStreetClear + 1.0f) return false;
    return std::none_of(placed_.begin(), placed_.end(), [&](const Footprint& o) {
        // Works on a copy, so the reserved footprint itself stays as it was. A planted tree
        // reserves half size 1, grown here to 2.5, so another tree must be more than 2.5 away on
        // at least one axis.
        Footprint grown = o;
        grown.half += glm::vec2(1.5f);
        return grown.contains(p);
    });
}

// Fixed sites come first because they do not check for free ground; blocks and trees then fit
// around them. The order also fixes the random sequence: each station's kiosk uses four draws in
// windows(), one per side.
void BlockBuilder::build() {
    for (const FuelStation& f : city_->fuelStations) fuelStation(f);
    for (const Terminal& t : city_->terminals) terminal(t);
    for (const auto& face : city_->roads.faces()) block(face);
    greenbelt();
}

void BlockBuilder::fuelStation(const FuelStation& f) {
    const Footprint lot = alongLane(f.lane, -16, 16, 8.5f, 28.0f);
    // One entry covers the whole site, so the pillars, pumps, kiosk and pylon need none of their
    // own.
    placed_.push_back(lot);
    const auto c = lot.corners();
    chunks_->opaque(lot.centre).quad(at(c[0], 0.04f), at(c[1], 0.04f), at(c[2], 0.04f), at(c[3], 0.04f), {120, 122, 126}, kUp);
    dresser_->snowQuad(at(c[0], 0.04f), at(c[1], 0.04f), at(c[2], 0.04f), at(c[3], 0.04f), 0.01f);
    // Canopy over the pumps, held by pillars beside the islands, clear of the drive-in lane.
    const Footprint canopy = alongLane(f.lane, -11, 11, 11.0f, 25.0f);
    // The slab spans 4.9 to 5.5: it rests on the 4.9 high pillars and its snow lies at 5.52. It is
    // drawn without a collider.
    chunks_->opaque(canopy.centre).box(at(canopy.centre, 5.2f), {canopy.half.x, 0.3f, canopy.half.y}, canopy.yaw, {232, 232, 228}, 40);
    // Trim around the lower edge, 0.05 wider than the slab on each side so that it shows past it.
    chunks_->opaque(canopy.centre).box(at(canopy.centre, 4.85f), {canopy.half.x + 0.05f, 0.06f, canopy.half.y + 0.05f}, canopy.yaw, {190, 60, 50});
    for (float along : {-8.0f, 8.0f})
        for (float lateral : {17.4f, 23.0f}) solid(alongLane(f.lane, along - 0.2f, along + 0.2f, lateral - 0.2f, lateral + 0.2f), 0, 4.9f, {200, 200, 196}, ColliderKind::Prop);
    for (float along : {-4.0f, 4.0f}) {
        solid(alongLane(f.lane, along - 2.2f, along + 2.2f, 17.8f, 19.2f), 0, 0.18f, {170, 168, 160}, ColliderKind::Prop);
        // The pump starts at 0.18, the top of its island, and reaches 1.68.
        solid(alongLane(f.lane, along - 0.3f, along + 0.3f, 18.2f, 18.8f), 0.18f, 1.5f, {196, 64, 54}, ColliderKind::Prop);
    }
    const Footprint kiosk = alongLane(f.lane, -7, 7, 25.5f, 28.0f);
    solid(kiosk, 0, 3.4f, {226, 222, 210});
    windows(kiosk, 0, 3.4f, 1, false, true);
    const Footprint pylon = alongLane(f.lane, 13.0f, 13.6f, 9.0f, 10.0f);
    solid(pylon, 0, 4.5f, {60, 66, 72}, ColliderKind::Prop);
    chunks_->opaque(pylon.centre).box(at(pylon.centre, 5.3f), {pylon.half.x + 0.1f, 0.8f, pylon.half.y + 0.6f}, pylon.yaw, {196, 64, 54}, 120);
    dresser_->snowQuad(at(canopy.corners()[0], 5.52f), at(canopy.corners()[1], 5.52f), at(canopy.corners()[2], 5.52f),
                       at(canopy.corners()[3], 5.52f));
}

// Reserves a yard 48 long beside the lane, then sets the shed towards the back (17 to 33 sideways)
// so that the front strip stays open for the buses.
void BlockBuilder::terminal(const Terminal& t) {
    const Footprint lot = alongLane(t.lane, -24, 24, 8.5f, 34.0f);
    placed_.push_back(lot);
    const auto c = lot.corners();
    chunks_->opaque(lot.centre).quad(at(c[0], 0.04f), at(c[1], 0.04f), at(c[2], 0.04f), at(c[3], 0.04f), {132, 132, 136}, kUp);
    const Footprint shed = alongLane(t.lane, -20, 20, 17.0f, 33.0f);
    solid(shed, 0, 7.0f, {188, 176, 150});
    chunks_->opaque(shed.centre).gableRoof(at(shed.centre, 7.0f), shed.half + glm::vec2(0.4f), 2.6f, shed.yaw, {96, 104, 112}, {170, 160, 138});
    dresser_->snowGable(at(shed.centre, 7.0f), shed.half + glm::vec2(0.4f), 2.6f, shed.yaw);
    // Garage doors along the front, and a lit name board over them.
    for (float along = -15.0f; along <= 15.01f; along += 10.0f) {
        // Four doors at -15, -5, 5 and 15. Each is 7 wide and 5.2 high, leaving 3 units of wall
        // between neighbours.
        const Footprint door = alongLane(t.lane, along - 3.5f, along + 3.5f, Terminal::kDoorsAt, Terminal::kDoorsAt + 0.1f);
        chunks_->opaque(door.centre).box(at(door.centre, 2.6f), {door.half.x, 2.6f, door.half.y}, door.yaw, {90, 96, 104});
    }
    const Footprint board = alongLane(t.lane, -9, 9, 16.6f, 16.9f);
    // Spans heights 5.4 to 6.6, which clears the door tops at 5.2 and stays below the eaves at 7.
    // It hangs just in front of the shed wall at 17.
    chunks_->opaque(board.centre).box(at(board.centre, 6.0f), {board.half.x, 0.6f, board.half.y}, board.yaw, {44, 92, 160}, 150);
    // Two buses resting in the yard.
    for (float along : {-12.0f, 2.0f}) {
        // The buses cover -12 to 0 and 2 to 14, so there is a gap of 2 between them.
        const Footprint bus = alongLane(t.lane, along, along + 12.0f, 12.4f, 15.0f);
        solid(bus, 0.3f, 2.9f, {208, 170, 60}, ColliderKind::Prop);
        // The window band is 0.02 larger than the body on each side; at equal size its faces would
        // coincide with the body's.
        chunks_->opaque(bus.centre).box(at(bus.centre, 2.2f), {bus.half.x + 0.02f, 0.5f, bus.half.y + 0.02f}, bus.yaw, Palette::kWindow);
    }
}

// Builds one face of the road graph, given as node indices in order around it. Ground is laid
// first, then a landmark if this block owns one; a park ends the work there, and other blocks get
// rows of buildings along each side.
void BlockBuilder::block(const std::vector<int>& face) {
    std::vector<glm::vec2> poly;
    glm::vec2 centre(0.0f);
    for (int n : face) {
        poly.push_back(city_->roads.node(n).position);
        centre += poly.back();
    }
    // This is the average of the corner nodes, not the centroid of the area. The face must not be
    // empty.
    centre /= static_cast<float>(poly.size());
    if (std::abs(centre.y) < CityMetrics::kWaterfrontZ) return;  // the river between the bridges

    const float off = RoadGraph::kHalfWidth + RoadGraph::kPavementWidth;
    // base starts at the outer edge of the pavement and carries the ground; inside is 0.4 tighter
    // and bounds buildings and park contents.
    const auto base = insetPolygon(poly, off);
    const auto inside = insetPolygon(poly, off + 0.4f);
    float area = 0.0f;
    for (std::size_t i = 0; i < base.size(); ++i) {
        const glm::vec2 p = base[i], q = base[(i + 1) % base.size()];
        // Shoelace formula; the sign follows the winding, and the size tests below rely on it
        // being positive. A block 110 by 110 gives 12100, just over the park limit of 12000.
        area += 0.5f * (p.x * q.y - q.x * p.y);
    }

    // Distances along y are shortened, so the outer zone is an oval: a centre at (0, 400) counts
    // as 320 and stays within the 330 limit, while (340, 0) is beyond it.
    const float dist = glm::length(centre * glm::vec2(1.0f, 0.8f));
    // Landmarks go to the blocks nearest to fixed spots; big merged blocks become parks.
    static const glm::vec2 kLandmarkSpots[] = {{0, 150}, {60, -190}, {-180, 185}, {200, -280}};
    int landmarkHere = -1;
    // For each spot, finds the nearest face and checks whether it is this one. The search is
    // repeated for each block, so the answer does not depend on the order in which blocks are
    // built. If one block is nearest to two spots, the later spot wins.
    for (int i = 0; i < 4; ++i) {
        float best = 1e30f;
        glm::vec2 bestCentre(0.0f);
        for (const auto& f : city_->roads.faces()) {
            glm::vec2 c(0.0f);
            for (int n : f) c += city_->roads.node(n).position;
            c /= static_cast<float>(f.size());
            // Matches the early return above; otherwise a river face could win a spot and the
            // landmark would not be built.
            if (std::abs(c.y) < CityMetrics::kWaterfrontZ) continue;
            const float dd = glm::length(c - kLandmarkSpots[i]);
            if (dd < best) best = dd, bestCentre = c;
        }
        if (glm::length(bestCentre - centre) < 0.5f) landmarkHere = i;
    }
    const bool bigBlock = area > 12000.0f;
    // The draw happens only for small blocks without a landmark, because && and || stop early.
    // Moving it into its own variable would shift the random sequence.
    const bool parkBlock = landmarkHere < 0 && (bigBlock || rng_->chance(0.06f));

    std::vector<glm::vec3> ground;
    ground.push_back(at(centre, kLotY));
    for (glm::vec2 p : base) ground.push_back(at(p, kLotY));
    // A fan is the centre followed by the rim, and the first rim point is repeated to close it:
    // four corners make six points.
    ground.push_back(ground[1]);
    chunks_->opaque(centre).fan(ground, parkBlock ? Palette::kGrass : Palette::kPlaza);
    dresser_->snowFan(ground, 0.01f);

    if (landmarkHere >= 0) {
        // Centred in the block, turned to its longest side.
        glm::vec2 dir(1, 0);
        float longest = 0;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const glm::vec2 e = poly[(i + 1) % poly.size()] - poly[i];
            if (glm::length(e) > longest) longest = glm::length(e), dir = glm::normalize(e);
        }
        // No return follows: the landmark has reserved its ground in placed_, so the rows below
        // still fill the sides wherever clear() finds room.
        landmark(landmarkHere, centre, yawAlong(dir));
    }
    if (parkBlock) {
        park(inside, centre);
        return;
    }

    const bool downtown = std::abs(centre.x) < 140.0f && std::abs(centre.y) < 260.0f;
    const bool nearRiver = std::abs(centre.y) < 150.0f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const float len = glm::length(b - a);
        const glm::vec2 d = (b - a) / len, n = rightOf(d);
        // Rows start and end 12 units from the corner nodes, leaving the crossings and the start
        // of the adjoining sides free.
        float t = 12.0f;
        while (t < len - 12.0f) {
            Kind kind = Kind::Apartment;
            const float roll = rng_->uniform(0, 1);
            // The thresholds are cumulative: downtown gives 55% offices, 25% shops and 20%
            // apartments. A roll of 0.6 is a shop downtown, but an apartment near the river and a
            // house on the outskirts.
            if (downtown) kind = roll < 0.55f ? Kind::Office : roll < 0.8f ? Kind::Shop : Kind::Apartment;
            else if (nearRiver) kind = roll < 0.45f ? Kind::Shop : Kind::Apartment;
            else kind = dist > 330.0f ? (roll < 0.7f ? Kind::House : Kind::Apartment) : (roll < 0.35f ? Kind::House : roll < 0.55f ? Kind::Shop : Kind::Apartment);
            float w = 0, depth = 0;
            switch (kind) {
                case Kind::House: w = rng_->uniform(10, 14), depth = rng_->uniform(9, 12); break;
                case Kind::Apartment: w = rng_->uniform(14, 24), depth = rng_->uniform(12, 17); break;
                case Kind::Shop: w = rng_->uniform(10, 16), depth = rng_->uniform(12, 16); break;
                case Kind::Office: w = rng_->uniform(18, 28), depth = rng_->uniform(16, 22); break;
            }
            // Clips the plot to what is left of the side: with len 100 and t 70 at most 18 remain.
            // All drawn widths are at least 10, so falling under 8 means the side is used up.
            w = std::min(w, len - 12.0f - t);
            if (w < 8.0f) break;
            // Setback from the centreline. The 0.8 exceeds the 0.6 margin in kStreetClear, so a
            // plot is not refused because of its own street. Houses get 2.5 more for a front
            // garden.
            const float front = off + 0.8f + (kind == Kind::House ? 2.5f : 0.0f);
            // Local x runs along the street and local y away from it, which is why building() can
            // treat local -y as the shop front.
            Footprint fp{a + d * (t + w * 0.5f) + n * (front + depth * 0.5f), {w * 0.5f, depth * 0.5f}, yawAlong(d)};
            if (clear(fp, inside)) {
                building(fp, kind);
                placed_.push_back(fp);
                t += w + (kind == Kind::House ? rng_->uniform(2.0f, 5.0f) : rng_->uniform(0.0f, 2.5f));
            } else {
                // Steps past the obstacle and tries again with a newly drawn kind and size. The
                // failed attempt has already used its draws.
                t += 3.0f;
            }
        }
    }
    // A lawn in the courtyard behind the rows, with a few trees.
    if (landmarkHere >= 0) return;
    // 24 is just deeper than the deepest row: an office reaches 0.8 + 22 = 22.8 behind the
    // pavement.
    const auto yard = insetPolygon(poly, off + 24.0f);
    float yardArea = 0.0f;
    for (std::size_t i = 0; i < yard.size(); ++i) {
        const glm::vec2 p = yard[i], q = yard[(i + 1) % yard.size()];
        yardArea += 0.5f * (p.x * q.y - q.x * p.y);
    }
    if (yardArea < 150.0f) return;
    std::vector<glm::vec3> lawn{at(centre, 0.035f)};
    for (glm::vec2 p : yard) lawn.push_back(at(p, 0.035f));
    lawn.push_back(lawn[1]);
    chunks_->opaque(centre).fan(lawn, Palette::kGrass);
    dresser_->snowFan(lawn, 0.01f);
    for (int k = 0; k < 12; ++k) {
        // Twelve attempts, not twelve trees: a point outside the yard or too close to something is
        // dropped without a retry.
        const glm::vec2 p = centre + randomOffset(30);
        if (insidePolygon(yard, p) && treeSpot(p)) {
            const bool conifer = rng_->chance(0.3f);  // drawn first: see randomOffset
            dresser_->tree(at(p, 0.035f), rng_->uniform(0.8f, 1.2f), conifer, *rng_);
            placed_.push_back({p, {1.0f, 1.0f}, 0.0f});
        }
    }
}

// A point up to `r` away from the origin on each axis. The draws are sequenced, y first:
// as a constructor's two arguments their order was left to the compiler, and clang and GCC
// built different cities from one seed. GCC's order is the city the levels are made for.
glm::vec2 BlockBuilder::randomOffset(float r) {
    const float y = rng_->uniform(-r, r);
    const float x = rng_->uniform(-r, r);
    return {x, y};
}

// The border limits the paths, pond and trees. The paths follow the world axes whatever the
// block's shape, and the bench and tree positions below assume this.
void BlockBuilder::park(const std::vector<glm::vec2>& inside, glm::vec2 centre) {
    // Two crossing gravel paths, a pond, benches and plenty of trees.
    for (int axis = 0; axis < 2; ++axis) {
        const glm::vec2 d = axis == 0 ? glm::vec2(1, 0) : glm::vec2(0, 1), n = rightOf(d);
        glm::vec2 p0 = centre, p1 = centre;
        while (insidePolygon(inside, p0 - d)) p0 -= d;
        while (insidePolygon(inside, p1 + d)) p1 += d;
        // Each end was moved out from the centre one unit at a time while still inside, so a path
        // stops within a unit of the border. It is 3 wide.
        chunks_->opaque(centre).quad(at(p0 - n * 1.5f, 0.04f), at(p1 - n * 1.5f, 0.04f), at(p1 + n * 1.5f, 0.04f),
                                     at(p0 + n * 1.5f, 0.04f), Palette::kGravel, kUp);
    }
    const glm::vec2 pond = centre + glm::vec2(18.0f, 16.0f);
    // One point stands for the pond's far corner: if (9, 9) beyond its centre is outside the
    // block, the park has no pond.
    if (insidePolygon(inside, pond + glm::vec2(9, 9))) {
        std::vector<glm::vec3> rim{at(pond, 0.05f)}, water{at(pond, 0.07f)};
        // Nine points for eight sides: the last, at 360 degrees, repeats the first and closes both
        // fans. Radius 8 against 7 leaves a stone ring 1 wide around the water.
        for (int i = 0; i <= 8; ++i) {
            const float a = glm::radians(45.0f * static_cast<float>(i));
            rim.push_back(at(pond + glm::vec2(std::cos(a), std::sin(a)) * 8.0f, 0.05f));
            water.push_back(at(pond + glm::vec2(std::cos(a), std::sin(a)) * 7.0f, 0.07f));
        }
        chunks_->opaque(pond).fan(rim, Palette::kQuayStone);
        chunks_->water(pond).fan(water, Palette::kWater);
        placed_.push_back({pond, {8.5f, 8.5f}, 0.0f});
    }
    for (int k = 0; k < 4; ++k) {
        // Benches stand at (-4, -12), (4, -12), (-4, 12) and (4, 12) from the centre, on both
        // sides of the path along y.
        const glm::vec2 p = centre + glm::vec2(k % 2 == 0 ? -4.0f : 4.0f, k < 2 ? -12.0f : 12.0f);
        chunks_->opaque(p).box(at(p, 0.45f), {0.3f, 0.05f, 1.0f}, 0.0f, {140, 110, 80});
    }
    for (int k = 0; k < 60; ++k) {
        const glm::vec2 p = centre + randomOffset(70);
        // Keeps trunks at least 3 from a path's middle line, which is 1.5 from its edge.
        if (std::abs(p.x - centre.x) < 3.0f || std::abs(p.y - centre.y) < 3.0f) continue;
        if (!insidePolygon(inside, p) || !treeSpot(p)) continue;
        const bool conifer = rng_->chance(0.35f);
        dresser_->tree(at(p, kLotY), rng_->uniform(0.8f, 1.4f), conifer, *rng_);
        // The collider is only a post 0.5 wide and 2 high, so one can pass under the crown.
        city_->colliders.push_back({at(p, 1.0f), {0.25f, 1.0f, 0.25f}, 0.0f, ColliderKind::Prop});
        placed_.push_back({p, {1.0f, 1.0f}, 0.0f});
    }
}

// Makes 220 attempts in a band 356 to 388 from the centre and keeps those treeSpot() accepts. Runs
// last, so it avoids whatever was placed before.
void BlockBuilder::greenbelt() {
    // Trees outside the ring road, thinning out toward the wall.
    for (int k = 0; k < 220; ++k) {
        const float along = rng_->uniform(-380, 380), out = rng_->uniform(356, 388);
        const int side = rng_->range(0, 4);
        // The same pair of numbers serves all four sides: along runs parallel to the chosen side
        // and out is the distance from the middle.
        const glm::vec2 p = side == 0 ? glm::vec2(along, -out) : side == 1 ? glm::vec2(along, out)
                          : side == 2 ? glm::vec2(-out, along) : glm::vec2(out, along);
        if (!treeSpot(p)) continue;
        const bool conifer = rng_->chance(0.5f);
        dresser_->tree(at(p, 0.0f), rng_->uniform(0.9f, 1.5f), conifer, *rng_);
        placed_.push_back({p, {1.0f, 1.0f}, 0.0f});
    }
}

// Draws the colours first, then for each kind a solid body, its windows, a roof and the snow on
// it. The caller must have checked the footprint and must reserve it.
void BlockBuilder::building(const Footprint& fp, Kind kind) {
    const Rgb facade = kFacades[rng_->range(0, 10)];
    const Rgb roof = kRoofs[rng_->range(0, 5)];
    MeshBuilder m = chunks_->opaque(fp.centre);
    const auto c = fp.corners();
    auto flatTop = [&](float y) {
        dresser_->snowQuad(at(c[0], y), at(c[1], y), at(c[2], y), at(c[3], y), 0.04f);
    };
    switch (kind) {
        case Kind::House: {
            const int floors = rng_->range(1, 3);
            // Two floors give 3.1 * 2 + 0.4 = 6.6. The same height goes to the body, the windows
            // and the base of the roof, so they meet.
            const float h = 3.1f * static_cast<float>(floors) + 0.4f;
            solid(fp, 0, h, facade);
            windows(fp, 0, h, floors, false, false);
            // Kept in a variable because roof and snow need the same slope; a second draw would
            // separate them.
            const float rise = rng_->uniform(2.4f, 3.6f);
            m.gableRoof(at(fp.centre, h), fp.half + glm::vec2(0.5f), rise, fp.yaw, roof, facade);
            dresser_->snowGable(at(fp.centre, h), fp.half + glm::vec2(0.5f), rise, fp.yaw);
            break;
        }
        case Kind::Apartment: {
            const int floors = rng_->range(4, 8);
            const float h = 3.0f * static_cast<float>(floors) + 0.6f;
            solid(fp, 0, h, facade);
            windows(fp, 0, h, floors, false, false);
            if (rng_->chance(0.4f)) {
                m.gableRoof(at(fp.centre, h), fp.half + glm::vec2(0.3f), 3.2f, fp.yaw, roof, facade);
                dresser_->snowGable(at(fp.centre, h), fp.half + glm::vec2(0.3f), 3.2f, fp.yaw);
            } else {
                // The slab is 0.6 thick and rests on the walls, so the snow goes at h + 0.6.
                m.box(at(fp.centre, h + 0.3f), {fp.half.x, 0.3f, fp.half.y}, fp.yaw, roof);
                flatTop(h + 0.6f);
            }
            break;
        }
        case Kind::Shop: {
            const int floors = rng_->range(2, 4);
            const float h = 3.4f * static_cast<float>(floors);
            solid(fp, 0, h, facade);
            windows(fp, 0, h, floors, false, true);
            // Awning and a lit sign band over the shop front, on the street side (local -z).
            const glm::vec2 front = rotateYaw(glm::vec2(0, -1), fp.yaw), along = rotateYaw(glm::vec2(1, 0), fp.yaw);
            const glm::vec2 f0 = fp.centre + front * fp.half.y;
            const Rgb awning = kAwnings[rng_->range(0, 5)];
            // Half the awning's width, ending 0.6 short of each corner of the building.
            const float w = fp.half.x - 0.6f;
            // Slopes from 3.1 at the wall to 2.6 at its outer edge, 1.6 out. The display window
            // made by windows() ends at 2.6, so the awning starts above it, and the sign begins
            // higher still at 3.25.
            m.quad(at(f0 - along * w, 3.1f), at(f0 + along * w, 3.1f), at(f0 + along * w + front * 1.6f, 2.6f),
                   at(f0 - along * w + front * 1.6f, 2.6f), awning, glm::vec3(front.x, 1.0f, front.y));
            m.box(at(f0 + front * 0.06f, 3.6f), {w * 0.7f, 0.35f, 0.05f}, fp.yaw, {240, 232, 214}, 90);
            m.box(at(fp.centre, h + 0.2f), {fp.half.x, 0.2f, fp.half.y}, fp.yaw, roof);
            flatTop(h + 0.4f);
            break;
        }
        case Kind::Office: {
            const int floors = rng_->range(8, 16);
            const float h = 3.4f * static_cast<float>(floors);
            solid(fp, 0, h, facade);
            windows(fp, 0, h, floors, true, false);
            // Roof housing at 45% of the building's width and depth, 3 high.
            const Footprint top{fp.centre, fp.half * 0.45f, fp.yaw};
            m.box(at(fp.centre, h + 1.5f), {top.half.x, 1.5f, top.half.y}, fp.yaw, roof);
            flatTop(h);
            break;
        }
    }
}

// Covers all four walls floor by floor, in one of three styles: a wide display window on the
// ground floor if shopFront is set, a continuous strip per floor if bands is set, otherwise single
// windows. Each pane uses one draw to decide whether it is lit. floors must be at least 1, as the
// height is divided by it.
void BlockBuilder::windows(const Footprint& fp, float bottom, float top, int floors, bool bands, bool shopFront) {
    const auto c = fp.corners();
    MeshBuilder m = chunks_->detail(fp.centre);
    const float floorH = (top - bottom) / static_cast<float>(floors);
    for (std::size_t side = 0; side < 4; ++side) {
        const glm::vec2 a = c[side], b = c[(side + 1) % 4];
        const float len = glm::length(b - a);
        const glm::vec2 d = (b - a) / len;
        const glm::vec2 out2 = -rightOf(d);  // corners run counter-clockwise seen from above
        const glm::vec3 out(out2.x, 0, out2.y);
        // Lifts the panes 0.04 off the wall so that they do not lie in its plane.
        const glm::vec2 o = out2 * 0.04f;
        for (int f = 0; f < floors; ++f) {
            const float y0 = bottom + floorH * static_cast<float>(f);
            if (shopFront && f == 0) {
                // One wide display window per side.
                const glm::vec2 p0 = a + d * 1.0f + o, p1 = b - d * 1.0f + o;
                m.quad(at(p0, y0 + 0.5f), at(p1, y0 + 0.5f), at(p1, y0 + 2.6f), at(p0, y0 + 2.6f), Palette::kWindow, out);
                if (rng_->chance(0.7f)) dresser_->litWindow(at(p0, y0 + 0.5f), at(p1, y0 + 0.5f), at(p1, y0 + 2.6f), at(p0, y0 + 2.6f), out);
                continue;
            }
            if (bands) {
                const glm::vec2 p0 = a + d * 0.6f + o, p1 = b - d * 0.6f + o;
                // With an office floor of 3.4 the strip runs from 0.9 to 2.9 above the floor.
                m.quad(at(p0, y0 + 0.9f), at(p1, y0 + 0.9f), at(p1, y0 + floorH - 0.5f), at(p0, y0 + floorH - 0.5f),
                       {96, 118, 138}, out);
                if (rng_->chance(0.3f))
                    dresser_->litWindow(at(p0, y0 + 0.9f), at(p1, y0 + 0.9f), at(p1, y0 + floorH - 0.5f), at(p0, y0 + floorH - 0.5f), out);
                continue;
            }
            // About one window per 3.6 units, at most 8. A wall of 12 gives 10.5 / 3.6, so 2
            // windows; one shorter than 5.1 gets none.
            const int count = std::min(8, static_cast<int>((len - 1.5f) / 3.6f));
            if (count <= 0) continue;
            const float gap = len / static_cast<float>(count);
            for (int w = 0; w < count; ++w) {
                // Each window is centred in an equal slot: two on a wall of 12 stand at 3 and 9,
                // leaving half a slot at both ends.
                const glm::vec2 mid = a + d * (gap * (static_cast<float>(w) + 0.5f)) + o;
                const glm::vec2 p0 = mid - d * 0.7f, p1 = mid + d * 0.7f;
                // Tops are normally 2.5 above the floor; on floors lower than 2.9 they drop to
                // keep 0.4 of wall above.
                const float wy0 = y0 + 0.9f, wy1 = y0 + std::min(2.5f, floorH - 0.4f);
                m.quad(at(p0, wy0), at(p1, wy0), at(p1, wy1), at(p0, wy1), Palette::kWindow, out);
                if (rng_->chance(0.35f)) dresser_->litWindow(at(p0, wy0), at(p1, wy0), at(p1, wy1), at(p0, wy1), out);
            }
        }
    }
}

// Builds one of four fixed designs around the block centre, then reserves a single rectangle with
// some margin around all its parts. block() relies on that entry to keep its rows off the
// landmark.
void BlockBuilder::landmark(int which, glm::vec2 centre, float yaw) {
    MeshBuilder m = chunks_->opaque(centre);
    const glm::vec2 ax = rotateYaw(glm::vec2(1, 0), yaw);
    switch (which) {
        case 0: {  // town hall with a clock tower
            const Footprint hall{centre, {22, 12}, yaw};
            solid(hall, 0, 12, {222, 206, 176});
            windows(hall, 0, 12, 3, false, false);
            m.gableRoof(at(centre, 12), hall.half + glm::vec2(0.5f), 4.5f, yaw, {124, 76, 62}, {222, 206, 176});
            dresser_->snowGable(at(centre, 12), hall.half + glm::vec2(0.5f), 4.5f, yaw);
            // 26 is the hall's half length 22 plus the tower's 4, so the tower stands flush
            // against the end wall.
            const Footprint tower{centre + ax * 26.0f, {4, 4}, yaw};
            solid(tower, 0, 32, {210, 194, 164});
            for (float s : {-1.0f, 1.0f}) {
                // 4.05 puts the clock faces just outside the tower wall at 4, on two opposite
                // sides.
                const glm::vec2 face = tower.centre + rotateYaw(glm::vec2(0, s * 4.05f), yaw);
                m.box(at(face, 27), {1.6f, 1.6f, 0.05f}, yaw, {246, 240, 220}, 200);
            }
            m.pyramid(at(tower.centre, 32), {4.4f, 4.4f}, 8, yaw, {84, 110, 104});
            // Hall and tower together reach from -22 to 30 along ax, so the rectangle is centred
            // at 4; half length 31 leaves 5 to spare at each end.
            placed_.push_back({centre + ax * 4.0f, {31, 13}, yaw});
            break;
        }
        case 1: {  // the tall office tower
            const Footprint t{centre, {14, 14}, yaw};
            solid(t, 0, 86, {150, 168, 184});
            windows(t, 0, 86, 24, true, false);
            m.box(at(centre, 88), {8, 2, 8}, yaw, {110, 120, 130});
            // The mast spans 90 to 102 and stands on the roof block, which ends at 90.
            m.box(at(centre, 96), {0.3f, 6, 0.3f}, yaw, {200, 60, 50}, 255);
            placed_.push_back({centre, {15, 15}, yaw});
            break;
        }
        case 2: {  // market hall under a dome
            const Footprint h{centre, {18, 18}, yaw};
            solid(h, 0, 10, {204, 180, 140});
            windows(h, 0, 10, 2, false, true);
            m.box(at(centre, 11), {12, 1, 12}, yaw, {170, 150, 120});
            m.pyramid(at(centre, 12), {12, 12}, 10, yaw + 45.0f, {92, 128, 122});
            dresser_->snowQuad(at(h.corners()[0], 10), at(h.corners()[1], 10), at(h.corners()[2], 10), at(h.corners()[3], 10));
            placed_.push_back({centre, {19, 19}, yaw});
            break;
        }
        default: {  // church with a spire
            const Footprint nave{centre, {16, 8}, yaw};
            solid(nave, 0, 11, {196, 188, 170});
            windows(nave, 0, 11, 1, false, false);
            m.gableRoof(at(centre, 11), nave.half + glm::vec2(0.4f), 6, yaw, {92, 90, 96}, {196, 188, 170});
            dresser_->snowGable(at(centre, 11), nave.half + glm::vec2(0.4f), 6, yaw);
            // The tower covers -22.5 to -15.5 along ax and so overlaps the nave, which ends at
            // -16, by half a unit; no gap shows between them.
            const Footprint tower{centre - ax * 19.0f, {3.5f, 3.5f}, yaw};
            solid(tower, 0, 22, {186, 178, 160});
            m.pyramid(at(tower.centre, 22), {3.6f, 3.6f}, 16, yaw, {92, 90, 96});
            // Shifted by 2 towards the tower: the rectangle covers -24 to 20 along ax, around
            // parts that reach from -22.5 to 16.
            placed_.push_back({centre - ax * 2.0f, {22, 9}, yaw});
            break;
        }
    }
}

}  // namespace cb::city
