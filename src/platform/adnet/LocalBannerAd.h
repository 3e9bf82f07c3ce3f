#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "platform/adnet/BannerAd.h"
#include "platform/adnet/LocalAdContext.h"

namespace cb {

/// Network A's banner on our local network: drawn at its anchor in its size once it has
/// loaded and while it is shown.
class LocalBannerAd : public BannerAd, public std::enable_shared_from_this<LocalBannerAd> {
public:
    LocalBannerAd(std::weak_ptr<LocalAdContext> context, std::string unitId, AdSize size,
                  AdPosition position);

    void load(const AdRequest& request) override;
    void show() override;
    void hide() override;
    void destroy() override;

    AdSize size() const override { return size_; }
    AdPosition position() const override { return position_; }
    bool visible() const override;

    const std::string& unitId() const { return unitId_; }
    bool loaded() const;
    bool shown() const;
    const std::string& creative() const { return creative_; }

private:
    std::weak_ptr<LocalAdContext> context_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    std::string creative_;
    mutable std::mutex mutex_;
    bool loaded_ = false;
    bool shown_ = true;  // a new banner shows as soon as it loads, unless hidden
    bool destroyed_ = false;
};

}  // namespace cb
