#pragma once
#include <mutex>
#include <string>

#include "platform/adnet/AdScreen.h"
#include "platform/adnet/AdSettings.h"
#include "platform/adnet/AdWorker.h"

namespace cb {

/// What the two local networks share: their settings, their thread and the screen their
/// full-screen ads appear on.
class LocalAdContext {
public:
    explicit LocalAdContext(AdSettings s = {}) : settings_(std::move(s)) {}

    AdSettings settings() const {
        std::lock_guard lock(mutex_);
        return settings_;
    }
    template <class F>
    void configure(F&& change) {
        std::lock_guard lock(mutex_);
        change(settings_);
    }
    /// The next creative, rotating over those the program names (AppIdentity::adCreatives).
    std::string nextCreative();

    AdWorker worker;
    AdScreen screen;

private:
    mutable std::mutex mutex_;
    AdSettings settings_;
    unsigned creative_ = 0;
};

}  // namespace cb
