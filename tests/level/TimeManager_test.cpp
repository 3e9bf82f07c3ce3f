/*
 * Checks a level countdown in a one-scene world by watching its clock text, its bar and the static
 * time values. The fixture builds a timer with a text and an image, then tests either call
 * UpdateLevelTimer directly with a chosen time or let whole frames run it down. Time and the
 * running flag are static, so they are reset around each test. Clock and bar run down separately,
 * and several tests pin which one ends first.
 */
#include <gtest/gtest.h>

#include "level/GameManager.h"
#include "level/TimeManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Captions.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace cb;

namespace {

// The timer alone: its clock text and bar, stepped in large frames.
class TimeManagerTest : public ::testing::Test {
protected:
    // Declared ahead of the world that is built on it, so it is destroyed after the world.
    MemoryPreferenceStore store;
    std::unique_ptr<World> world;
    TimeManager* tm = nullptr;

    void SetUp() override {
        ClassRegistry::resetAllStatics();
        world = std::make_unique<World>(store, 3);
        // The builder runs when the scene loads, so tm is null until loadSceneNow has returned.
        // The world owns the component; tm only points at it.
        world->registerScene(2, "timer", [this](World& w, Scene&) {
            GameObject& o = w.createObject("Timer");
            tm = &o.addComponent<TimeManager>();
            tm->timer = w.createObject("Clock", &o).addComponent<Text>();
            tm->timer->text = "--:--";
            tm->TimeSlider = w.createObject("Bar", &o).addComponent<Image>();
        });
        world->loadSceneNow(2);
        world->frame(0.1f);
    }
    void TearDown() override {
        // The world goes first, so anything its components leave in the statics while being
        // destroyed is cleared by the reset after it.
        world.reset();
        ClassRegistry::resetAllStatics();
    }
    Image& bar() { return *tm->TimeSlider; }
    const std::string& clock() { return tm->timer->text; }
    /// Runs with the timer on from `start` seconds for `seconds`, in frames of `dt`.
    void runFrom(float start, double seconds, float dt = 0.1f) {
        // Overwrites the starting time that the scene drew, which would otherwise differ between
        // runs. Adding 0.5 before the cast rounds the frame count: 130 s in 0.1 s frames gives
        // 1300, even if the division lands just under it.
        TimeManager::totalTime = start;
        TimeManager::istimerstart = true;
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) world->frame(dt);
    }
};

TEST_F(TimeManagerTest, StartsStoppedWithAWholeDrawnTimeAndAFullBar) {
    EXPECT_EQ(TimeManager::instance.get(), tm);
    EXPECT_FALSE(TimeManager::istimerstart);
    EXPECT_GE(TimeManager::totalTime, 180.0f);
    EXPECT_LE(TimeManager::totalTime, 239.0f);
    EXPECT_EQ(TimeManager::totalTime, static_cast<float>(static_cast<int>(TimeManager::totalTime)));
    EXPECT_EQ(bar().fillAmount(), 1.0f);
    EXPECT_EQ(clock(), "--:--");
    const float before = TimeManager::totalTime;
    for (int i = 0; i < 20; ++i) world->frame(0.1f);  // stopped: nothing moves
    EXPECT_EQ(TimeManager::totalTime, before);
    EXPECT_EQ(bar().fillAmount(), 1.0f);
}

TEST_F(TimeManagerTest, DisplayRoundsSecondsAndCarriesSixty) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Halves go to the even second: 0.5 gives 0, while 1.5 and 2.5 both give 2. Rounding comes
    // before the split into minutes, so 59.7 becomes 60 and shows as 01:00, not 00:60.
    for (const Case c : {Case{59.7f, "01:00"}, Case{125.2f, "02:05"}, Case{0.0f, "00:00"},
                         Case{0.5f, "00:00"}, Case{1.5f, "00:02"}, Case{2.5f, "00:02"},
                         Case{239.0f, "03:59"}, Case{600.0f, "10:00"}}) {
        tm->UpdateLevelTimer(c.seconds);
        EXPECT_EQ(clock(), c.text) << c.seconds;
    }
}

