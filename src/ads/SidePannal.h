#pragma once
#include "platform/core/Component.h"

namespace cb {

/// Shows the bottom-left large banner while the side panel is open.
/// Shows each time its object becomes active, hides each time it becomes inactive.
class SidePannal : public Component {
    CB_CLASS(SidePannal, Component)
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace cb
