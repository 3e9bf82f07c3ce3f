#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace cb {

/// Blinks the bus's own indicator lamps with its controller's indicator state, so that the
/// lamps outside agree with the arrows on the dashboard; lights the reversing lamps and
/// sounds the reversing beep while the bus backs up.
class BusLamps : public Component {
    CB_CLASS(BusLamps, Component)
public:
    /// Looped while reversing.
    Ref<AudioSource> reverseBeep;
    void update() override;
    void onDisable() override;
};

}  // namespace cb