TEST_F(TimeManagerTest, BarTurnsRedBelowFourTenthsAndStopsTheTimerWhenEmpty) {
    const Color start = bar().color;
    bar().setFillAmount(0.4f);  // 0.4f is a hair above 0.4 at double precision
    tm->UpdateLevelTimer(100);
    EXPECT_EQ(bar().color, start);
    bar().setFillAmount(0.39999f);
    tm->UpdateLevelTimer(100);
    EXPECT_EQ(bar().color, Color::red());
    bar().setFillAmount(1);
    tm->UpdateLevelTimer(100);
    EXPECT_EQ(bar().color, Color::red()) << "nothing turns it back";

    EXPECT_FALSE(tm->isSoundPlayed);
    // The warning plays once, where the mark is set, and says so in a caption.
    auto& warning = world->createObject("Warning").addComponent<AudioSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->samples = {0.0f};
    clip->caption = "[Beeping]";
    warning.clip = clip;
    tm->timeoutAudio = &warning;
    auto& captions = world->addModule(std::make_unique<Captions>());
    // Low enough to set off the warning. The second call leaves the bar here, so only
    // isSoundPlayed keeps the clip from playing again.
    bar().setFillAmount(0.05f);
    tm->UpdateLevelTimer(100);
    EXPECT_TRUE(tm->isSoundPlayed);
    EXPECT_EQ(warning.playCount(), 1u);
    tm->UpdateLevelTimer(90);
    EXPECT_EQ(warning.playCount(), 1u);
    const auto heard = captions.take();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].text, "[Beeping]");

    TimeManager::istimerstart = true;
    bar().setFillAmount(0);
    tm->UpdateLevelTimer(100);
    EXPECT_FALSE(TimeManager::istimerstart);
}

TEST_F(TimeManagerTest, RedAfterAbout130SecondsOfRunning) {
    // After 1300 frames the bar is not yet red; six more, to 130.6 s, must take it under four
    // tenths.
    runFrom(239, 130.0);
    EXPECT_NE(bar().color, Color::red());
    for (int i = 0; i < 6; ++i) world->frame(0.1f);
    EXPECT_EQ(bar().color, Color::red());
}

TEST_F(TimeManagerTest, TwoHundredSecondsRunOutOnTheClockFirst) {
    // The time stops at exactly zero half a second after running out, while the bar still has some
    // fill left.
    runFrom(200, 200.5);
    EXPECT_EQ(clock(), "00:00");
    EXPECT_EQ(TimeManager::totalTime, 0.0f);
    EXPECT_EQ(GameManager::RemainingTime, 0);
    EXPECT_GT(bar().fillAmount(), 0.0f);
    for (int i = 0; i < 200; ++i) world->frame(0.1f);  // to 220.5 s
    EXPECT_EQ(bar().fillAmount(), 0.0f);
    EXPECT_EQ(clock(), "00:00");
    EXPECT_TRUE(TimeManager::istimerstart) << "the stop check needs a display refresh";
}

TEST_F(TimeManagerTest, TwoHundredThirtyNineSecondsStopWhenTheBarEmpties) {
    runFrom(239, 230.0, 1.0f / 60.0f);
    EXPECT_FALSE(TimeManager::istimerstart);
    EXPECT_EQ(clock(), "00:22");
    // 239 less 21.6 is about 217.4 s of running before the stop. The clock rounds the rest up to
    // 22, while RemainingTime drops the fraction and holds 21.
    EXPECT_NEAR(TimeManager::totalTime, 21.6f, 0.15f);
    EXPECT_EQ(GameManager::RemainingTime, 21);
}

TEST_F(TimeManagerTest, AContinueWithAnEmptyBarShowsOneMinuteAndStops) {
    runFrom(200, 230.0);
    ASSERT_EQ(bar().fillAmount(), 0.0f);
    TimeManager::totalTime = 60;
    TimeManager::istimerstart = true;
    // One frame takes 60 to about 59.9, which the clock rounds back to 01:00 and RemainingTime
    // cuts to 59. The same refresh finds the bar empty and clears the running flag.
    world->frame(0.1f);
    EXPECT_EQ(clock(), "01:00");
    EXPECT_FALSE(TimeManager::istimerstart);
    EXPECT_EQ(GameManager::RemainingTime, 59);
}

}  // namespace
