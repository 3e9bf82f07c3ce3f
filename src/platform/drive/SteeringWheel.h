#pragma once
#include "platform/ui/Selectable.h"

namespace cb {

/// An on-screen steering wheel turned by dragging; springs back when let go.
class SteeringWheel : public Selectable {
    CB_CLASS(SteeringWheel, Selectable)
public:
    /// -1 full left .. 1 full right.
    float value = 0;
    bool held = false;
    /// Turns the wheel by the pointer's angle around its centre since the press.
    void drag(float startDegrees, float nowDegrees, float startValue) override;
    std::optional<float> dragValue() const override { return value; }
    /// The turn it shows: its own while a finger holds it, else the steering the bus in play
    /// is using, whichever control (or the lane keeping) gives it.
    float shownValue() const;
    /// The wheel turned by its value, edged so that it shows on a night street and a sunlit one.
    bool paint(WidgetPaint& p, const Rect& r, bool disabledAbove) const override;
    float maxAngle = 270;  // degrees of wheel turn at full lock
    void update() override;
};

}  // namespace cb
