#pragma once
#include "platform/core/Component.h"

namespace cb {

/// The pause panel: a full-screen ad (network B first), then its banner in place of the
/// top-right one.
/// Shows each time its object becomes active, hides each time it becomes inactive.
class Pauseadds : public Component {
    CB_CLASS(Pauseadds, Component)
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace cb
