#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cb {

/// The level's countdown: minutes and seconds on `timer`, and a time bar that drains at its
/// own fixed rate. Reaching zero ends the count, never the level.
class TimeManager : public Component {
    CB_CLASS(TimeManager, Component)
public:
    static Ref<TimeManager> instance;
    /// The run switch and the seconds left, shared with the trip, outcome, fuel and pause.
    static bool istimerstart;
    static float totalTime;
    static void resetStatics();
    /// The time bar's fill lost per running second, whatever the clock shows.
    static constexpr float barDrainPerSecond = 0.0046f;

    Ref<Text> timer;
    bool isSoundPlayed = false;
    Ref<AudioSource> timeoutAudio;
    Ref<Image> TimeSlider;

    void awake() override;
    void start() override;
    void update() override;

    /// Writes "mm:ss" for `totalSeconds` and applies the bar's thresholds.
    void UpdateLevelTimer(float totalSeconds);
};

}  // namespace cb
