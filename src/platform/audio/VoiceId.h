#pragma once
#include <cstdint>

namespace cb {

/// Handle of a mixer voice. The generation makes a handle to a destroyed voice harmless:
/// every call with it is ignored instead of touching whichever voice reused the slot.
struct VoiceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 never names a voice

    bool valid() const { return generation != 0; }
    friend bool operator==(VoiceId, VoiceId) = default;
};

}  // namespace cb
