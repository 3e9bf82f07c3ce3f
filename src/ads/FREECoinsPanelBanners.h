#pragma once
#include "platform/core/Component.h"

namespace cb {

/// The two bottom corner banners of the free-coins panel.
/// Shows each time its object becomes active, hides each time it becomes inactive.
class FREECoinsPanelBanners : public Component {
    CB_CLASS(FREECoinsPanelBanners, Component)
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace cb
