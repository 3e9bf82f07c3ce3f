/*
 * Runs network B's videos by placement, with a loaded flag for each name. Initialize schedules the
 * first refills, show clears the flag once the screen accepts the video, and dismissal reports the
 * result and schedules the next refill. Results and refills go through the worker, and the mutex
 * is not held while calling the context.
 */
#include "platform/adnet/LocalNetworkB.h"

namespace cb {

std::string LocalNetworkB::placementName(const std::string& placement) {
    return placement.empty() ? DefaultPlacement : placement;
}

void LocalNetworkB::initialize(const std::string& gameId, bool testMode) {
    auto ctx = context_.lock();
    {
        std::lock_guard lock(mutex_);
        gameId_ = gameId;
        testMode_ = testMode;
        initialized_ = !gameId.empty();  // no game, no videos
        // Starting again forgets earlier loads, so both placements must refill before they are
        // ready.
        loaded_.clear();
    }
    if (!ctx || gameId.empty()) return;
    const double delay = ctx->settings().loadSeconds;
    refill(DefaultPlacement, delay);
    refill(RewardedPlacement, delay);
}

void LocalNetworkB::refill(const std::string& name, double delay) {
    auto ctx = context_.lock();
    if (!ctx) return;
    // A weak pointer keeps a waiting refill from holding the network alive; if the network has
    // gone, the task does nothing.
    std::weak_ptr<LocalNetworkB> weak = shared_from_this();
    ctx->worker.schedule(delay, [weak, name] {
        if (auto self = weak.lock()) {
            std::lock_guard lock(self->mutex_);
            self->loaded_[name] = true;
        }
    });
}

bool LocalNetworkB::isReady(const std::string& placement) const {
    auto ctx = context_.lock();
    if (!ctx) return false;
    const std::string name = placementName(placement);
    const AdSettings s = ctx->settings();
    // Each known placement follows its own setting, and an unknown name does not fill. The
    // settings are read on each call, so switching one off makes a loaded placement unready at
    // once.
    const bool fills = name == DefaultPlacement ? s.defaultReady
                                                : name == RewardedPlacement && s.rewardedVideoReady;
    if (!fills || ctx->screen.showing()) return false;
    std::lock_guard lock(mutex_);
    auto it = loaded_.find(name);
    return initialized_ && it != loaded_.end() && it->second;
}

// Posts the result to the worker, so the caller's callback does not run inside show, even for an
// immediate failure.
void LocalNetworkB::report(ResultCallback cb, ShowResult result) {
    auto ctx = context_.lock();
    if (!ctx || !cb) return;
    ctx->worker.schedule(0, [cb, result] { cb(result); });
}

void LocalNetworkB::show(const std::string& placement, ResultCallback onResult) {
    auto ctx = context_.lock();
    if (!ctx) return;
    const std::string name = placementName(placement);
    if (!isReady(placement)) {
        report(onResult, ShowResult::Failed);
        return;
    }
    const AdSettings s = ctx->settings();
    std::weak_ptr<LocalNetworkB> weak = shared_from_this();
    AdScreen::Showing ad{"B", name, ctx->nextCreative(), s.videoSeconds, false, true};
    AdScreen::Controls controls;
    const double reload = s.loadSeconds;
    controls.dismissed = [weak, name, onResult, reload](bool completed) {
        auto self = weak.lock();
        if (!self) return;
        // The result is queued before the refill, so it comes first even when the reload delay is
        // 0. With a reload of 2 seconds, the placement can be ready again 2 seconds after
        // dismissal on the networks' clock.
        self->report(onResult, completed ? ShowResult::Finished : ShowResult::Skipped);
        self->refill(name, reload);
    };
    // The screen can still refuse after isReady has agreed; the loaded flag then stays set, so the
    // placement can be tried again.
    if (!ctx->screen.present(std::move(ad), std::move(controls))) {
        report(onResult, ShowResult::Failed);
        return;
    }
    std::lock_guard lock(mutex_);
    loaded_[name] = false;
}

std::string LocalNetworkB::gameId() const {
    std::lock_guard lock(mutex_);
    return gameId_;
}

bool LocalNetworkB::testMode() const {
    std::lock_guard lock(mutex_);
    return testMode_;
}

bool LocalNetworkB::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

}  // namespace cb
