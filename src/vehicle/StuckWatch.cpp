#include "vehicle/StuckWatch.h"

namespace cb {

namespace {
// Pedal seconds between two kept places: enough to see a bus move on.
constexpr float kStep = 0.1f;
}  // namespace

void StuckWatch::update(float dt, glm::vec2 at, bool pedal) {
    now_ = at;
    if (!pedal) return;
    held_ += dt;
    if (samples_.empty() || held_ - samples_.back().held >= kStep) samples_.push_back({held_, at});
    // Keep one place from before the window, so that it spans `after` whole.
    while (samples_.size() > 1 && samples_[1].held <= held_ - after) samples_.pop_front();
}

void StuckWatch::reset() {
    samples_.clear();
    held_ = 0;
}

bool StuckWatch::stuck() const {
    if (held_ < after || samples_.empty() || samples_.front().held > held_ - after + kStep) return false;
    for (const Sample& s : samples_)
        if (glm::length(s.at - now_) > progress) return false;
    return true;
}

}  // namespace cb
