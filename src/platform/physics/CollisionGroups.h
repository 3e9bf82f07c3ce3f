#pragma once

namespace cb {

/// Bullet collision groups and masks of PhysicsWorld. Static scenery meets only moving
/// bodies; kinematic bodies never meet each other or scenery (nothing would respond);
/// trigger volumes see everything that moves.
struct CollisionGroups {
    static constexpr int kStatic = 1 << 0;
    static constexpr int kDynamic = 1 << 1;
    static constexpr int kKinematic = 1 << 2;
    static constexpr int kTrigger = 1 << 3;

    static constexpr int kStaticMask = kDynamic;
    static constexpr int kDynamicMask = kStatic | kDynamic | kKinematic | kTrigger;
    static constexpr int kKinematicMask = kDynamic | kTrigger;
    static constexpr int kTriggerMask = kDynamic | kKinematic | kTrigger;
};

}  // namespace cb
