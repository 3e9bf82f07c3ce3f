#pragma once
#include <cstdint>

namespace cb {

/// Axes along which a body may not move or about which it may not turn (world axes).
enum class BodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = 0x07,
    FreezeRotation = 0x38,
    FreezeAll = 0x3f,
};

constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
    return static_cast<BodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool hasAny(BodyConstraints set, BodyConstraints bits) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(bits)) != 0;
}

}  // namespace cb
