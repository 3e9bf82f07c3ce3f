#pragma once
#include <LinearMath/btVector3.h>

class btCollisionObject;

namespace cb {

/// Bullet casts rays at boxes iteratively, which on a road-sized box is centimetres off and
/// differs from step to step (a standing bus would shiver on its wheel rays). When the shape
/// hit is a box, or a box inside a compound (`childIndex`), this redoes the hit exactly.
/// Returns false, leaving the outputs alone, for other shapes or a ray starting inside.
bool exactBoxRay(const btCollisionObject& object, int childIndex, const btVector3& from, const btVector3& to,
                 btScalar& fraction, btVector3& normal);

}  // namespace cb
