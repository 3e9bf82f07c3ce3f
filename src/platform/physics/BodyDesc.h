#pragma once
#include <cstdint>

#include "platform/physics/BodyConstraints.h"
#include "platform/physics/Pose.h"
#include "platform/physics/ShapeDesc.h"

namespace cb {

/// Everything needed to create a rigid body. Mass 0 makes it static (never moves).
struct BodyDesc {
    ShapeDesc shape;
    Pose pose;
    float mass = 1.0f;
    bool kinematic = false;
    /// Per step: velocity *= max(0, 1 - drag * dt).
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    float friction = 0.5f;
    float restitution = 0.0f;
    BodyConstraints constraints = BodyConstraints::None;
    /// Resting bodies fall asleep and wake only when something touches them; a body that its
    /// own controller pushes (the bus) must stay awake.
    bool neverSleeps = false;
    /// Metres in from the shape's left and right sides (local x): a touch of yielding scenery
    /// there is glancing and pushes the body sideways, without friction, instead of stopping
    /// it. 0: yielding scenery is as solid as any other.
    float glanceBand = 0.0f;
    /// False: the body touches nothing (walkers, which keep out of the way by themselves and
    /// must never pin a vehicle); it still moves and is still found by its id.
    bool collides = true;
    /// Opaque id handed back in trigger events and ray hits.
    std::uint64_t userId = 0;
};

}  // namespace cb
