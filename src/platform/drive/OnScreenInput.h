#pragma once
#include "platform/core/Component.h"
#include "platform/drive/SteeringWheel.h"
#include "platform/ui/Button.h"

namespace cb {


/// The six on-screen control slots the vehicle reads: pedals, arrows, hand brake (held
/// buttons) and the steering wheel. A level's layout fills them.
class OnScreenInput : public Component {
    CB_CLASS(OnScreenInput, Component)
public:
    Ref<Button> accelerator;
    Ref<Button> brake;
    Ref<Button> steerRight;
    Ref<Button> steerLeft;
    Ref<Button> handBrake;
    Ref<SteeringWheel> steeringWheel;

    /// What the slots ask for right now.
    float throttle() const { return held(accelerator) ? 1.0f : 0.0f; }
    float brakeAmount() const { return held(brake) ? 1.0f : 0.0f; }
    float steer() const;
    /// The arrow buttons' share of steer() (-1, 0, 1), and the wheel's.
    float arrowSteer() const;
    float wheelSteer() const;
    bool wheelHeld() const;
    bool handBrakeHeld() const { return held(handBrake); }

private:
    static bool held(const Ref<Button>& b) {
        const Button* p = b.get();
        return p && p->pressed && p->isActiveAndEnabled();
    }
};

}  // namespace cb
