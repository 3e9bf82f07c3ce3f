#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "platform/adnet/AdEventArgs.h"
#include "platform/adnet/AdRequest.h"
#include "platform/adnet/LocalAdContext.h"

namespace cb {

/// What network A's two full-screen ads on our local network share: a load that fills or
/// fails by the settings after a while, one showing per load, destruction that silences
/// their handlers, and handlers called on the network's thread. `Ad` is the interface
/// (InterstitialAd or RewardedAd), `Self` the ad class built on this one.
template <class Ad, class Self>
class LocalFullScreenAd : public Ad, public std::enable_shared_from_this<Self> {
public:
    using Handler = typename Ad::Handler;

    void load(const AdRequest&) override {
        auto ctx = context_.lock();
        if (!ctx || destroyed()) return;
        const AdSettings s = ctx->settings();
        std::string failure = unitId_.empty() ? "Ad unit id is empty" : !(s.*fill_) ? "No fill" : "";
        auto keep = this->shared_from_this();
        ctx->worker.schedule(s.loadSeconds, [keep, failure] {
            LocalFullScreenAd& self = *keep;
            {
                std::lock_guard lock(self.mutex_);
                if (self.destroyed_) return;
                self.loaded_ = failure.empty();
            }
            auto& handler = failure.empty() ? self.onAdLoaded : self.onAdFailedToLoad;
            if (handler) handler(keep, AdEventArgs{failure});
        });
    }
    bool isLoaded() const override {
        std::lock_guard lock(mutex_);
        return loaded_ && !destroyed_;
    }
    void destroy() override {
        std::lock_guard lock(mutex_);
        destroyed_ = true;
        loaded_ = false;
    }

    const std::string& unitId() const { return unitId_; }
    bool destroyed() const {
        std::lock_guard lock(mutex_);
        return destroyed_;
    }

protected:
    /// `fill` names the setting that says whether this kind of ad fills.
    LocalFullScreenAd(std::weak_ptr<LocalAdContext> context, std::string unitId, bool AdSettings::*fill)
        : context_(std::move(context)), unitId_(std::move(unitId)), fill_(fill) {}

    std::shared_ptr<LocalAdContext> context() const { return context_.lock(); }

    /// Calls a handler on the network's thread after `delay` seconds, unless destroyed.
    void fire(Handler Ad::*which, AdEventArgs args, double delay) {
        schedule(delay, [which, args](const std::shared_ptr<Self>& self) {
            auto& handler = static_cast<Ad&>(*self).*which;
            if (handler) handler(self, args);
        });
    }
    /// Runs `work` on the network's thread after `delay` seconds, unless destroyed by then.
    template <class F>
    void schedule(double delay, F work) {
        auto ctx = context_.lock();
        if (!ctx) return;
        // Work in flight keeps its ad alive, as a showing ad is kept by the network.
        auto keep = this->shared_from_this();
        ctx->worker.schedule(delay, [keep, work] {
            if (!keep->destroyed()) work(keep);
        });
    }
    /// Puts a loaded ad on the screen: it is shown once, and says it is opening.
    void present(AdScreen& screen, AdScreen::Showing ad, AdScreen::Controls controls) {
        if (!screen.present(std::move(ad), std::move(controls))) return;
        {
            std::lock_guard lock(mutex_);
            loaded_ = false;
        }
        fire(&Ad::onAdOpening, {}, 0);
    }

private:
    std::weak_ptr<LocalAdContext> context_;
    std::string unitId_;
    bool AdSettings::*fill_;
    mutable std::mutex mutex_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

}  // namespace cb
