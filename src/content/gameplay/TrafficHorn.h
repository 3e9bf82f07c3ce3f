#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace cb {

/// A car held up behind the standing bus sounds its horn after a while, as drivers do:
/// once, and no car again for a while. Not while the bus stands by the game's own doing
/// (boarding, a cut-scene): only while the player holds it there.
class TrafficHorn : public Component {
    CB_CLASS(TrafficHorn, Component)
public:
    Ref<AudioSource> horn;
    float patience = 5;   // seconds a car waits right behind the standing bus before it honks
    float quiet = 20;     // seconds before any car honks again

    void update() override;

private:
    float waited_ = 0;
    float sinceHonk_ = 1e9f;
};

}  // namespace cb
