#pragma once
#include <functional>
#include <memory>

#include "platform/adnet/AdEventArgs.h"
#include "platform/adnet/AdRequest.h"

namespace cb {

/// A network A full-screen ad. Handlers are called on a network thread, never the main one.
class InterstitialAd {
public:
    using Handler =
        std::function<void(const std::shared_ptr<InterstitialAd>& sender, const AdEventArgs&)>;
    virtual ~InterstitialAd() = default;

    Handler onAdLoaded, onAdFailedToLoad, onAdOpening, onAdClosed, onAdLeavingApplication;

    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
};

}  // namespace cb
