/*
 * Tracks a banner through loaded, shown and destroyed flags under the banner's own mutex. A load
 * reads the settings at once and sets its flag later on the worker, while show and hide take
 * effect directly, before or after the load.
 */
#include "platform/adnet/LocalBannerAd.h"

namespace cb {

LocalBannerAd::LocalBannerAd(std::weak_ptr<LocalAdContext> context, std::string unitId, AdSize size,
                             AdPosition position)
    : context_(std::move(context)), unitId_(std::move(unitId)), size_(size), position_(position) {
    if (auto ctx = context_.lock()) creative_ = ctx->nextCreative();
}

void LocalBannerAd::load(const AdRequest&) {
    auto ctx = context_.lock();
    if (!ctx) return;
    const AdSettings s = ctx->settings();
    // The outcome is fixed when load is called, so settings changed during the wait do not alter
    // it.
    const bool fills = !unitId_.empty() && s.bannerFill;
    auto keep = shared_from_this();
    ctx->worker.schedule(s.loadSeconds, [keep, fills] {
        auto self = keep;
        if (!self) return;
        std::lock_guard lock(self->mutex_);
        // A load without a fill also clears an earlier fill, and a result arriving after destroy
        // is dropped.
        if (!self->destroyed_) self->loaded_ = fills;
    });
}

void LocalBannerAd::show() {
    std::lock_guard lock(mutex_);
    shown_ = true;
}

void LocalBannerAd::hide() {
    std::lock_guard lock(mutex_);
    shown_ = false;
}

void LocalBannerAd::destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    loaded_ = false;
}

bool LocalBannerAd::visible() const {
    std::lock_guard lock(mutex_);
    return loaded_ && shown_ && !destroyed_;
}

bool LocalBannerAd::loaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

bool LocalBannerAd::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

}  // namespace cb
