/*
 * Runs a level's clock as two separate counts, a text and a bar. While istimerstart is set, update
 * takes the frame time off totalTime, lets UpdateLevelTimer write the text and judge the bar, then
 * drains the bar and passes the whole seconds to GameManager. An empty bar clears the switch.
 * Switch and seconds are static, so GameManager can change them directly.
 */
#include "level/TimeManager.h"

#include <cmath>
#include <cstdio>

#include "level/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace cb {

Ref<TimeManager> TimeManager::instance;
bool TimeManager::istimerstart = false;
float TimeManager::totalTime = 0;

// Statics outlive the component, so they are put back by hand.
void TimeManager::resetStatics() {
    instance.reset();
    istimerstart = false;
    totalTime = 0;
}

CB_REFLECT(TimeManager) {
    cls.field("timer", &TimeManager::timer);
    cls.field("isSoundPlayed", &TimeManager::isSoundPlayed);
    cls.field("timeoutAudio", &TimeManager::timeoutAudio);
    cls.field("TimeSlider", &TimeManager::TimeSlider);
    cls.staticField("instance", &TimeManager::instance);
    cls.staticField("istimerstart", &TimeManager::istimerstart);
    cls.staticField("totalTime", &TimeManager::totalTime);
    cls.method("UpdateLevelTimer", &TimeManager::UpdateLevelTimer);
    cls.resetStatics(&TimeManager::resetStatics);
}

void TimeManager::awake() {
    // The first live instance wins; a later one takes over only when that is gone.
    if (!instance.alive()) instance = this;
}

void TimeManager::start() {
    // The switch is shared across scene loads; a new level starts with the clock stopped.
    istimerstart = false;
    totalTime = static_cast<float>(random().range(180, 240));
    TimeSlider->setFillAmount(totalTime);
}

void TimeManager::update() {
    if (!istimerstart) return;
    const float dt = time().deltaTime;
    if (totalTime > 0) {
        totalTime -= dt;
        if (totalTime < 0) totalTime = 0;
        UpdateLevelTimer(totalTime);
    }
    // Drained after the thresholds were judged, so they act one frame later. A fill of 1 lasts
    // about 217 seconds.
    TimeSlider->setFillAmount(TimeSlider->fillAmount() - barDrainPerSecond * dt);
    GameManager::RemainingTime = static_cast<std::int32_t>(totalTime);
}

void TimeManager::UpdateLevelTimer(float totalSeconds) {
    int minutes = static_cast<int>(std::floor(totalSeconds / 60.0f));
    // nearbyint rounds a half to the even neighbour under the default rounding mode.
    int seconds = static_cast<int>(std::nearbyint(std::fmod(totalSeconds, 60.0f)));
    // Rounding can reach 60: 119.7 seconds gives 1 minute and 60, carried to "02:00".
    if (seconds == 60) {
        seconds = 0;
        minutes += 1;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
    timer->text = buf;

    const double fill = TimeSlider->fillAmount();
    if (fill <= 0.4) TimeSlider->color = Color::red();
    // The once-only mark is where the warning plays: the last tenth of the bar.
    if (fill > 0 && fill < 0.1 && !isSoundPlayed) {
        isSoundPlayed = true;
        if (timeoutAudio) timeoutAudio->play();
    }
    if (fill <= 0) istimerstart = false;
}

}  // namespace cb
