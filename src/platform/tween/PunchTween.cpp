/*
 * Swings an object's scale in a fading sine and ends on the scale read in awake(). play() restarts
 * the clock, and update() moves it on and stops it.
 */
#include "platform/tween/PunchTween.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace cb {

CB_REFLECT(PunchTween) {
    cls.method("play", &PunchTween::play);
    cls.method("rewind", &PunchTween::rewind);
    cls.property("playing", &PunchTween::playing);
}

void PunchTween::awake() { rest_ = transform().localScale; }

void PunchTween::play() {
    elapsed_ = 0;
    playing_ = true;
}

void PunchTween::rewind() {
    playing_ = false;
    elapsed_ = 0;
    transform().localScale = rest_;
}

void PunchTween::update() {
    if (!playing_) return;
    elapsed_ += time().unscaledDeltaTime;
    // With duration 0.5, 0.25 s gives t = 0.5: the sine is -1, s is -0.175 and the scale dips to
    // 0.825 of rest.
    const float t = std::min(1.0f, elapsed_ / duration);
    // A damped swing: big at first, settling to rest.
    const float s = strength * std::sin(t * 3.14159265f * 3) * (1 - t);
    transform().localScale = rest_ * (1 + s);
    if (t >= 1) {
        playing_ = false;
        transform().localScale = rest_;
    }
}

}  // namespace cb
