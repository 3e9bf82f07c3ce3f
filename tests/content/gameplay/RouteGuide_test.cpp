/*
 * Runs the gameplay scene frame by frame and checks the route guide against the level's own data.
 * The fixture starts the level; the tests then move or drive the bus, let time pass, and compare
 * the guide's plan with what is shown from it: the line on the minimap, the arrows on the road and
 * the marker for the stop. Elapsed time matters, since a replan comes only after the bus has been
 * wrong for a while.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameHarness.h"
#include "common/PrefKeys.h"
#include "content/city/CityGenerator.h"
#include "content/city/LevelGenerator.h"
#include "content/gameplay/RouteGuide.h"
#include "content/gameplay/TargetMarker.h"
#include "level/GameManager.h"
#include "platform/core/World.h"
#include "platform/drive/VehicleController.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"

using namespace cb;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Drops the height, so a world z becomes the y of the 2D road plane.
glm::vec2 xz(glm::vec3 p) { return {p.x, p.z}; }

// The game's own gameplay scene, level 1, with the start objective confirmed.
class RouteGuideTest : public ::testing::Test {
protected:
    std::unique_ptr<Game> game;
    World* world = nullptr;
    RouteGuide* guide = nullptr;
    // Index 0 here must match the LevelToPlay value set in SetUp, or the checks would compare
    // against another level.
    const city::LevelDef& level = city::levels()[0];

    void SetUp() override {
        game = test::quietGame();
        world = &game->world();
        // Set before the scene loads, so that the load finds the level to play.
        world->prefs().setInt(keys::LevelToPlay, 0);
        world->loadSceneNow(2);
        run(0.2f);
        GameManager::instance->onStartGameObjectiveOkButtonClick();
        guide = world->findComponent<RouteGuide>();
        ASSERT_NE(guide, nullptr);
    }
    void run(float seconds) {
        // Steps whole frames, so 0.5 s is about 30 of them; the time run can overshoot by part of
        // a frame.
        for (float t = 0; t < seconds; t += kFrame) world->frame(kFrame);
    }
    GameObject& bus() { return GameManager::instance->bus(); }
    // Stands the bus on a lane, facing along it, as the physics takes a jump.
    void placeOn(const city::LanePosition& lp) {
        const city::RoadGraph& roads = city::layout().roads;
        const glm::vec2 p = roads.lanePoint(lp), d = roads.laneHeading(lp.edge, lp.forward);
        bus().transform().setPosition({p.x, 0.5f, p.y});
        // The half turn makes the bus's forward() point along the lane's heading; without it the
        // bus would face against the traffic.
        bus().transform().setEulerAngles({0, city::headingYaw(d) + 180.0f, 0});
        if (auto* rb = bus().getComponent<RigidBody>()) rb->setVelocity(glm::vec3(0.0f));
    }
    std::vector<glm::vec2> mapRoute() const {
        return GameManager::instance->miniMap->getComponent<Minimap>()->route;
    }
    // Gives the live mesh by reference; a caller that wants to compare across a replan has to copy
    // it.
    const MeshData& legArrows() {
        GameObject& leg = GameManager::instance->arrowPrintsOnEachLevel[0]->child(0);
        return *leg.findChild("Marks")->getComponent<MeshRenderer>()->mesh;
    }
    static float distanceTo(const std::vector<glm::vec2>& line, glm::vec2 p) {
        // A line with fewer than two points has no segment and leaves this huge value, so the
        // "less than" checks fail on it.
        float best = 1e30f;
        for (std::size_t i = 1; i < line.size(); ++i) best = std::min(best, city::segmentDistance(p, line[i - 1], line[i]));
        return best;
    }
};

TEST_F(RouteGuideTest, OnTheRouteTheMapShowsTheRestOfTheLegFromTheBus) {
    run(1.5f);
    EXPECT_EQ(guide->leg(), 0);
    EXPECT_EQ(guide->replans(), 0);
    const auto map = mapRoute();
    ASSERT_GE(map.size(), 3u);
    EXPECT_LT(glm::distance(map.front(), xz(bus().transform().position())), 0.01f) << "the drawn route starts at the bus";
    EXPECT_LT(glm::distance(map.back(), xz(level.legs[0].points.back().position)), 0.01f);
    EXPECT_NEAR(guide->remaining(), level.legs[0].length, 15.0f);
}

TEST_F(RouteGuideTest, LeavingTheRoutePlansANewOneFromWhereTheBusIsToTheStop) {
    const city::CityLayout& city = city::layout();
    const MeshData before = legArrows();
    // A lane well away from the planned leg.
    city::LanePosition away;
    // An edge below 0 means nothing found yet, so the loop ends at the first lane that fits.
    // Starting 30% along a lane of over 40 m leaves at least 28 m of it ahead of the bus.
    for (std::size_t e = 0; e < city.roads.edges().size() && away.edge < 0; ++e) {
        const city::LanePosition lp{static_cast<int>(e), true, city.roads.laneLength(static_cast<int>(e)) * 0.3f};
        if (city.roads.laneLength(lp.edge) > 40.0f &&
            city::LevelGenerator::distanceToRoute(level.legs[0], city.roads.lanePoint(lp)) > 80.0f)
            away = lp;
    }
    ASSERT_GE(away.edge, 0);
    placeOn(away);
    run(0.5f);
    EXPECT_EQ(guide->replans(), 0) << "a moment off the route is not yet leaving it";
    // Two seconds off the route in total by now: the guide's wait has to end between 0.5 s and 2
    // s.
    run(1.5f);
    ASSERT_EQ(guide->replans(), 1);

    const glm::vec2 at = xz(bus().transform().position());
    const std::vector<glm::vec2>& route = guide->route();
    ASSERT_GE(route.size(), 3u);
    EXPECT_LT(glm::distance(route.front(), at), 3.0f) << "from where the bus stands";
    const glm::vec2 heading = xz(bus().transform().forward());
    // Measured over two segments, as the first alone may be very short. A dot product above 0.9
    // keeps the route within about 26 degrees of the bus's heading.
    EXPECT_GT(glm::dot(glm::normalize(route[2] - route[0]), heading), 0.9f) << "off the way the bus faces, no U-turn";
    const city::TriggerVolume& stop = level.pickup.trigger;
    // The route has no height, so the trigger's own is filled in and only the ground position
    // decides.
    EXPECT_TRUE(stop.contains({route.back().x, stop.centre.y, route.back().y})) << "to the pick-up";
    for (glm::vec2 p : route) ASSERT_TRUE(city.roads.onRoad(p)) << p.x << ", " << p.y;

    const auto map = mapRoute();
    ASSERT_GE(map.size(), 2u);
    EXPECT_LT(glm::distance(map.front(), at), 0.01f);
    // The map's first point is the bus itself; the next must already lie on the planned line.
    EXPECT_LT(distanceTo(route, map[1]), 0.01f);
    float length = 0;
    for (std::size_t i = 1; i < route.size(); ++i) length += glm::distance(route[i - 1], route[i]);
    EXPECT_NEAR(guide->remaining(), length, 4.0f);

    // The arrows on the road are painted along the new route now, from the bus on.
    auto nearBus = [&](const MeshData& m) {
        return std::any_of(m.vertices.begin(), m.vertices.end(),
                           [&](const Vertex& v) { return glm::distance(xz(v.position), at) < 20.0f; });
    };
    // Shows that the old arrows were nowhere near, so finding some below proves they were
    // repainted.
    ASSERT_FALSE(nearBus(before));
    const MeshData& arrows = legArrows();
    EXPECT_TRUE(nearBus(arrows));
    for (const Vertex& v : arrows.vertices) ASSERT_LT(distanceTo(route, xz(v.position)), 1.0f);

    // Standing on the new route plans nothing more.
    run(3.0f);
    EXPECT_EQ(guide->replans(), 1);
}

TEST_F(RouteGuideTest, DrivingAlongTheRouteTheWrongWayPlansARouteThatTurnsBack) {
    // On the leg's own lane, facing back towards its start.
    const city::Route& leg = level.legs[0];
    // The middle point has a neighbour after it, which gives the leg's direction there; p - ahead
    // is its reverse.
    const std::size_t mid = leg.points.size() / 2;
    const glm::vec2 p = xz(leg.points[mid].position), ahead = xz(leg.points[mid + 1].position);
    const glm::vec2 back = glm::normalize(p - ahead);
    bus().transform().setPosition({p.x, 0.5f, p.y});
    bus().transform().setEulerAngles({0, city::headingYaw(back) + 180.0f, 0});
    VehicleController& vc = *bus().getComponent<VehicleController>();
    // This is a toggle: called on a running engine it would switch it off.
    if (!vc.engineRunning()) vc.toggleEngine();
    vc.autopilotActive = true;
    vc.autopilot.throttle = 0.5f;
    run(1.5f);
    EXPECT_EQ(guide->replans(), 0) << "a second or so the wrong way may be a turn";
    run(3.5f);
    vc.autopilot.throttle = 0;
    EXPECT_GE(guide->replans(), 1);
    const std::vector<glm::vec2>& route = guide->route();
    ASSERT_GE(route.size(), 3u);
    const glm::vec2 heading = xz(bus().transform().forward());
    // Looser than for the standing bus, since this one has been driving: 0.7 allows about 45
    // degrees.
    EXPECT_GT(glm::dot(glm::normalize(route[2] - route[0]), heading), 0.7f) << "the new route leaves the way the bus goes";
}

TEST_F(RouteGuideTest, TheStopsMarkerSitsOverItInViewAndPointsTheWayOutOfView) {
    auto* marker = world->findComponent<TargetMarker>();
    ASSERT_NE(marker, nullptr);
    // Sixty metres short of the pick-up, on its lane, facing it.
    city::LanePosition before = level.pickup.lane;
    // Clamped to the lane's start: a stop 40 m along its lane puts the bus at 0, not at -20.
    before.s = std::max(0.0f, before.s - 60.0f);
    const city::RoadGraph& roads = city::layout().roads;
    const glm::vec2 p = roads.lanePoint(before), d = roads.laneHeading(before.edge, before.forward);
    auto face = [&](float turnDegrees) {
        // Back to the same spot for each turn, so that just the facing differs between cases.
        bus().transform().setPosition({p.x, 0.5f, p.y});
        bus().transform().setEulerAngles({0, city::headingYaw(d) + 180.0f + turnDegrees, 0});
        run(1.0f);
    };
    auto pos = [](GameObject* o) { return o->getComponent<RectTransform>()->anchoredPosition; };
    // Turned either way the stop lies to one side of the bus, and facing away, behind it.
    for (float turn : {0.0f, 90.0f, -90.0f, 180.0f}) {
        SCOPED_TRACE(turn);
        face(turn);
        const bool ahead = turn == 0;
        EXPECT_EQ(marker->inView(), ahead);
        EXPECT_EQ(marker->pin->activeSelf(), ahead);
        EXPECT_EQ(marker->edge->activeSelf(), !ahead);
        const glm::vec2 at = pos(ahead ? marker->pin.get() : marker->edge.get());
        const glm::vec3 toStop = glm::normalize(guide->target() - bus().transform().position());
        // Near 1 when the stop is to the bus's right, near -1 when to its left, and about 0
        // straight ahead or behind.
        const float side = glm::dot(toStop, bus().transform().right());
        if (ahead) {
            EXPECT_LT(std::abs(at.x), 200.0f) << "about straight ahead";
            // Where a control of the driving screen is, the pin is not drawn over it.
            GameObject& control = world->createObject("Control", marker->pin->parent());
            // Centred 40 units to the right of the pin and 40 wide, so its near side is 20 units
            // from the pin's position.
            control.addComponent<RectTransform>().place({0.5f, 0.5f}, at + glm::vec2(40, 0), {40, 40});
            marker->keepClear.push_back(&control);
            run(0.1f);
            // Being in view and being drawn are separate: the stop still counts as in view while
            // its pin is hidden.
            EXPECT_TRUE(marker->inView());
            EXPECT_FALSE(marker->pin->activeSelf());
            // The control stays in keepClear but inactive, so it no longer hides the pin, here or
            // in the turns that follow.
            control.setActive(false);
            run(0.1f);
            EXPECT_TRUE(marker->pin->activeSelf());
        } else if (turn == 180) {
            // The y of these positions grows downwards, so a positive value is below the middle.
            EXPECT_GT(at.y, 100.0f) << "at the bottom of the view";
        } else {
            ASSERT_GT(std::abs(side), 0.8f);
            // The product is positive only when both have the same sign, so one check serves left
            // and right. As side is at most 1 in size, the marker is over 300 units from the
            // middle.
            EXPECT_GT(at.x * side, 300.0f) << "on the stop's side of the view";
        }
    }
}

}  // namespace
