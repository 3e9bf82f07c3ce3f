#pragma once
#include <deque>

#include <glm/glm.hpp>

namespace cb {

/// Notices a bus that is going nowhere: a pedal held for `after` seconds in all, during
/// which the bus never got `progress` metres away from where it is now.
///
/// The seconds are those of the last `after` seconds of pedal, however long ago they began,
/// so a bus that ran into something and creeps against it, or was let go and pressed again,
/// is noticed as soon as it has pushed long enough.
class StuckWatch {
public:
    float after = 6.0f;
    float progress = 3.0f;

    /// One frame of `dt` seconds: where the bus is, and whether a pedal is held.
    void update(float dt, glm::vec2 at, bool pedal);
    void reset();
    bool stuck() const;

private:
    struct Sample {
        float held;  // seconds of pedal up to here
        glm::vec2 at;
    };
    std::deque<Sample> samples_;
    float held_ = 0;
    glm::vec2 now_{0.0f};
};

}  // namespace cb
