#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace cb {

class Slider : public Selectable {
    CB_CLASS(Slider, Selectable)
public:
    float minValue = 0;
    float maxValue = 1;
    Event<float> onValueChanged;

    float value() const { return value_; }
    /// Moves the slider; the value-changed event runs when the value really changes.
    void setValue(float v);
    /// Moves it without the event.
    void setValueWithoutNotify(float v);

private:
    float value_ = 0;
};

}  // namespace cb
