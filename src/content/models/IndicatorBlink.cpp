/*
 * Flashes an indicator by running a timer while the object's Animator is enabled, and passes the
 * result to show(), which drives either a lamp object or the graphic's colour.
 */
#include "content/models/IndicatorBlink.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"
#include "platform/ui/Graphic.h"

namespace cb::models {

CB_REFLECT(IndicatorBlink) {
    cls.field("blinksPerSecond", &IndicatorBlink::blinksPerSecond);
    cls.field("lamp", &IndicatorBlink::lamp);
    cls.field("litColor", &IndicatorBlink::litColor);
    cls.field("darkColor", &IndicatorBlink::darkColor);
}

void IndicatorBlink::start() { show(false); }

void IndicatorBlink::update() {
    const Animator* animator = getComponent<Animator>();
    if (!animator || !animator->enabled()) {
        phase_ = 0;  // the next run starts lit, as a real flasher does
        show(false);
        return;
    }
    // At 1.5 blinks per second the period is 0.667 s, lit for the first 0.333 s; a rate of zero or
    // less falls back to one second.
    const float period = blinksPerSecond > 0 ? 1.0f / blinksPerSecond : 1.0f;
    const bool on = std::fmod(phase_, period) < period * 0.5f;
    phase_ += time().deltaTime;
    show(on);
}

void IndicatorBlink::show(bool on) {
    lit_ = on;
    // A lamp that was set but is no longer alive is skipped, without falling back to the colour.
    if (lamp.isSet()) {
        if (lamp.alive() && lamp->activeSelf() != on) lamp->setActive(on);
    } else if (Graphic* g = getComponent<Graphic>()) {
        g->color = on ? litColor : darkColor;
    }
}

}  // namespace cb::models
