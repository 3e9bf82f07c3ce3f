/*
 * Checks a generated city as plain data: its roads, colliders, water, stops, meshes and walk grid.
 * Apart from the seed test, which generates cities of its own, the tests read the shared layout()
 * and change nothing in it, so they can run in any order. Geometry is checked by sampling: points
 * are moved into a box's own frame, or box footprints are spread into probe points, and then put
 * to the road graph or a trigger. Counters beside the loops make sure that a city with nothing in
 * it fails instead of passing by having nothing to check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "content/city/CityGenerator.h"
#include "content/city/CityMetrics.h"
#include "content/city/MeshBuilder.h"

using namespace cb;
using namespace cb::city;

namespace {
// A running hash over raw bytes. Each byte is xored in before the multiplication, so the order of
// the bytes matters as well as their values. Floats go in as their bit patterns, which means equal
// hashes stand for bit-identical geometry, not geometry within a tolerance.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    // With n = 0 the hash stays as it is, so an empty mesh leaves no mark and no separator is
    // added between meshes.
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    void f(float v) { bytes(&v, sizeof v); }
    void v3(glm::vec3 v) { f(v.x), f(v.y), f(v.z); }
    void mesh(const MeshData& m) {
        // Reads five bytes in a row starting at r, so the fields from r onward must stay adjacent
        // single bytes in Vertex. The normal is not hashed.
        for (const Vertex& v : m.vertices) v3(v.position), bytes(&v.r, 5);
        bytes(m.indices.data(), m.indices.size() * sizeof(std::uint32_t));
    }
};

// The walk grid, fuel stations and water volumes stay out of the hash, so two cities that differ
// only there compare equal. The order of the loops is part of the result.
std::uint64_t hashOf(const CityLayout& c) {
    Hasher h;
    for (const auto& n : c.roads.nodes()) h.f(n.position.x), h.f(n.position.y);
    for (const auto& b : c.colliders) h.v3(b.centre), h.v3(b.halfExtents), h.f(b.yawDegrees);
    for (const auto& s : c.busStops) h.v3(s.busPose.position);
    for (const auto& ch : c.chunks) {
        h.mesh(ch.opaque), h.mesh(ch.ground), h.mesh(ch.water), h.mesh(ch.glass);
        for (const auto& d : ch.dressing) h.mesh(d);
        for (const auto& d : ch.groundDressing) h.mesh(d);
        h.mesh(ch.detail), h.mesh(ch.props);
        for (const auto& d : ch.detailDressing) h.mesh(d);
    }
    for (const auto& name : c.streetNames) h.bytes(name.data(), name.size());
    return h.h;
}

// Plan view of a point: in the resulting vec2, y holds the world's z. The road graph and walk grid
// are asked in these coordinates.
glm::vec2 xz(glm::vec3 p) { return {p.x, p.z}; }

// Spreads 9 x 9 = 81 points over the box seen from above, edges included. The spacing follows the
// size: a half extent of 10 m gives a probe each 2.5 m. The offset is scaled in the box's own
// frame first and only then turned by its yaw, so rotated boxes are covered correctly.
std::vector<glm::vec2> footprintProbes(const BoxCollider& b) {
    std::vector<glm::vec2> out;
    // The limit lies slightly above 1 so that the last step, at the far edge, is kept.
    for (float u = -1.0f; u <= 1.001f; u += 0.25f)
        for (float v = -1.0f; v <= 1.001f; v += 0.25f)
            out.push_back(xz(b.centre) + rotateYaw(glm::vec2(u * b.halfExtents.x, v * b.halfExtents.z), b.yawDegrees));
    return out;
}
}  // namespace

TEST(CityGenerator, SameSeedSameCityOtherSeedOtherCity) {
    // A second run in the same process must match the shared city bit for bit, so generation may
    // depend on the seed alone and not on state left by an earlier run.
    const auto again = CityGenerator::generate(CityGenerator::kDefaultSeed);
    EXPECT_EQ(hashOf(*again), hashOf(layout()));
    const auto other = CityGenerator::generate(7u);
    EXPECT_NE(hashOf(*other), hashOf(layout()));
}

TEST(CityGenerator, RoadNetworkHasNoDeadEndsAndEveryLaneReachesEveryOther) {
    const CityLayout& c = layout();
    const RoadGraph& g = c.roads;
    int bridges = 0;
    // With two roads at a node, a vehicle can leave by another road than the one it came in on.
    for (const auto& n : g.nodes()) EXPECT_GE(n.edges.size(), 2u);
    for (std::size_t e = 0; e < g.edges().size(); ++e) {
        bridges += g.edge(static_cast<int>(e)).bridge ? 1 : 0;
        EXPECT_GT(g.laneLength(static_cast<int>(e)), 25.0f);
    }
    EXPECT_GE(bridges, 2);
    EXPECT_LE(bridges, 3);
    const glm::vec2 size = c.extentMax - c.extentMin;
    EXPECT_GT(size.x, 650.0f);
    EXPECT_LT(size.x, 900.0f);
    // Strides of 7 and 5 sample the lane pairs instead of trying all of them, which keeps the test
    // quick. Both ends sit 1 m along their lanes, and a finite distance counts as reachable.
    for (int a = 0; a < c.lanes->roadLaneCount(); a += 7)
        for (int b = 0; b < c.lanes->roadLaneCount(); b += 5) {
            const Lane &la = c.lanes->lane(a), &lb = c.lanes->lane(b);
            EXPECT_TRUE(std::isfinite(c.planner->distance({la.edge, la.forward, 1.0f}, {lb.edge, lb.forward, 1.0f})));
        }
}

TEST(CityGenerator, NoBuildingStandsOnARoadOrPavement) {
    const CityLayout& c = layout();
    int buildings = 0;
    for (const BoxCollider& b : c.colliders) {
        if (b.kind != ColliderKind::Building) continue;
        ++buildings;
        // The probes catch a corner or side that reaches over the pavement even when the
        // building's centre is well clear. ASSERT ends the test at the first hit rather than
        // reporting each probe.
        for (glm::vec2 p : footprintProbes(b)) {
            ASSERT_FALSE(c.roads.onStreet(p)) << "building at " << b.centre.x << ", " << b.centre.z;
            // p.y is world z, so this keeps the strip around z = 0, kChannelHalf wide to either
            // side, free of buildings along the whole city.
            ASSERT_GT(std::abs(p.y), CityMetrics::kChannelHalf);
        }
    }
    EXPECT_GT(buildings, 200);
}

TEST(CityGenerator, OpenQuayLeadsIntoWaterBelowTheRoad) {
    const CityLayout& c = layout();
    ASSERT_FALSE(c.openEdges.empty());
    ASSERT_FALSE(c.waterVolumes.empty());
    for (const TriggerVolume& w : c.waterVolumes) {
        EXPECT_EQ(w.tag, "water");
        EXPECT_LT(w.centre.y + w.halfExtents.y, 0.0f);  // under the road surface
    }
    for (const OpenEdge& e : c.openEdges) {
        const glm::vec2 mid = (e.a + e.b) * 0.5f;
        // The channel runs along z = 0, so the way to the water depends on the bank: an edge at z
        // = 12 looks toward -z, and the point 2 m past it lies at z = 10.
        const glm::vec2 towardWater(0.0f, mid.y > 0 ? -1.0f : 1.0f);
        // Nothing stands on the quay edge, and just past it a falling bus reaches water.
        for (const BoxCollider& b : c.colliders) {
            if (b.kind == ColliderKind::Ground) continue;
            // Subtracting the centre and turning by the negative yaw brings the point, half a
            // metre above zero height, into the box's frame, where comparing with the half extents
            // is enough. The extra 0.5 m on local z also catches a box standing just short of the
            // edge.
            const glm::vec3 local = rotateYaw(glm::vec3(mid.x, 0.5f, mid.y) - b.centre, -b.yawDegrees);
            EXPECT_FALSE(std::abs(local.x) <= b.halfExtents.x && std::abs(local.y) <= b.halfExtents.y &&
                         std::abs(local.z) <= b.halfExtents.z + 0.5f);
        }
        const glm::vec2 past = mid + towardWater * 2.0f;
        bool wet = false;
        for (const TriggerVolume& w : c.waterVolumes) wet = wet || w.contains({past.x, c.waterLevel, past.y});
        EXPECT_TRUE(wet);
        // Open stretches lie along a bank road, close enough to matter.
        EXPECT_LT(c.roads.centrelineDistance(mid), 14.0f);
    }
}

TEST(CityGenerator, FuelStationsAndStopsSitBesideTheirLanes) {
    const CityLayout& c = layout();
    ASSERT_GE(c.fuelStations.size(), 2u);
    ASSERT_GE(c.busStops.size(), 40u);
    for (const FuelStation& f : c.fuelStations) {
        EXPECT_EQ(f.trigger.tag, "Fuelpump");
        EXPECT_FALSE(c.roads.onStreet(xz(f.trigger.centre)));
        EXPECT_LT(glm::length(xz(f.trigger.centre) - c.roads.lanePoint(f.lane)), 14.0f);
        for (const BoxCollider& b : c.colliders) {
            // Ground and kerb boxes may overlap the trigger. The other kinds must stay clear of
            // it; their footprints are tested at a height of 1 m, whatever the box's own height.
            if (b.kind == ColliderKind::Ground || b.kind == ColliderKind::Kerb) continue;
            for (glm::vec2 p : footprintProbes(b)) ASSERT_FALSE(f.trigger.contains({p.x, 1.0f, p.y}));
        }
        // The kerb is dropped across the frontage: nothing between the lane and the pumps.
        for (float along : {-6.0f, 0.0f, 6.0f}) {
            // A copy, so the station's own lane position stays unchanged while the probe moves 6 m
            // back and forth along it.
            LanePosition lp = f.lane;
            lp.s += along;
            const glm::vec2 pavement = c.roads.lanePoint(lp, RoadGraph::kHalfWidth + 2.0f);
            for (const BoxCollider& b : c.colliders) {
                if (b.kind != ColliderKind::Kerb) continue;
                const glm::vec3 l = rotateYaw(glm::vec3(pavement.x, 0.05f, pavement.y) - b.centre, -b.yawDegrees);
                EXPECT_FALSE(std::abs(l.x) <= b.halfExtents.x && std::abs(l.y) <= b.halfExtents.y && std::abs(l.z) <= b.halfExtents.z);
            }
        }
    }
    for (const BusStop& s : c.busStops) {
        // Read together, these lines place the kerb position on the pavement: onStreet covers
        // roadway and pavement, onRoad the roadway alone.
        EXPECT_TRUE(c.roads.onRoad(xz(s.busPose.position)));
        EXPECT_FALSE(c.roads.onRoad(xz(s.kerbPosition)));
        EXPECT_TRUE(c.roads.onStreet(xz(s.kerbPosition)));
        EXPECT_TRUE(c.walkGrid.walkable(xz(s.kerbPosition)));
        // The kerb is on the bus's right: drive on the right, doors on the right.
        const glm::vec2 heading = rotateYaw(glm::vec2(0, 1), s.busPose.yawDegrees);
        // The dot product is the sideways part of the offset from bus to kerb, so a kerb point
        // straight ahead or on the left fails.
        EXPECT_GT(glm::dot(xz(s.kerbPosition - s.busPose.position), rightOf(heading)), 2.0f);
    }
}

TEST(CityGenerator, MeshesAreFlatShadedAndWithinBudget) {
    const CityLayout& c = layout();
    for (int mode = 0; mode < kModeCount; ++mode) EXPECT_LT(c.triangleCount(mode), 250000u) << "mode " << mode;
    std::size_t worstView = 0;
    for (const CityChunk& a : c.chunks) {
        // A street-level view sees roughly its own chunk and the ring round it.
        std::size_t view = 0;
        // Chunks whose indices differ by at most 1 on both axes form a block of up to 3 x 3. Night
        // is counted because it is the one mode that may also fill detailDressing.
        for (const CityChunk& b : c.chunks)
            if (std::abs(a.ix - b.ix) <= 1 && std::abs(a.iz - b.iz) <= 1) view += b.triangleCount(Night);
        worstView = std::max(worstView, view);
        for (const MeshData* m : {&a.opaque, &a.ground, &a.water, &a.glass, &a.dressing[0], &a.dressing[2], &a.detail,
                                  &a.detailDressing[Night], &a.props}) {
            // Testing i + 2 against the size keeps an empty or incomplete index list from being
            // read past its end.
            for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
                const Vertex &v0 = m->vertices[m->indices[i]], &v1 = m->vertices[m->indices[i + 1]],
                             &v2 = m->vertices[m->indices[i + 2]];
                // The cross product follows the winding, and its length is twice the triangle's
                // area. The strict comparison below therefore rejects triangles with no area as
                // well as those wound backwards.
                const glm::vec3 n = glm::cross(v1.position - v0.position, v2.position - v0.position);
                ASSERT_GT(glm::dot(n, v0.normal), 0.0f);  // wound to face its normal
                // Flat shading means one normal for the whole face, so the three must be exactly
                // equal, not merely close.
                ASSERT_EQ(v0.normal, v1.normal);
                ASSERT_EQ(v0.normal, v2.normal);
                for (int k = 0; k < 3; ++k) {
                    ASSERT_TRUE(a.bounds.min.x <= m->vertices[m->indices[i + k]].position.x &&
                                m->vertices[m->indices[i + k]].position.x <= a.bounds.max.x);
                }
            }
        }
    }
    EXPECT_LT(worstView, 100000u);
}

// Facade details and street props are drawn only near the camera: anything big put among
// them (a wall, a roof, a road) would leave a hole in the distance.
TEST(CityGenerator, FacadeDetailIsOnlyPanesOnWallsAndPropsAreSmall) {
    const CityLayout& c = layout();
    std::size_t panes = 0, lit = 0, props = 0;
    for (const CityChunk& ch : c.chunks) {
        for (int m = 0; m < kModeCount; ++m) {
            // Lit details belong to Night. Geometry put here for another mode would also escape
            // the view budget, which is measured with Night.
            if (m != Night) {
                EXPECT_TRUE(ch.detailDressing[static_cast<std::size_t>(m)].empty()) << m;
            }
        }
        for (const MeshData* mesh : {&ch.detail, &ch.detailDressing[Night]}) {
            for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                float lo = 1e9f, hi = -1e9f;
                for (int k = 0; k < 3; ++k) {
                    const Vertex& v = mesh->vertices[mesh->indices[i + static_cast<std::size_t>(k)]];
                    // A normal without a vertical part belongs to an upright face, which rules out
                    // roofs and ground.
                    ASSERT_NEAR(v.normal.y, 0.0f, 1e-4f) << "a detail face not on a wall";
                    lo = std::min(lo, v.position.y), hi = std::max(hi, v.position.y);
                }
                ASSERT_LT(hi - lo, 3.0f) << "a detail face taller than a storey";
                ASSERT_GT(lo, 0.2f) << "a detail face down at street level";
            }
            (mesh == &ch.detail ? panes : lit) += mesh->triangleCount();
        }
        // Street props are as small as a lamp.
        for (const Vertex& v : ch.props.vertices) {
            ASSERT_LT(v.position.y, RoadGraph::kKerbHeight + 7.0f) << "a prop taller than a lamp";
        }
        for (std::size_t i = 0; i + 2 < ch.props.indices.size(); i += 3) {
            const glm::vec3 a = ch.props.vertices[ch.props.indices[i]].position;
            // Two sides from the first corner are measured. Both being under 7 m keeps the third
            // under 14 m.
            for (std::size_t k = 1; k < 3; ++k)
                ASSERT_LT(glm::distance(a, ch.props.vertices[ch.props.indices[i + k]].position), 7.0f) << "a prop face too big";
        }
        props += ch.props.triangleCount();
    }
    EXPECT_GT(panes, 0u);
    EXPECT_GT(lit, 0u);
    EXPECT_GT(props, 0u);
}

TEST(CityGenerator, WalkGridKnowsPavementsRoadsWaterAndBuildings) {
    const CityLayout& c = layout();
    const WalkGrid& w = c.walkGrid;
    ASSERT_EQ(w.cells.size(), static_cast<std::size_t>(w.width * w.height));
    EXPECT_EQ(w.at({-200.0f, 5.0f}), WalkCell::Water);
    for (const BoxCollider& b : c.colliders) {
        if (b.kind == ColliderKind::Building) {
            // Looks at the cell under the building's centre only, not at its whole footprint.
            EXPECT_EQ(w.at(xz(b.centre)), WalkCell::Blocked);
        }
    }
    ASSERT_FALSE(c.walkPaths.empty());
    ASSERT_EQ(c.pedestrianAreas.size(), c.walkPaths.size());
    int onPavement = 0, total = 0;
    for (const auto& loop : c.walkPaths)
        for (const glm::vec3& p : loop) {
            ++total;
            onPavement += (c.roads.onStreet(xz(p)) && !c.roads.onRoad(xz(p))) ? 1 : 0;
        }
    // Up to about one point in twenty may lie elsewhere. With 200 points, 200 * 95 / 100 = 190, so
    // at least 191 must be on the pavement; with none, 0 > 0 fails.
    EXPECT_GT(onPavement, total * 95 / 100);
}

TEST(CityGenerator, EachModeDressesTheSameCityItsOwnWay) {
    const CityLayout& c = layout();
    // Sums over all chunks for one mode. The means are taken at the end, so large chunks weigh
    // more than small ones.
    struct Look {
        std::size_t triangles = 0, glowing = 0, vertices = 0;
        double brightness = 0.0, redness = 0.0;
    };
    Look look[kModeCount];
    for (const CityChunk& ch : c.chunks)
        for (int m = 0; m < kModeCount; ++m) {
            for (const MeshData* d : {&ch.dressing[static_cast<std::size_t>(m)], &ch.detailDressing[static_cast<std::size_t>(m)]}) {
                look[m].triangles += d->triangleCount();
                for (const Vertex& v : d->vertices) {
                    ++look[m].vertices;
                    look[m].glowing += v.emissive > 0 ? 1 : 0;
                    look[m].brightness += (v.r + v.g + v.b) / 3.0;
                    // The difference is signed: a colour with r = 180 and g = 120 adds 60, while r
                    // = 60 and g = 120 takes 60 away.
                    look[m].redness += v.r - v.g;
                }
            }
        }
    for (int m = 0; m < kModeCount; ++m) {
        ASSERT_GT(look[m].triangles, 1000u) << m;
        // A mode switch swaps the dressing only: it stays a small part of the city.
        EXPECT_LT(look[m].triangles * 2, c.triangleCount(m)) << m;
    }
    // n is not zero when this is called, since each mode had to show more than 1000 triangles
    // above.
    auto mean = [](double sum, std::size_t n) { return sum / static_cast<double>(n); };
    EXPECT_EQ(look[Day].glowing, 0u);
    EXPECT_GT(look[Night].glowing, look[Night].vertices / 2);  // lit windows and lamp light
    EXPECT_GT(mean(look[Snow].brightness, look[Snow].vertices), mean(look[Day].brightness, look[Day].vertices) + 60.0);
    EXPECT_GT(mean(look[Autumn].redness, look[Autumn].vertices), mean(look[Day].redness, look[Day].vertices) + 40.0);
}
