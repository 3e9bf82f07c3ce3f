#pragma once
#include "platform/core/Component.h"

namespace cb {

/// Blinks the bus's own indicator lamps with its controller's indicator state, so that the
/// lamps outside agree with the arrows on the dashboard.
class BusLamps : public Component {
    CB_CLASS(BusLamps, Component)
public:
    void update() override;
};

}  // namespace cb
