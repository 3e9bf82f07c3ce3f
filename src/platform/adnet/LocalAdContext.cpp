/*
 * Deals out creative names in turn under the context's mutex, so the ads sharing a context share
 * one rotation.
 */
#include "platform/adnet/LocalAdContext.h"

#include "platform/core/AppIdentity.h"

namespace cb {

std::string LocalAdContext::nextCreative() {
    const std::vector<std::string>& creatives = appIdentity().adCreatives;
    std::lock_guard lock(mutex_);
    // An empty list must return here, as the modulo below would divide by zero.
    if (creatives.empty()) return appIdentity().title;
    return creatives[creative_++ % creatives.size()];
}

}  // namespace cb
