#pragma once
#include <compare>
#include <cstdint>

namespace cb {

/// A weak reference into one of PhysicsWorld's tables: slot index plus the generation the
/// slot had when the handle was made. Once the thing is removed its slot's generation
/// moves on, so an old handle is detectably dead instead of naming whatever reuses the slot.
template <class Tag>
struct PhysicsHandle {
    static constexpr std::uint32_t kNoIndex = 0xffffffffu;
    std::uint32_t index = kNoIndex;
    std::uint32_t generation = 0;

    /// True when the handle was ever issued; whether it is still alive asks the world.
    bool isSet() const { return index != kNoIndex; }
    auto operator<=>(const PhysicsHandle&) const = default;
};

using BodyHandle = PhysicsHandle<struct BodyTag>;
using TriggerHandle = PhysicsHandle<struct TriggerTag>;

}  // namespace cb
