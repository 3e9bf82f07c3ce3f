/*
 * Checks the forty generated levels against the shared city they are set in. A level is followed
 * as a trip from its start through pickup, dropoff and finish, with one route, one set of arrows
 * and one objective text for each of the three legs. Positions go to the road graph, walk grid and
 * colliders, and stops are tested through their trigger volumes. Several tests index levels() by
 * mode * 10 + position, an order the first test establishes. SCOPED_TRACE adds the level or mode
 * to failures raised deep in the loops.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/city/CityGenerator.h"
#include "content/city/LevelGenerator.h"
#include "content/city/MeshBuilder.h"

using namespace cb::city;

namespace {
glm::vec2 xz(glm::vec3 p) { return {p.x, p.z}; }

// Tells whether a point on a route runs into something solid. Walls, railings and bridge sides
// count as well as buildings; ground, kerbs and other kinds are passed over.
bool insideBuilding(const CityLayout& c, glm::vec3 p) {
    for (const BoxCollider& b : c.colliders) {
        if (b.kind != ColliderKind::Building && b.kind != ColliderKind::Wall && b.kind != ColliderKind::Railing &&
            b.kind != ColliderKind::BridgeSide)
            continue;
        const glm::vec3 l = rotateYaw(p - b.centre, -b.yawDegrees);
        // A box whose underside is 1 m or more above the point does not block it: with p.y = 0, a
        // box centred at 8 with half height 2 starts at 6 and is ignored. The box's top is not
        // looked at.
        if (std::abs(l.x) < b.halfExtents.x && std::abs(l.z) < b.halfExtents.z && p.y + 1.0f > b.centre.y - b.halfExtents.y)
            return true;
    }
    return false;
}
}  // namespace

TEST(LevelGenerator, FortyLevelsTenPerModeInOrder) {
    const auto& all = levels();
    ASSERT_EQ(all.size(), 40u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const LevelDef& l = all[i];
        // Number, mode and position all follow from the index: entry 23 is number 23, mode 2,
        // position 3, and its title is "Level 4", since titles restart in each mode.
        EXPECT_EQ(l.number, static_cast<int>(i));
        EXPECT_EQ(l.mode, static_cast<int>(i) / 10);
        EXPECT_EQ(l.position, static_cast<int>(i) % 10);
        EXPECT_EQ(l.title, "Level " + std::to_string(l.position + 1));
        EXPECT_EQ(l.pickup.trigger.tag, "First Trigger");
        EXPECT_EQ(l.dropoff.trigger.tag, "Second Trigger");
        EXPECT_EQ(l.finish.trigger.tag, "Third Trigger");
        // Objectives name the street of the stop they send the player to.
        const CityLayout& c = layout();
        // Each text belongs to the moment before a leg, so it names the stop at the end of that
        // leg: the start text names the pickup, the pickup text the dropoff, and the dropoff text
        // the finish.
        EXPECT_NE(l.startObjective.find(c.streetName(l.pickup.street)), std::string::npos) << l.startObjective;
        EXPECT_NE(l.pickupObjective.find(c.streetName(l.dropoff.street)), std::string::npos) << l.pickupObjective;
        EXPECT_NE(l.dropoffObjective.find(c.streetName(l.finish.street)), std::string::npos) << l.dropoffObjective;
    }
}

TEST(LevelGenerator, LegsAreConnectedDrivableRoutesEndingInTheirTriggers) {
    const CityLayout& c = layout();
    for (const LevelDef& l : levels()) {
        SCOPED_TRACE("level " + std::to_string(l.number));
        const TripStop* ends[3] = {&l.pickup, &l.dropoff, &l.finish};
        // Where the coming leg must begin. It moves to each stop's bus pose at the end of the
        // loop, so a gap between two legs shows up as a failure of the next one.
        glm::vec3 from = l.start.position;
        for (int leg = 0; leg < 3; ++leg) {
            const Route& r = l.legs[static_cast<std::size_t>(leg)];
            ASSERT_GE(r.points.size(), 10u);
            EXPECT_LT(glm::length(r.points.front().position - from), 0.5f);
            const TriggerVolume& t = ends[leg]->trigger;
            // Route points lie at road height, so they are raised by 1 m to test a point inside
            // the trigger's volume and not one on its lower face.
            EXPECT_TRUE(t.contains(r.points.back().position + glm::vec3(0, 1, 0)));
            // Adding 10 on the left avoids the unsigned wrap that size() - 10 could give. The last
            // ten points, and those within 20 m of the end, may already be inside the trigger;
            // earlier ones may not, or the leg would finish too soon.
            for (std::size_t i = 0; i + 10 < r.points.size(); ++i) {  // the trigger comes only at the end
                if (glm::length(r.points[i].position - r.points.back().position) > 20.0f) {
                    ASSERT_FALSE(t.contains(r.points[i].position + glm::vec3(0, 1, 0)));
                }
            }
            for (std::size_t i = 0; i < r.points.size(); ++i) {
                const glm::vec3 p = r.points[i].position;
                ASSERT_TRUE(c.roads.onRoad(xz(p))) << p.x << ", " << p.z;
                ASSERT_FALSE(insideBuilding(c, p));
                if (i == 0) continue;
                ASSERT_LT(glm::length(p - r.points[i - 1].position), 2.6f);
                if (i >= 2) {  // no sharp kinks, let alone turning back
                    const glm::vec3 a = r.points[i - 1].position - r.points[i - 2].position, b = p - r.points[i - 1].position;
                    // Very short steps have no dependable direction, and a step of zero length
                    // cannot be normalized, so they are left out.
                    if (glm::length(a) > 0.3f && glm::length(b) > 0.3f) {
                        // cos 30° is about 0.866; a larger dot product means the heading changed
                        // by less than 30° between two steps.
                        ASSERT_GT(glm::dot(glm::normalize(a), glm::normalize(b)), std::cos(glm::radians(30.0f)));
                    }
                }
            }
            // The next leg sets off from where the bus is parked at the stop, which must itself
            // lie in the trigger.
            from = ends[leg]->busPose.position;
            EXPECT_TRUE(t.contains(from + glm::vec3(0, 1, 0)));
        }
        EXPECT_TRUE(c.roads.onRoad(xz(l.start.position)));
        // Starting inside the pickup trigger would complete the first leg before the bus had
        // moved.
        EXPECT_FALSE(l.pickup.trigger.contains(l.start.position + glm::vec3(0, 1, 0)));
        // Three different places.
        EXPECT_GT(glm::length(l.pickup.trigger.centre - l.dropoff.trigger.centre), 50.0f);
        EXPECT_GT(glm::length(l.dropoff.trigger.centre - l.finish.trigger.centre), 50.0f);
        EXPECT_GT(glm::length(l.pickup.trigger.centre - l.finish.trigger.centre), 50.0f);
        // The waiting passenger stands on the pavement by the stop.
        EXPECT_FALSE(c.roads.onRoad(xz(l.waitingPassenger)));
        EXPECT_LT(glm::length(l.waitingPassenger - l.pickup.busPose.position), 8.0f);
        ASSERT_EQ(l.dropoffWalkers.size(), 3u);
        for (const Pose& w : l.dropoffWalkers) EXPECT_TRUE(c.walkGrid.walkable(xz(w.position)));
    }
}

// Told to drive back to the depot, a player drives into its yard: the finish takes in the
// lane before the depot, the pavement and the yard up to the doors, and nothing beyond.
TEST(LevelGenerator, ADepotsFinishTakesInItsYardUpToTheDoors) {
    const CityLayout& c = layout();
    for (const LevelDef& l : levels()) {
        SCOPED_TRACE("level " + std::to_string(l.number));
        const TriggerVolume& t = l.finish.trigger;
        // `lateral`: metres right of the road's centre line, as the depot is laid out.
        auto at = [&](float along, float lateral) {
            // Copied so that each probe starts from the finish's own lane position. `along` then
            // shifts it in metres along the lane, negative values lying before the stop.
            LanePosition p = l.finish.lane;
            p.s += along;
            const glm::vec2 q = c.roads.lanePoint(p, lateral);
            return glm::vec3(q.x, 1.0f, q.y);
        };
        // Together the probes bracket the trigger's reach: it must hold the near lane but not the
        // point 2 m across the centre line, end between 16.5 and 18 m to the side, and end between
        // 15 and 25 m along.
        EXPECT_TRUE(t.contains(at(0, RoadGraph::kLaneOffset))) << "the lane before the depot";
        EXPECT_TRUE(t.contains(at(-15, 6))) << "the pavement";
        EXPECT_TRUE(t.contains(at(-15, 10.5f))) << "the yard in front of the resting buses";
        EXPECT_TRUE(t.contains(at(15, 16.5f))) << "at the doors";
        EXPECT_FALSE(t.contains(at(0, 18))) << "inside the shed";
        EXPECT_FALSE(t.contains(at(0, -2))) << "the other lane";
        EXPECT_FALSE(t.contains(at(25, RoadGraph::kLaneOffset))) << "past the depot";
    }
}

TEST(LevelGenerator, DifficultyRisesThroughEachModeWithinTheTimeBudget) {
    const CityLayout& c = layout();
    const auto& all = levels();
    for (int mode = 0; mode < kModeCount; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        // Ten levels per mode, so mode 2 begins at index 20.
        const LevelDef* first = &all[static_cast<std::size_t>(mode * 10)];
        EXPECT_GE(first->totalLength(), 400.0f);
        EXPECT_LE(first->totalLength(), 600.0f);
        // The last level of a mode is about twice the first: long, yet still within the timer.
        EXPECT_GE(all[static_cast<std::size_t>(mode * 10 + 9)].totalLength(), 900.0f);
        for (int pos = 0; pos < 10; ++pos) {
            const LevelDef& l = all[static_cast<std::size_t>(mode * 10 + pos)];
            // Driven at a city pace of about 8 m/s, with the cut-scenes, within the shortest timer.
            EXPECT_LT(l.totalLength(), 1100.0f);
            EXPECT_LT(l.totalLength() / 12.0f + 20.0f, 150.0f);
            for (const Route& r : l.legs) EXPECT_GT(r.length, 80.0f);
            // The first level of a mode has no predecessor to beat, which lets length and traffic
            // fall back when a new mode begins. Within the mode both must rise strictly; equal
            // values fail.
            if (pos > 0) {
                const LevelDef& prev = all[static_cast<std::size_t>(mode * 10 + pos - 1)];
                EXPECT_GT(l.totalLength(), prev.totalLength());
                EXPECT_GT(l.trafficCars, prev.trafficCars);
            }
            if (pos >= 5) {
                // Must stop the test here, because a negative value cast to size_t below would
                // index far outside the list.
                ASSERT_GE(l.fuelStation, 0);
                const FuelStation& f = c.fuelStations[static_cast<std::size_t>(l.fuelStation)];
                // Starts above any real distance, and the closest of the three legs counts: the
                // station needs to be passed on one of them only.
                float nearest = 1e9f;
                for (const Route& r : l.legs) nearest = std::min(nearest, LevelGenerator::distanceToRoute(r, xz(f.trigger.centre)));
                EXPECT_LT(nearest, 12.5f);  // passed on its own side of the road
            }
            // Positions 7 to 9 must meet both demands, a fuel station and open water. The flag
            // alone is not enough; the distance from a route to the middle of an open edge is
            // measured too.
            if (pos >= 7) {
                EXPECT_TRUE(l.waterNearRoute);
                float nearest = 1e9f;
                for (const OpenEdge& e : c.openEdges)
                    for (const Route& r : l.legs) nearest = std::min(nearest, LevelGenerator::distanceToRoute(r, (e.a + e.b) * 0.5f));
                EXPECT_LE(nearest, 15.0f);  // lane, pavement and quay between
            }
            // Density is derived from the car count: 30 cars on 12 km of lanes make 2.5 per
            // kilometre. Changing one without the other breaks this.
            EXPECT_NEAR(l.trafficPerKm, static_cast<float>(l.trafficCars) / c.laneKilometres(), 1e-3f);
        }
    }
}

TEST(LevelGenerator, ArrowsMarkEachLegOnTheRoad) {
    const CityLayout& c = layout();
    for (const LevelDef& l : levels()) {
        for (int leg = 0; leg < 3; ++leg) {
            const auto& arrows = l.arrows[static_cast<std::size_t>(leg)];
            const float length = l.legs[static_cast<std::size_t>(leg)].length;
            // One arrow for about each 9 m of leg, give or take two: a 270 m leg should carry 28
            // to 32.
            EXPECT_NEAR(static_cast<float>(arrows.size()), length / 9.0f, 2.0f);
            // Three triangles make one arrow, so the mesh and the list of poses must be built from
            // the same arrows.
            EXPECT_EQ(l.arrowMeshes[static_cast<std::size_t>(leg)].triangleCount(), arrows.size() * 3);
            for (std::size_t i = 0; i < arrows.size(); ++i) {
                ASSERT_TRUE(c.roads.onRoad(xz(arrows[i].position)));
                if (i == 0) continue;
                // Each arrow points toward the next one.
                const glm::vec2 heading = rotateYaw(glm::vec2(0, 1), arrows[i - 1].yawDegrees);
                // A yaw of 0 faces +z. A dot product of 0.6 allows about 53° between an arrow and
                // the straight line to the next, which leaves room for arrows in a bend.
                EXPECT_GT(glm::dot(heading, glm::normalize(xz(arrows[i].position - arrows[i - 1].position))), 0.6f);
            }
        }
    }
}
