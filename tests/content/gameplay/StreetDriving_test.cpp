// The bus in the game's own city, driven with the keys: the lane through a junction's bend,
// getting off a pavement, and back on the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/Game.h"
#include "content/city/CityGenerator.h"
#include "content/city/LevelGenerator.h"
#include "content/city/LaneGraph.h"
#include "content/gameplay/RouteGuide.h"
#include "level/GameManager.h"
#include "level/TimeManager.h"
#include "platform/crowd/CrowdSystem.h"
#include "platform/drive/VehicleController.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/Button.h"
#include "vehicle/RoadRecovery.h"

using namespace cb;

namespace {

constexpr float kFrame = 1 / 60.0f;

glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }

// Signed distance right of a polyline, and how far along it.
struct Along {
    float offset = 1e9f, s = 0;
    glm::vec2 direction{0.0f};
};
Along alongLine(const std::vector<glm::vec2>& line, glm::vec2 p) {
    Along best;
    float s = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const glm::vec2 a = line[i], ab = line[i + 1] - a;
        const float len = glm::length(ab);
        if (len < 1e-4f) continue;
        const glm::vec2 d = ab / len;
        const float t = std::clamp(glm::dot(p - a, d), 0.0f, len);
        const glm::vec2 rel = p - (a + d * t);
        if (glm::length(rel) < std::fabs(best.offset)) best = {glm::dot(rel, glm::vec2(-d.y, d.x)), s + t, d};
        s += len;
    }
    return best;
}

struct StreetDriving : ::testing::Test {
    std::unique_ptr<Game> game;
    World* world = nullptr;
    VehicleController* bus = nullptr;

    void SetUp() override {
        Game::Options o;
        o.memoryPrefs = true;
        o.logToConsole = o.logToFile = false;
        game = std::make_unique<Game>(o);
        world = &game->world();
        world->loadSceneNow(2);
        world->frame(kFrame);
        GameObject* ok = world->findPath("GameplayCanvas/StartObjectivePanel/Card/OkButton");
        ASSERT_NE(ok, nullptr);
        ok->getComponent<Button>()->click();
        bus = VehicleController::current.get();
        ASSERT_NE(bus, nullptr);
    }
    void TearDown() override { game.reset(); }

    /// No car and nobody on the road: what the bus does is its own doing.
    void emptyStreets() {
        auto* traffic = world->module<TrafficSystem>();
        traffic->setCount(0);
        for (std::size_t i = 0; i < traffic->carCount(); ++i)
            if (GameObject* car = traffic->car(i)) car->setActive(false);
        auto* crowd = world->module<CrowdSystem>();
        for (std::size_t i = 0; i < crowd->pedestrianCount(); ++i) crowd->pedestrian(i)->setActive(false);
    }
    /// The trip's stop out of the way (it would stop the bus).
    void noStops() {
        GameObject* stop = world->findPath("Levels/Level 0/First Trigger");
        ASSERT_NE(stop, nullptr);
        stop->setActive(false);
    }

    void place(glm::vec2 at, glm::vec2 heading) {
        bus->transform().setPosition({at.x, 0, at.y});
        bus->transform().setEulerAngles({0, glm::degrees(std::atan2(heading.x, heading.y)) + 180.0f, 0});
        run(0.5f);
    }
    void run(float seconds, const std::function<void()>& each = {}) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            world->frame(kFrame);
            if (each) each();
        }
    }
    void keys(const std::vector<Key>& down) {
        for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) world->input().setKey(k, false);
        for (Key k : down) world->input().setKey(k, true);
    }
    glm::vec2 at() const { return flat(bus->transform().position()); }
    glm::vec2 heading() const { return glm::normalize(flat(bus->transform().forward())); }
    // Centre lines of lanes chained in travel order.
    static std::vector<glm::vec2> chain(std::initializer_list<int> lanes) {
        std::vector<glm::vec2> out;
        for (int l : lanes) {
            const auto& p = city::layout().lanes->lane(l).points;
            out.insert(out.end(), p.begin(), p.end());
        }
        return out;
    }
};

