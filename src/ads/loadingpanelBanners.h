#pragma once
#include "platform/core/Component.h"

namespace cb {

/// The loading panel out of the menu: clears the menu banners and shows the two top large
/// ones after asking for an interstitial.
/// Shows each time its object becomes active, hides each time it becomes inactive.
class loadingpanelBanners : public Component {
    CB_CLASS(loadingpanelBanners, Component)
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace cb
