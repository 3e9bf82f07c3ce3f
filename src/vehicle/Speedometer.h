#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cb {

/// The driving screen's speed in km/h, with a dial that fills with it, and the gear: D
/// driving forward, R while reversing, both dim with the engine off.
class Speedometer : public Component {
    CB_CLASS(Speedometer, Component)
public:
    Ref<Text> speedText;
    Ref<Image> dial;
    Ref<Text> driveGear, reverseGear;
    float fullScale = 80;  // km/h of a full dial
    Color litGear = Color::bytes(46, 204, 113);
    Color litReverse = Color::bytes(255, 184, 28);
    Color dimGear{1, 1, 1, 0.28f};

    void update() override;
};

}  // namespace cb
