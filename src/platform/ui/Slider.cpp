/*
 * Keeps the value between minValue and maxValue. setValue() compares after clamping, so pushing
 * past an end already reached raises no event.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

namespace cb {

CB_REFLECT(Slider) { cls.property("value", &Slider::value, &Slider::setValue); }

void Slider::setValueWithoutNotify(float v) { value_ = std::clamp(v, minValue, maxValue); }

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    if (value_ != before) onValueChanged.invoke(world(), value_);
}

}  // namespace cb
