#pragma once
#include <functional>
#include <string>

#include "platform/adnet/ShowResult.h"

namespace cb {

/// Ad network B: full-screen videos by placement. An empty placement is the default one.
class NetworkB {
public:
    using ResultCallback = std::function<void(ShowResult)>;
    virtual ~NetworkB() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady(const std::string& placement = {}) const = 0;
    /// The callback, when given, runs on a network thread when the video ends.
    virtual void show(const std::string& placement = {}, ResultCallback onResult = {}) = 0;
};

}  // namespace cb