// Level 1's first street runs into a junction and on into the next one with a 5° bend, as
// most of the city's streets meet: a bus whose wheels stay straight runs into the kerb
// about 25 m beyond. With only the throttle held it keeps within its 4 m lane.
TEST_F(StreetDriving, ThrottleOnlyKeepsTheLaneThroughTheBendFor200m) {
    emptyStreets();
    noStops();
    const std::vector<glm::vec2> lane = chain({60, 455, 62, 470, 64});
    for (const bool keeping : {true, false}) {
        SCOPED_TRACE(keeping ? "lane keeping" : "wheels left straight");
        bus->laneKeeping = keeping;
        place(lane.front() + glm::normalize(lane[1] - lane[0]) * 8.0f, glm::normalize(lane[1] - lane[0]));
        keys({Key::Up});
        const float from = alongLine(lane, at()).s;
        float worst = 0, travelled = 0;
        for (int i = 0; i < 30 * 60 && travelled < 200; ++i) {
            world->frame(kFrame);
            const Along a = alongLine(lane, at());
            travelled = a.s - from;
            worst = std::max(worst, std::fabs(a.offset));
        }
        keys({});
        // Half the lane less half the bus: the whole bus between the centre line and the kerb.
        if (keeping) {
            EXPECT_GE(travelled, 200.0f);
            EXPECT_LT(worst, 0.725f);
        } else {
            EXPECT_GT(worst, 1.5f) << "the bend alone takes a bus out of its lane";
        }
    }
}

// Level 1's turns taken with the keys as new players take them: the arrow held with the
// throttle from where the kerb starts to curve (the corner seems to begin there, 6 m before
// the lanes meet, and full lock from there cuts across the pavement into the corner's sign
// and the building behind it), or held late at speed (the bus runs wide). Taken up by the
// turn's own lane, the bus comes round on the road and out along the new street's lane; and
// so it does when the arrow is let go once the bus is well into the corner (the lane it came
// from, which the lane keeping would go back to, runs on into the kerb).
TEST_F(StreetDriving, AnArrowHeldIntoATurnTakesTheBusRoundTheCorner) {
    emptyStreets();
    noStops();
    const city::CityLayout& city = city::layout();
    struct Case {
        const char* name;
        glm::vec2 approach, heading;
        int side;                  // 1 right, -1 left
        float speedKmh, pressedAt;  // metres before the approach lane's end
        bool throttleBefore;        // held all the way, or eased to hold that speed until the arrow
        float releasedAfter = 0;    // degrees turned when the arrow is let go; 0 held until round
    };
    const Case cases[] = {
        {"right after the pick-up, early, 16 km/h", {70, 131.4f}, {1, 0}, 1, 16, 10, false},
        {"right after the pick-up, late, 35 km/h", {60, 131.4f}, {1, 0}, 1, 35, 0, true},
        {"left at the end of the drop-off street, early, 16 km/h", {109.5f, 290}, {0, 1}, -1, 16, 4, false},
        {"right after the pick-up, let go a third of the way round", {70, 131.4f}, {1, 0}, 1, 22, 6, true, 30},
    };
    for (const Case& c : cases) {
        const city::LanePosition lp = city.roads.nearestLane(c.approach, c.heading);
        const int approach = city::LaneGraph::roadLane(lp.edge, lp.forward);
        int exit = -1;
        for (const city::Lane& l : city.lanes->lanes())
            if (l.fromLane == approach && l.turn == (c.side > 0 ? city::LaneTurn::Right : city::LaneTurn::Left))
                exit = l.toLane;
        ASSERT_GE(exit, 0) << c.name;
        const std::vector<glm::vec2>& in = city.lanes->lane(approach).points;
        const std::vector<glm::vec2> out = chain({exit});
        const glm::vec2 d = glm::normalize(in.back() - in.front());
        for (const bool assist : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (assist ? "" : ", the arrow as it is"));
            bus->turnAssist = assist;
            place(in.back() - d * 60.0f, d);
            keys({Key::Up});
            float offRoad = 0, slowest = 1e9f;
            bool pressed = false;
            for (int i = 0; i < 40 * 60; ++i) {
                world->frame(kFrame);
                if (!c.throttleBefore && !pressed) keys(bus->speed() < c.speedKmh ? std::vector<Key>{Key::Up} : std::vector<Key>{});
                if (!pressed && glm::dot(in.back() - at(), d) <= c.pressedAt) {
                    keys({Key::Up, c.side > 0 ? Key::Right : Key::Left});
                    pressed = true;
                }
                if (!pressed) continue;
                // Let go once the bus points down the new street (or has turned as far as the case says).
                if (glm::dot(heading(), glm::normalize(out.back() - out.front())) > 0.99f ||
                    (c.releasedAfter > 0 && glm::dot(heading(), d) < std::cos(glm::radians(c.releasedAfter))))
                    keys({Key::Up});
                slowest = std::min(slowest, bus->speed());
                // How far a wheel is up on the pavement, past the kerb.
                const glm::vec2 f = heading(), r(-f.y, f.x);
                for (const float along : {-3.0f, 3.0f})
                    for (const float across : {-1.05f, 1.05f})
                        for (float m = 0; m < 4.0f && !city.roads.onRoad(at() + f * along + r * across, m); m += 0.1f)
                            offRoad = std::max(offRoad, m + 0.1f);
                if (alongLine(out, at()).s > 25.0f) break;
            }
            keys({});
            const Along end = alongLine(out, at());
            const bool rounded = offRoad < 0.6f && slowest > 8.0f && end.s > 25.0f && std::fabs(end.offset) < 1.0f &&
                                 glm::dot(heading(), end.direction) > 0.98f;
            if (assist) {
                EXPECT_LT(offRoad, 0.6f) << "a wheel up on the pavement by";
                EXPECT_GT(slowest, 8.0f) << "km/h: nothing stopped it";
                EXPECT_GT(end.s, 25.0f) << "out along the new street";
                EXPECT_LT(std::fabs(end.offset), 1.0f) << "in its lane";
                EXPECT_GT(glm::dot(heading(), end.direction), 0.98f) << "facing along it";
            } else {
                EXPECT_FALSE(rounded) << "the arrow alone takes these turns too (off by " << offRoad << " m, "
                                      << slowest << " km/h at the slowest)";
            }
        }
    }
}

