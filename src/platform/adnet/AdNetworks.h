#pragma once
#include <memory>

#include "platform/adnet/LocalAdContext.h"
#include "platform/adnet/LocalNetworkA.h"
#include "platform/adnet/LocalNetworkB.h"
#include "platform/core/Module.h"

namespace cb {

class World;

/// The engine's two ad networks, here our local ones. Once a frame it moves the networks'
/// clock (by real time: ads play in real time) and the video countdown on; the callbacks
/// that fall due run on the network thread while the frame goes on, and are done before the
/// frame ends, so what they post reaches the main thread at the start of the next frame.
class AdNetworks : public Module {
public:
    explicit AdNetworks(AdSettings settings = AdSettings::fromEnvironment());
    ~AdNetworks() override;

    /// The world's networks, added with the default settings on first use.
    static AdNetworks& of(World& world);

    NetworkA& a() { return *a_; }
    NetworkB& b() { return *b_; }
    LocalNetworkA& localA() { return *a_; }
    LocalNetworkB& localB() { return *b_; }
    AdScreen& screen() { return context_->screen; }
    AdSettings settings() const { return context_->settings(); }
    template <class F>
    void configure(F&& change) {
        context_->configure(std::forward<F>(change));
    }
    /// A runner control ("A", "banner", "nofill"); false when unknown.
    bool control(std::string_view network, std::string_view kind, std::string_view value);

    /// Moves the networks on by `seconds` and waits for the callbacks that fell due.
    void advance(double seconds);

    void beforeUpdate(World& world) override;
    void afterLateUpdate(World& world) override;

private:
    std::shared_ptr<LocalAdContext> context_;
    std::unique_ptr<LocalNetworkA> a_;
    std::shared_ptr<LocalNetworkB> b_;
};

}  // namespace cb
