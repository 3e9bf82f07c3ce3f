/*
 * Owns the two local networks and the context they share, and moves its screen and worker on with
 * time. A frame splits this in two: beforeUpdate advances the clock and afterLateUpdate waits for
 * the callbacks, while advance does both in one call.
 */
#include "platform/adnet/AdNetworks.h"

#include "platform/core/World.h"

namespace cb {

AdNetworks::AdNetworks(AdSettings settings)
    : context_(std::make_shared<LocalAdContext>(std::move(settings))),
      a_(std::make_unique<LocalNetworkA>(context_)),
      b_(std::make_shared<LocalNetworkB>(context_)) {}

AdNetworks::~AdNetworks() {
    // No callback may run once the world that receives them is going.
    context_->worker.stop();
}

AdNetworks& AdNetworks::of(World& world) {
    if (auto* n = world.module<AdNetworks>()) return *n;
    return world.addModule(std::make_unique<AdNetworks>());
}

bool AdNetworks::control(std::string_view network, std::string_view kind, std::string_view value) {
    bool ok = false;
    // The lambda fills ok, so it holds the answer only once configure has run it.
    context_->configure([&](AdSettings& s) { ok = s.control(network, kind, value); });
    return ok;
}

void AdNetworks::advance(double seconds) {
    context_->screen.tick(seconds);
    context_->worker.advance(seconds);
    context_->worker.settle();
}

void AdNetworks::beforeUpdate(World& world) {
    const double dt = world.time().unscaledDeltaTime;
    context_->screen.tick(dt);
    context_->worker.advance(dt);
}

void AdNetworks::afterLateUpdate(World&) {
    context_->worker.settle();
}

}  // namespace cb
