/*
 * Holds at most one full-screen ad and turns clock ticks and player input into its two callbacks,
 * countdownDone and dismissed. The callbacks run with the lock held; the mutex is recursive, so
 * they can call back into the screen on the same thread.
 */
#include "platform/adnet/AdScreen.h"

namespace cb {

bool AdScreen::present(Showing ad, Controls controls) {
    std::lock_guard lock(mutex_);
    if (current_) return false;
    // An ad with no countdown counts as played at once, so close reports it completed and skip
    // refuses it.
    played_ = ad.secondsLeft <= 0;
    current_ = std::move(ad);
    controls_ = std::move(controls);
    return true;
}

std::optional<AdScreen::Showing> AdScreen::showing() const {
    std::lock_guard lock(mutex_);
    return current_;
}

// The state is cleared before the callback runs, so the callback can present the next ad.
void AdScreen::dismiss(bool completed) {
    auto done = std::move(controls_.dismissed);
    current_.reset();
    controls_ = {};
    if (done) done(completed);
}

void AdScreen::endCountdown() {
    played_ = true;
    current_->secondsLeft = 0;
    current_->closable = true;
    if (auto cb = controls_.countdownDone) cb();
}

bool AdScreen::finish() {
    std::lock_guard lock(mutex_);
    if (!current_) return false;
    if (!played_) endCountdown();
    // A video that ends by itself (no close button of its own) leaves the screen at once.
    if (current_ && (current_->kind == "interstitial" || current_->network == "B")) dismiss(true);
    return true;
}

bool AdScreen::skip() {
    std::lock_guard lock(mutex_);
    if (!current_ || !current_->skippable || played_) return false;
    dismiss(false);
    return true;
}

bool AdScreen::close() {
    std::lock_guard lock(mutex_);
    if (!current_) return false;
    dismiss(played_);
    return true;
}

void AdScreen::tick(double seconds) {
    std::lock_guard lock(mutex_);
    if (!current_ || played_) return;
    current_->secondsLeft -= seconds;
    if (current_->secondsLeft <= 1e-9) {
        endCountdown();
        // countdownDone may already have closed the ad, hence the second look at current_.
        if (current_ && current_->network == "B") dismiss(true);
    }
}

}  // namespace cb
