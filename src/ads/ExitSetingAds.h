#pragma once
#include "platform/core/Component.h"

namespace cb {

/// The two bottom corner banners of the exit and settings panels.
/// Shows each time its object becomes active, hides each time it becomes inactive.
class ExitSetingAds : public Component {
    CB_CLASS(ExitSetingAds, Component)
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace cb
