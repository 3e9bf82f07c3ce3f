#include "vehicle/StuckWatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace cb;

namespace {

constexpr float kFrame = 1 / 60.0f;

// A bus's way along a line as time goes: where it is and whether a pedal is held.
struct Step {
    float x;
    bool pedal;
};
using Motion = std::function<Step(float t)>;

// When (seconds) the watch first calls the bus stuck within `seconds`, if it does.
std::optional<float> firstStuck(const Motion& motion, float seconds, StuckWatch& w) {
    for (float t = 0; t < seconds; t += kFrame) {
        const Step s = motion(t);
        w.update(kFrame, {s.x, 0}, s.pedal);
        if (w.stuck()) return t;
    }
    return std::nullopt;
}

}  // namespace

TEST(StuckWatch, NoticesSixSecondsOfPedalWithoutThreeMetresOfProgress) {
    struct Case {
        const char* name;
        Motion motion;
        std::optional<float> from, to;  // when it should first be called stuck; none: never
    };
    const Case cases[] = {
        {"standing with the throttle held", [](float) { return Step{0, true}; }, 5.95f, 6.05f},
        // Ran in at 30 km/h, then pushes, creeping along what holds it at 10 cm a second: the
        // metres of the way in must not put the notice off until the creep has added up to
        // three more, nor the creep start it over.
        {"ran in, creeping against it",
         [](float t) { return Step{t < 1 ? 8.6f * t : 8.6f + 0.1f * (t - 1), true}; }, 6.6f, 6.9f},
        {"crawling on at 1 m/s", [](float t) { return Step{t, true}; }, std::nullopt, std::nullopt},
        {"nobody on the pedals", [](float) { return Step{0, false}; }, std::nullopt, std::nullopt},
        // Three seconds, let go for five, three more: six seconds of pedal in all.
        {"pressed, let go, pressed again", [](float t) { return Step{0, t < 3 || t > 8}; }, 10.9f, 11.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StuckWatch w;
        const auto at = firstStuck(c.motion, 20, w);
        if (!c.from) {
            EXPECT_FALSE(at) << "called stuck at " << *at << " s";
            continue;
        }
        ASSERT_TRUE(at) << "never called stuck";
        EXPECT_GE(*at, *c.from);
        EXPECT_LE(*at, *c.to);
    }
}

TEST(StuckWatch, StaysStuckUntilTheBusMovesOnOrIsReset) {
    StuckWatch w;
    ASSERT_TRUE(firstStuck([](float) { return Step{0, true}; }, 7, w));
    // Let go: still stuck where it stands.
    for (int i = 0; i < 120; ++i) w.update(kFrame, {0, 0}, false);
    EXPECT_TRUE(w.stuck());
    // Backs off a metre: still near where it pushed.
    for (int i = 1; i <= 30; ++i) w.update(kFrame, {-i / 30.0f, 0}, true);
    EXPECT_TRUE(w.stuck());
    // Out of there.
    for (int i = 1; i <= 60; ++i) w.update(kFrame, {-1 - 3 * i / 60.0f, 0}, true);
    EXPECT_FALSE(w.stuck());

    ASSERT_TRUE(firstStuck([](float) { return Step{-4, true}; }, 7, w));
    w.reset();
    EXPECT_FALSE(w.stuck());
    EXPECT_FALSE(firstStuck([](float) { return Step{-4, true}; }, 5.9f, w)) << "counts afresh";
}
