#pragma once
#include "platform/core/Component.h"

namespace cb {

/// The loading panel out of a level: clears the gameplay banners and shows the two top
/// large ones after asking for an interstitial.
/// Shows each time its object becomes active, hides each time it becomes inactive.
class GamePlayLoadingBanner : public Component {
    CB_CLASS(GamePlayLoadingBanner, Component)
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace cb
