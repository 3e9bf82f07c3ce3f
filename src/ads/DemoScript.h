#pragma once
#include "platform/core/Component.h"

namespace cb {

/// A test screen whose buttons call the ad service directly.
class DemoScript : public Component {
    CB_CLASS(DemoScript, Component)
public:
    void ShowInterstitial();
    void ShowBanner();
    void ShowBannerLarge();
    void HideBanner();
    void HideBannerLarge();
};

}  // namespace cb
