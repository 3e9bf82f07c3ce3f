/*
 * Sets the Image's alpha to the peak on enabling, then lowers it linearly to zero on unscaled
 * time, so that a stopped game clock does not hold the flash.
 */
#include "content/gameplay/FlashFade.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace cb {

CB_REFLECT(FlashFade) {}

void FlashFade::onEnable() {
    t_ = 0;
    if (auto* img = gameObject().getComponent<Image>()) img->color.a = peak;
}

void FlashFade::update() {
    t_ += time().unscaledDeltaTime;
    if (auto* img = gameObject().getComponent<Image>())
        img->color.a = peak * std::max(0.0f, 1.0f - t_ / fadeSeconds);
}

}  // namespace cb
