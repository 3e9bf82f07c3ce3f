/*
 * Tests the road graph, lane graph and route planner on a small regular grid instead of the
 * generated city, so expected paths can be worked out by hand. Each test gets a freshly built and
 * finalized RoadGraph, makes a LaneGraph from it, and hands both to a RoutePlanner where routes
 * are needed. Road lanes and the connectors that join them across junctions share one list of
 * lanes, and the tests tell them apart by edge and junction.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/city/LaneGraph.h"
#include "content/city/RoadGraph.h"
#include "content/city/RoutePlanner.h"

using namespace cb::city;

namespace {
// A 3 x 3 grid of junctions 150 m apart: small enough to reason about by hand.
struct GridFixture : ::testing::Test {
    RoadGraph roads;
    // Indexed as node[i][j], with i counting along x and j along z, so node[2][0] stands at (300,
    // 0).
    int node[3][3]{};
    // Nine junctions joined by 6 + 6 = 12 roads, which enclose 12 - 9 + 1 = 4 blocks, the number
    // FacesAreTheFourBlocks expects. Nodes come first because the edges refer to their ids.
    void SetUp() override {
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) node[i][j] = roads.addNode({150.0f * static_cast<float>(i), 150.0f * static_cast<float>(j)});
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 2; ++i) roads.addEdge(node[i][j], node[i + 1][j], 0);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j) roads.addEdge(node[i][j], node[i][j + 1], 1);
        // Comes after the last edge, and before the tests ask for faces or build lanes from the
        // graph.
        roads.finalize();
    }
    // Finds the road in whichever direction it was added, so callers need not know which end is a.
    // Gives -1 if the two nodes are not neighbours.
    int edgeBetween(int a, int b) const {
        for (std::size_t e = 0; e < roads.edges().size(); ++e) {
            const RoadEdge& r = roads.edge(static_cast<int>(e));
            if ((r.a == a && r.b == b) || (r.a == b && r.b == a)) return static_cast<int>(e);
        }
        return -1;
    }
    // A place s metres along the lane driven from `from` to `to`. The direction flag is true when
    // `from` is the edge's a end. The nodes must be neighbours, since the edge found is used
    // directly as an index.
    LanePosition along(int from, int to, float s) const {
        const int e = edgeBetween(from, to);
        return {e, roads.edge(e).a == from, s};
    }
};

// Largest change of heading between two successive steps, in degrees. A route of fewer than three
// points gives 0.
float maxHeadingStep(const Route& r) {
    float worst = 0.0f;
    for (std::size_t i = 2; i < r.points.size(); ++i) {
        const glm::vec3 a = r.points[i - 1].position - r.points[i - 2].position, b = r.points[i].position - r.points[i - 1].position;
        if (glm::length(a) < 0.2f || glm::length(b) < 0.2f) continue;
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
        // the clamp prevents that.
        worst = std::max(worst, std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
    }
    return glm::degrees(worst);
}
}  // namespace

TEST_F(GridFixture, FacesAreTheFourBlocks) {
    ASSERT_EQ(roads.faces().size(), 4u);
    for (const auto& f : roads.faces()) EXPECT_EQ(f.size(), 4u);
}

TEST_F(GridFixture, AStarMatchesTheDistanceTableAndNeverTurnsBack) {
    LaneGraph lanes(roads);
    RoutePlanner planner(roads, lanes);
    const float len = roads.laneLength(0);
    // A place just behind the start on the same lane can only be reached round a block.
    const LanePosition start = along(node[0][0], node[1][0], 60.0f);
    const LanePosition behind = along(node[0][0], node[1][0], 20.0f);
    const Route loop = planner.plan(start, behind);
    ASSERT_FALSE(loop.empty());
    EXPECT_NEAR(loop.length, planner.distance(start, behind), 0.5f);
    // The way round is the rest of the first lane, three more lanes and 20 m of the first again:
    // (len - 60) + 3 * len + 20 = 4 * len - 40, plus four junction crossings, which must make up
    // more than those 40 m.
    EXPECT_GT(loop.length, 4 * len);  // round the whole block, not a U-turn
    EXPECT_LT(maxHeadingStep(loop), 30.0f);
    for (std::size_t i = 1; i < loop.lanes.size(); ++i) {
        const Lane& l = lanes.lane(loop.lanes[i]);
        // A negative edge marks a connector across a junction. Its two road lanes must lie on
        // different roads, or the route would have turned back on itself.
        if (l.edge < 0) {
            EXPECT_NE(lanes.lane(l.fromLane).edge, lanes.lane(l.toLane).edge);
        }
    }

    const struct {
        LanePosition from, to;
    } cases[] = {
        {along(node[0][0], node[1][0], 10.0f), along(node[1][0], node[2][0], 50.0f)},  // straight on
        {along(node[0][0], node[1][0], 10.0f), along(node[1][1], node[1][2], 30.0f)},
        {along(node[2][2], node[1][2], 40.0f), along(node[0][0], node[0][1], 80.0f)},
        {along(node[1][1], node[1][0], 5.0f), along(node[1][0], node[1][1], 5.0f)},  // the other way of the same road
    };
    for (const auto& c : cases) {
        const Route r = planner.plan(c.from, c.to);
        ASSERT_FALSE(r.empty());
        // The planned route's own length is held against the planner's separate distance query, so
        // the two must agree on the shortest way.
        EXPECT_NEAR(r.length, planner.distance(c.from, c.to), 0.5f);
        const glm::vec2 first(r.points.front().position.x, r.points.front().position.z);
        const glm::vec2 last(r.points.back().position.x, r.points.back().position.z);
        EXPECT_LT(glm::length(first - roads.lanePoint(c.from)), 0.01f);
        EXPECT_LT(glm::length(last - roads.lanePoint(c.to)), 0.01f);
        // The extra centimetre allows for rounding; a bigger gap would mean a jump where two lanes
        // are joined.
        for (std::size_t i = 1; i < r.points.size(); ++i)
            EXPECT_LE(glm::length(r.points[i].position - r.points[i - 1].position), RoutePlanner::kSpacing + 0.01f);
    }
}

TEST_F(GridFixture, SpeedDropsBeforeATurnAndAtTheEnd) {
    LaneGraph lanes(roads);
    RoutePlanner planner(roads, lanes);
    // East along the bottom road, then a turn up the middle road.
    const Route r = planner.plan(along(node[0][0], node[1][0], 5.0f), along(node[1][0], node[1][1], 100.0f));
    ASSERT_GT(r.points.size(), 20u);
    float cruiseSeen = 0.0f, turnMin = 1e9f;
    std::size_t turnStart = 0;
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        const glm::vec3 p = r.points[i].position;
        // Only points short of the junction count, so the speed reached here is that of the
        // straight approach.
        if (p.x < 150.0f - RoadGraph::kSetback) cruiseSeen = std::max(cruiseSeen, r.points[i].targetSpeed);
        // Zero doubles as "not found yet", so this keeps the first point past the junction's near
        // edge.
        if (turnStart == 0 && p.x > 150.0f - RoadGraph::kSetback) turnStart = i;
        if (std::abs(p.x - 150.0f) < RoadGraph::kSetback && std::abs(p.z) < RoadGraph::kSetback) turnMin = std::min(turnMin, r.points[i].targetSpeed);
    }
    // Also makes the index turnStart - 5 below valid, as it cannot wrap under zero.
    ASSERT_GT(turnStart, 6u);
    EXPECT_NEAR(cruiseSeen, RoutePlanner::kCruise, 0.01f);
    EXPECT_LT(turnMin, 7.5f);
    EXPECT_LT(r.points[turnStart - 5].targetSpeed, RoutePlanner::kCruise - 1.0f);  // braking has begun ~10 m before
    EXPECT_EQ(r.points.back().targetSpeed, 0.0f);
}

TEST_F(GridFixture, JunctionConflictsFollowThePaths) {
    LaneGraph lanes(roads);
    const int centre = node[1][1];
    // Looks up the connector through the centre junction between two neighbouring nodes. The
    // junction is compared first, so fromLane and toLane are read only for lanes belonging to it.
    // The id is the lane's place in the contiguous list, obtained by pointer difference; -1 means
    // there is none.
    auto connector = [&](int fromNode, int toNode) {
        for (const Lane& l : lanes.lanes())
            if (l.junction == centre && lanes.lane(l.fromLane).edge == edgeBetween(fromNode, centre) &&
                lanes.lane(l.toLane).edge == edgeBetween(centre, toNode))
                return static_cast<int>(&l - lanes.lanes().data());
        return -1;
    };
    auto conflict = [&](int a, int b) {
        const auto& c = lanes.lane(a).conflicts;
        return std::find(c.begin(), c.end(), b) != c.end();
    };
    // Approaches: from the south (node [1][0]) and from the north (node [1][2]).
    const int southStraight = connector(node[1][0], node[1][2]);
    const int northStraight = connector(node[1][2], node[1][0]);
    const int southToWest = connector(node[1][0], node[0][1]), southToEast = connector(node[1][0], node[2][1]);
    const int northToEast = connector(node[1][2], node[2][1]), northToWest = connector(node[1][2], node[0][1]);
    // The ids are used as indices from here on, so a missing connector has to end the test.
    for (int id : {southStraight, northStraight, southToWest, southToEast, northToEast, northToWest}) ASSERT_GE(id, 0);
    EXPECT_EQ(lanes.lane(southStraight).turn, LaneTurn::Straight);
    // Opposing straights keep to their own lanes; a turn across the other stream conflicts with it.
    EXPECT_FALSE(conflict(southStraight, northStraight));
    // Which of the two is the left turn is read from the lanes and not assumed from the axes. The
    // remaining one must then be the right turn.
    const int southLeft = lanes.lane(southToWest).turn == LaneTurn::Left ? southToWest : southToEast;
    const int southRight = southLeft == southToWest ? southToEast : southToWest;
    EXPECT_EQ(lanes.lane(southRight).turn, LaneTurn::Right);
    EXPECT_TRUE(conflict(southLeft, northStraight));
    // Asked both ways round: each lane keeps its own list, and the two must agree.
    EXPECT_TRUE(conflict(northStraight, southLeft));
    EXPECT_FALSE(conflict(southRight, northStraight));
    // Two turns into the same road merge.
    const int northIntoSame = lanes.lane(northToEast).toLane == lanes.lane(southRight).toLane ? northToEast : northToWest;
    // Their paths come from opposite sides but end in the same lane, so sharing toLane is enough
    // to make them conflict.
    EXPECT_TRUE(conflict(southRight, northIntoSame));
    // Every road lane ends in at least one way on and none back down its own road.
    for (int i = 0; i < lanes.roadLaneCount(); ++i) {
        EXPECT_FALSE(lanes.lane(i).successors.empty());
        // A road lane's successors are connectors, so the next road is found one step further,
        // through toLane.
        for (int c : lanes.lane(i).successors) EXPECT_NE(lanes.lane(lanes.lane(c).toLane).edge, lanes.lane(i).edge);
    }
}
