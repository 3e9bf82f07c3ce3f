#pragma once
#include "platform/core/Component.h"

namespace cb {

/// The failed-level panel: a full-screen ad (network A first), then its banner in place
/// of the top-right one.
/// Shows each time its object becomes active, hides each time it becomes inactive.
class FAilPauseComp : public Component {
    CB_CLASS(FAilPauseComp, Component)
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace cb
