#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace cb {
class GameObject;
}

namespace cb::models {

/// Blinks an indicator while the Animator on the same object is enabled and holds it dark
/// while the Animator is disabled (or missing). A lamp blinks by switching its lit child
/// (`lamp`); an arrow icon without one blinks its graphic's colour.
class IndicatorBlink : public Component {
    CB_CLASS(IndicatorBlink, Component)
public:
    float blinksPerSecond = 1.5f;
    Ref<GameObject> lamp;
    Color litColor{0.3f, 1.0f, 0.35f, 1.0f};
    Color darkColor{1.0f, 1.0f, 1.0f, 0.25f};

    bool lit() const { return lit_; }

    void start() override;
    void update() override;

private:
    void show(bool on);

    float phase_ = 0;  // seconds into the current blinking run
    bool lit_ = false;
};

}  // namespace cb::models
