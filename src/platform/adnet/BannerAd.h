#pragma once
#include "platform/adnet/AdPosition.h"
#include "platform/adnet/AdRequest.h"
#include "platform/adnet/AdSize.h"

namespace cb {

/// A network A banner, created from a unit, a size and a position.
class BannerAd {
public:
    virtual ~BannerAd() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;

    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;
    /// Loaded and shown: what the renderer draws.
    virtual bool visible() const = 0;
};

}  // namespace cb
