#include <gtest/gtest.h>

#include <algorithm>

#include "TrafficFixtures.h"
#include "platform/traffic/TrafficPlanner.h"

using namespace cb;

namespace {
// Moves the cars as commanded, the way the traffic system does without physics.
void step(TrafficPlanner& planner, std::vector<CarState>& cars, double& now, float dt = 0.02f) {
    std::vector<Obstacle> obstacles;
    const TrafficParams& P = planner.params();
    for (const CarState& c : cars) {
        const float half = P.carLength * 0.5f - P.carHalfWidth;
        obstacles.push_back({c.position - c.heading * half, c.position + c.heading * half,
                             P.carHalfWidth, c.heading * c.speed, c.id});
    }
    now += dt;
    const auto cmds = planner.plan(cars, obstacles, dt, now);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        if (cars[i].frozen) continue;
        cars[i].speed = cmds[i].speed;
        cars[i].heading = cmds[i].direction;
        planner.track(cars[i], cars[i].position + cmds[i].direction * cmds[i].speed * dt);
    }
}
}  // namespace

TEST(TrafficPlanner, ConflictingCarsTakeTurnsAtTheJunction) {
    const LaneNetwork lanes = fixtures::crossLanes();
    // From the south going north, and from the east going west: the two paths cross.
    const int southIn = 7, northOut = 2, eastIn = 1, westOut = 4;
    const int a = fixtures::connectorBetween(lanes, southIn, northOut);
    const int b = fixtures::connectorBetween(lanes, eastIn, westOut);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    const auto& conflicts = lanes.lane(a).conflicts;
    ASSERT_NE(std::find(conflicts.begin(), conflicts.end(), b), conflicts.end());

    TrafficPlanner planner(lanes, 3);
    std::vector<CarState> cars(2);
    cars[0].id = 0, cars[1].id = 1;
    planner.place(cars[0], southIn, 30);
    planner.place(cars[1], eastIn, 30);
    cars[0].route = {a, northOut};
    cars[1].route = {b, westOut};

    double now = 0;
    bool aEntered = false, bEntered = false;
    for (int i = 0; i < 1500; ++i) {
        step(planner, cars, now);
        const bool inA = cars[0].lane == a, inB = cars[1].lane == b;
        ASSERT_FALSE(inA && inB) << "both cars inside the junction at step " << i;
        aEntered |= inA, bEntered |= inB;
    }
    EXPECT_TRUE(aEntered && bEntered);  // each got its turn
    EXPECT_EQ(cars[0].lane, northOut);
    EXPECT_EQ(cars[1].lane, westOut);
}

TEST(TrafficPlanner, NoCarIsLetIntoAJunctionThePlayerIsCrossing) {
    const LaneNetwork lanes = fixtures::crossLanes();
    const int southIn = 7, northOut = 2;
    const int a = fixtures::connectorBetween(lanes, southIn, northOut);
    ASSERT_GE(a, 0);
    TrafficPlanner planner(lanes, 3);
    std::vector<CarState> cars(1);
    cars[0].id = 0;
    planner.place(cars[0], southIn, 40);
    cars[0].route = {a, northOut};
    // The bus going west across the junction, and where it will be in the next moments.
    planner.setPlayerSweep(Obstacle{{20, 2}, {-20, 2}, 1.7f, {-8, 0}, -1});

    double now = 0;
    for (int i = 0; i < 400; ++i) {  // 8 s: long enough to have reached the junction
        step(planner, cars, now);
        ASSERT_NE(cars[0].lane, a) << "let in at step " << i;
    }
    EXPECT_LT(cars[0].speed, 0.5f);  // waiting at the stop line

    planner.setPlayerSweep(std::nullopt);  // the bus is through
    for (int i = 0; i < 300 && cars[0].lane != a; ++i) step(planner, cars, now);
    EXPECT_EQ(cars[0].lane, a);
}

TEST(TrafficPlanner, FollowerKeepsItsDistanceAndStopsBehindAStoppedLeader) {
    const LaneNetwork lanes = fixtures::loopLanes();
    TrafficPlanner planner(lanes, 5);
    std::vector<CarState> cars(2);
    cars[0].id = 0, cars[1].id = 1;
    planner.place(cars[0], 0, 30);  // leader
    planner.place(cars[1], 0, 5);   // follower, same lane
    const float length = planner.params().carLength;
    auto bumperGap = [&] { return glm::length(cars[0].position - cars[1].position) - length; };

    double now = 0;
    float closest = 1e9f;
    for (int i = 0; i < 500; ++i) {  // both driving for 10 s
        step(planner, cars, now);
        closest = std::min(closest, bumperGap());
    }
    EXPECT_GT(cars[1].speed, 3.0f);
    EXPECT_GT(closest, planner.params().minGap * 0.8f);

    cars[0].frozen = true;  // the leader stops dead
    cars[0].speed = 0;
    for (int i = 0; i < 750; ++i) {
        step(planner, cars, now);
        closest = std::min(closest, bumperGap());
    }
    EXPECT_LT(cars[1].speed, 0.05f);
    EXPECT_GT(closest, 1.0f);      // never ran into it
    EXPECT_LT(bumperGap(), 8.0f);  // and queued close behind
}

TEST(TrafficPlanner, ASpotIsFreeInRangeAndAwayFromTheAvoidedPlace) {
    const LaneNetwork lanes = fixtures::loopLanes();
    TrafficPlanner planner(lanes, 9);
    std::vector<glm::vec2> taken;
    for (int i = 0; i < 12; ++i) {
        auto spot = planner.findSpot({50, 50}, 10, 80, {0, 0}, 40, taken, 12);
        ASSERT_TRUE(spot);
        const float d = glm::length(spot->position - glm::vec2(50, 50));
        EXPECT_TRUE(d >= 10 && d <= 80);
        EXPECT_GE(glm::length(spot->position), 40);
        for (glm::vec2 t : taken) EXPECT_GE(glm::length(t - spot->position), 12);
        EXPECT_FALSE(lanes.lane(spot->lane).isConnector());
        taken.push_back(spot->position);
    }
}

// An obstacle that reaches back to the car's own nose (the bus pulled out right in front of
// it) is seen by the samples just ahead, and the car waits.
TEST(TrafficPlanner, AnObstacleFromTheNoseOnIsSeen) {
    const LaneNetwork lanes = fixtures::loopLanes();
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "blocked" : "free");
        TrafficPlanner planner(lanes, 5);
        std::vector<CarState> cars(1);
        cars[0].id = 0;
        planner.place(cars[0], 0, 5);
        const glm::vec2 start = cars[0].position;
        std::vector<Obstacle> obstacles;
        if (blocked) obstacles.push_back({start, start + cars[0].heading * 12.0f, 1.5f, {0, 0}, -1});
        double now = 0;
        for (int i = 0; i < 150; ++i) {
            now += 0.02;
            const auto cmds = planner.plan(cars, obstacles, 0.02f, now);
            cars[0].speed = cmds[0].speed;
            cars[0].heading = cmds[0].direction;
            planner.track(cars[0], cars[0].position + cmds[0].direction * cmds[0].speed * 0.02f);
        }
        const float moved = glm::length(cars[0].position - start);
        if (blocked) EXPECT_LT(moved, 0.5f);
        else EXPECT_GT(moved, 3.0f);
    }
}
