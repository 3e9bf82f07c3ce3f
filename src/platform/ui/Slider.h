#pragma once
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

namespace cb {

class Slider : public Selectable {
    CB_CLASS(Slider, Selectable)
public:
    float minValue = 0;
    float maxValue = 1;
    Event<float> onValueChanged;
    /// The image that shows the value: drawn filled to the value's share of the range.
    Ref<Image> fillRect;

    float value() const { return value_; }
    /// Moves the slider; the value-changed event runs when the value really changes.
    void setValue(float v);
    /// Moves it without the event.
    void setValueWithoutNotify(float v);

private:
    float value_ = 0;
};

}  // namespace cb
