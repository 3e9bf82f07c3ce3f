#pragma once
#include <memory>
#include <string>

#include "platform/adnet/InterstitialAd.h"
#include "platform/adnet/LocalFullScreenAd.h"

namespace cb {

/// Network A's interstitial on our local network: a load takes a while and fills or fails
/// by the settings; shown, it covers the screen until its close button is pressed.
class LocalInterstitialAd : public LocalFullScreenAd<InterstitialAd, LocalInterstitialAd> {
public:
    LocalInterstitialAd(std::weak_ptr<LocalAdContext> context, std::string unitId);

    void show() override;
};

}  // namespace cb
