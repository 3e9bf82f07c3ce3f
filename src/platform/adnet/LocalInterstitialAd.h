#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "platform/adnet/InterstitialAd.h"
#include "platform/adnet/LocalAdContext.h"

namespace cb {

/// Network A's interstitial on our local network: a load takes a while and fills or fails
/// by the settings; shown, it covers the screen until its close button is pressed.
class LocalInterstitialAd : public InterstitialAd,
                            public std::enable_shared_from_this<LocalInterstitialAd> {
public:
    LocalInterstitialAd(std::weak_ptr<LocalAdContext> context, std::string unitId);

    void load(const AdRequest& request) override;
    bool isLoaded() const override;
    void show() override;
    void destroy() override;

    const std::string& unitId() const { return unitId_; }
    bool destroyed() const;

private:
    void fire(Handler InterstitialAd::*which, AdEventArgs args, double delay);

    std::weak_ptr<LocalAdContext> context_;
    std::string unitId_;
    mutable std::mutex mutex_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

}  // namespace cb
