#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace cb {

/// A punch of the object's scale: it swells and settles back over `duration` seconds of
/// real time. Rewinding puts it back at rest and stops it.
class PunchTween : public Component {
    CB_CLASS(PunchTween, Component)
public:
    float duration = 0.5f;
    float strength = 0.35f;

    void play();
    void rewind();
    bool playing() const { return playing_; }
    float elapsed() const { return elapsed_; }

    void awake() override;
    void update() override;

private:
    glm::vec3 rest_{1.0f};
    float elapsed_ = 0;
    bool playing_ = false;
};

}  // namespace cb