// An arrow pressed on the way into a junction, where the turn takes the bus up, turns the
// wheel at once and keeps it on the key's side: a wheel that stays straight until the bus
// is deep in the junction feels like a dead key, and new players let go too early.
TEST_F(StreetDriving, AnArrowPressedBeforeATurnTurnsTheWheelAtOnce) {
    emptyStreets();
    noStops();
    const city::CityLayout& city = city::layout();
    struct Case {
        const char* name;
        glm::vec2 approach, heading;
        int side;
        float speedKmh, pressedAt;  // metres before the approach lane's end
    };
    const Case cases[] = {
        {"right after the pick-up, as soon as the turn is in reach", {70, 131.4f}, {1, 0}, 1, 16, 16},
        {"right after the pick-up, 10 m before", {70, 131.4f}, {1, 0}, 1, 16, 10},
        {"right after the pick-up, faster", {70, 131.4f}, {1, 0}, 1, 25, 14},
        {"left at the end of the drop-off street", {109.5f, 290}, {0, 1}, -1, 16, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const city::LanePosition lp = city.roads.nearestLane(c.approach, c.heading);
        const std::vector<glm::vec2>& in = city.lanes->lane(city::LaneGraph::roadLane(lp.edge, lp.forward)).points;
        const glm::vec2 d = glm::normalize(in.back() - in.front());
        place(in.back() - d * 50.0f, d);
        for (int i = 0; i < 20 * 60 && glm::dot(in.back() - at(), d) > c.pressedAt; ++i) {
            keys(bus->speed() < c.speedKmh ? std::vector<Key>{Key::Up} : std::vector<Key>{});
            world->frame(kFrame);
        }
        ASSERT_LE(glm::dot(in.back() - at(), d), c.pressedAt);
        keys({Key::Up, c.side > 0 ? Key::Right : Key::Left});
        const glm::vec2 before = heading();
        float firstTenth = 0, weakest = 1e9f;
        for (int frame = 1; frame <= 60; ++frame) {
            world->frame(kFrame);
            const float steer = bus->lastControls().steer * static_cast<float>(c.side);
            if (frame <= 6) firstTenth = std::max(firstTenth, steer);
            weakest = std::min(weakest, steer);
        }
        const float turned = glm::degrees(std::asin(std::clamp(
                                 (before.x * heading().y - before.y * heading().x) * static_cast<float>(c.side), -1.0f, 1.0f)));
        keys({});
        EXPECT_GT(firstTenth, 0.05f) << "share of the lock within a tenth of a second";
        EXPECT_GT(weakest, 0.02f) << "the wheel stayed on the key's side for the first second";
        EXPECT_GT(turned, 0.5f) << "degrees the bus turned the key's way in that second";
    }
}

// The bus with its wheels up on the pavement beside level 1's second street, parallel to
// the kerb or run in at an angle: forward with the wheel turned towards the road, or
// backing up first, it comes down onto the road. Lamps, signs and shelters stand along it.
TEST_F(StreetDriving, ABusOnThePavementDrivesOffIt) {
    emptyStreets();
    noStops();
    const std::vector<glm::vec2> lane = chain({62});
    const glm::vec2 d = glm::normalize(lane[1] - lane[0]), right(-d.y, d.x);
    struct Case {
        const char* name;
        float along, angle;  // degrees towards the buildings
        std::vector<std::pair<std::vector<Key>, float>> moves;
    };
    const Case cases[] = {
        {"parallel, forward", 30, 0, {{{Key::Up, Key::Left}, 1.5f}, {{Key::Up}, 3.0f}}},
        {"parallel, backing off", 45, 0, {{{Key::Down, Key::Right}, 2.0f}, {{Key::Up, Key::Left}, 1.0f}, {{Key::Up}, 3.0f}}},
        {"run in at 25 degrees, backing off", 60, 25, {{{Key::Down}, 2.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float a = glm::radians(c.angle);
        place(lane[0] + d * c.along + right * 4.2f, d * std::cos(a) + right * std::sin(a));
        ASSERT_GT(bus->transform().position().y, 0.1f) << "up on the pavement";
        for (const auto& [down, seconds] : c.moves) {
            keys(down);
            run(seconds);
        }
        keys({});
        EXPECT_LT(std::fabs(alongLine(lane, at()).offset), 1.2f) << "back in the lane";
        EXPECT_LT(std::fabs(bus->transform().position().y), 0.05f) << "all wheels on the road";
        EXPECT_GT(std::fabs(bus->speed()), 10.0f) << "and on its way, not wedged";
    }
}

// Back on the road from a pavement, with a car standing in the lane beside the bus: on the
// route's lane, stopped, facing along it, clear of the car and of walkers, for ten seconds.
TEST_F(StreetDriving, BackOnTheRoadPutsTheBusOnItsRouteClearOfOthers) {
    auto* recovery = world->findComponent<RoadRecovery>();
    ASSERT_NE(recovery, nullptr);
    run(1);
    auto* traffic = world->module<TrafficSystem>();
    const std::vector<glm::vec2>& route = GameManager::instance->miniMap->getComponent<Minimap>()->route;
    ASSERT_GT(route.size(), 10u);
    // Up on the pavement beside the first street, a car standing in the lane right next to it.
    const std::vector<glm::vec2> lane = chain({60});
    const glm::vec2 d = glm::normalize(lane[1] - lane[0]), right(-d.y, d.x);
    place(lane[0] + d * 40.0f + right * 4.5f, -right);
    GameObject& car = traffic->addCar(*world, 60, 40.0f);
    car.getComponent<RigidBody>()->setKinematic(true);  // it stays put
    run(0.2f);
    const float clock = TimeManager::totalTime;
    world->log().mark();

    recovery->backOnTheRoad();
    run(0.1f);
    const Along on = alongLine(route, at());
    EXPECT_LT(std::fabs(on.offset), 0.3f) << "on the route";
    EXPECT_GT(glm::dot(heading(), on.direction), 0.99f) << "facing along it";
    EXPECT_LT(std::fabs(bus->speed()), 0.5f);
    // Bumper to bumper along the lane (the car is 4.4 m long, the bus 12 m).
    EXPECT_GT(glm::distance(at(), flat(car.transform().position())) - 6.0f - 2.2f, 2.0f) << "clear of the car";
    auto* crowd = world->module<CrowdSystem>();
    for (std::size_t i = 0; i < crowd->pedestrianCount(); ++i) {
        const glm::vec2 rel = flat(crowd->pedestrian(i)->transform().position()) - at();
        EXPECT_FALSE(std::fabs(glm::dot(rel, heading())) < 6.3f &&
                     std::fabs(glm::dot(rel, glm::vec2(-heading().y, heading().x))) < 1.6f)
            << "a walker inside the bus";
    }
    EXPECT_NEAR(TimeManager::totalTime, clock - recovery->cost - 0.1f, 0.05f);
    EXPECT_EQ(world->log().countSinceMark("Back on the road"), 1);

    // Not while paused: nothing moves, nothing is charged.
    GameManager::instance->onPauseButtonClick();
    run(0.1f);
    EXPECT_FALSE(recovery->available());
    const glm::vec2 held = at();
    const float paused = TimeManager::totalTime;
    recovery->backOnTheRoad();
    run(0.1f);
    EXPECT_EQ(at(), held);
    EXPECT_EQ(TimeManager::totalTime, paused);
}

// Turned the wrong way off the road, the route planned from there runs round a block and
// back past the bus: the way back sets it down on that way back, facing the stop, not on the
// detour's first street.
TEST_F(StreetDriving, BackOnTheRoadTurnedTheWrongWayFacesTheStop) {
    emptyStreets();
    auto* recovery = world->findComponent<RoadRecovery>();
    auto* guide = world->findComponent<RouteGuide>();
    ASSERT_NE(recovery, nullptr);
    ASSERT_NE(guide, nullptr);
    const std::vector<glm::vec2> lane = chain({60});
    const glm::vec2 d = glm::normalize(lane[1] - lane[0]), right(-d.y, d.x);
    place(lane[0] + d * 40.0f + right * 12.0f, -d);
    run(guide->offRouteSeconds + 1.0f);
    ASSERT_GE(guide->replans(), 1);
    const float detour = guide->remaining();

    recovery->backOnTheRoad();
    run(guide->replanPause + 1.5f);
    EXPECT_GT(glm::dot(heading(), d), 0.9f) << "facing the way the level's route goes";
    EXPECT_LT(guide->remaining(), detour - 100.0f) << "not sent round the block";
}

// With less time left than the way back costs, the clock reads what is left, 00:00, and not
// the seconds it showed before: the finish pays nothing for them.
TEST_F(StreetDriving, BackOnTheRoadWithLittleTimeLeftShowsTheClockAtZero) {
    auto* recovery = world->findComponent<RoadRecovery>();
    ASSERT_NE(recovery, nullptr);
    const std::vector<glm::vec2> lane = chain({60});
    const glm::vec2 d = glm::normalize(lane[1] - lane[0]), right(-d.y, d.x);
    place(lane[0] + d * 40.0f + right * 4.5f, -right);
    TimeManager::totalTime = recovery->cost * 0.5f;
    run(0.1f);
    Text& clock = *TimeManager::instance->timer;
    ASSERT_EQ(clock.text, "00:05");

    recovery->backOnTheRoad();
    run(0.5f);
    EXPECT_EQ(TimeManager::totalTime, 0.0f);
    EXPECT_EQ(clock.text, "00:00");
    EXPECT_EQ(GameManager::RemainingTime, 0);
}

// Held against a wall with the throttle down, the bus is offered the way back after a few
// seconds; driving on makes the offer go.
TEST_F(StreetDriving, BeingStuckIsNoticedWhileTheThrottleIsHeld) {
    emptyStreets();
    auto* recovery = world->findComponent<RoadRecovery>();
    GameObject* prompt = world->findPath("GameplayCanvas/HUD/StuckPrompt");
    ASSERT_NE(prompt, nullptr);
    const std::vector<glm::vec2> lane = chain({62});
    const glm::vec2 d = glm::normalize(lane[1] - lane[0]), right(-d.y, d.x);
    // Facing the buildings across the pavement.
    place(lane[0] + d * 40.0f + right * 1.0f, right);
    keys({Key::Up});
    run(recovery->stuckAfter - 1.0f);
    EXPECT_FALSE(prompt->activeInHierarchy());
    run(1.5f);
    EXPECT_TRUE(prompt->activeInHierarchy());
    EXPECT_NE(world->findPath("GameplayCanvas/HUD/StuckPrompt/Text")->getComponent<Text>()->text.find("Press R"), std::string::npos);
    // Its key: the bus is set back on the road and the offer goes.
    world->log().mark();
    world->input().setKey(Key::R, true);
    run(0.1f);
    world->input().setKey(Key::R, false);
    keys({});
    run(0.5f);
    EXPECT_EQ(world->log().countSinceMark("Back on the road"), 1);
    EXPECT_FALSE(prompt->activeInHierarchy());
    EXPECT_LT(std::fabs(alongLine(chain({60, 455, 62}), at()).offset), 0.3f) << "on the route's lane";
}

}  // namespace

