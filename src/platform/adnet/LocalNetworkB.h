#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/adnet/LocalAdContext.h"
#include "platform/adnet/NetworkB.h"

namespace cb {

/// Our local stand-in for network B: two placements, the default one and "rewardedVideo",
/// each loading in the background after start and again after every show. Its videos can
/// be skipped; a skip reports Skipped.
class LocalNetworkB : public NetworkB, public std::enable_shared_from_this<LocalNetworkB> {
public:
    explicit LocalNetworkB(std::weak_ptr<LocalAdContext> context) : context_(std::move(context)) {}

    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placement = {}) const override;
    void show(const std::string& placement = {}, ResultCallback onResult = {}) override;

    std::string gameId() const;
    bool testMode() const;
    bool initialized() const;

    static constexpr const char* DefaultPlacement = "default";
    static constexpr const char* RewardedPlacement = "rewardedVideo";

private:
    static std::string placementName(const std::string& placement);
    void refill(const std::string& name, double delay);
    void report(ResultCallback cb, ShowResult result);

    std::weak_ptr<LocalAdContext> context_;
    mutable std::mutex mutex_;
    std::string gameId_;
    bool testMode_ = false;
    bool initialized_ = false;
    std::map<std::string, bool> loaded_;
};

}  // namespace cb
