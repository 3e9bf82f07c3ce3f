#pragma once

namespace cb {

/// A banner size in density-independent pixels.
struct AdSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

/// The standard banner and the medium rectangle.
inline constexpr AdSize BannerSize{320, 50};
inline constexpr AdSize MediumRectangleSize{300, 250};

}  // namespace cb
