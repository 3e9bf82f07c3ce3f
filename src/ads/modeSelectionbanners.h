#pragma once
#include "platform/core/Component.h"

namespace cb {

/// The two bottom corner banners of the mode selection screen.
/// Shows each time its object becomes active, hides each time it becomes inactive.
class modeSelectionbanners : public Component {
    CB_CLASS(modeSelectionbanners, Component)
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace cb
