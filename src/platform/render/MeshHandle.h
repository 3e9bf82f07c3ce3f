#pragma once
#include <cstdint>

namespace cb {

/// A mesh uploaded to the GPU. A released handle stays invalid even when its slot is reused.
struct MeshHandle {
    std::uint32_t slot = 0;  // 0 means none
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    bool operator==(const MeshHandle&) const = default;
};

/// A set of static meshes merged into chunks (see StaticBatch).
struct BatchHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const BatchHandle&) const = default;
};

}  // namespace cb
