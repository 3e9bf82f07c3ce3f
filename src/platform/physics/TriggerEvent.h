#pragma once
#include <cstdint>

#include "platform/physics/PhysicsHandle.h"

namespace cb {

/// One change of overlap between a trigger volume and another collider, found after a step.
/// When two volumes meet, one event is produced for the pair: `trigger` is the one with the
/// lower slot and `otherTrigger` the other; the caller tells both sides.
struct TriggerEvent {
    enum class Type { Enter, Exit };
    Type type = Type::Enter;
    TriggerHandle trigger;
    std::uint64_t triggerId = 0;
    /// Exactly one of these is set.
    BodyHandle otherBody;
    TriggerHandle otherTrigger;
    std::uint64_t otherId = 0;
};

}  // namespace cb
