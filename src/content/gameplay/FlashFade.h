#pragma once
#include "platform/core/Component.h"

namespace cb {

/// A screen flash: bright when its panel is switched on, fading out within a moment, so that
/// the cut-scene behind it stays visible while the panel is up.
class FlashFade : public Component {
    CB_CLASS(FlashFade, Component)
public:
    float peak = 0.9f;
    float fadeSeconds = 0.45f;
    void onEnable() override;
    void update() override;

private:
    float t_ = 0;
};

}  // namespace cb
