/*
 * Intersects the segment from `from` to `to` with a box by moving it into the box's own frame and
 * clipping it against three pairs of faces. The box is the object's shape or one child of a
 * compound. `fraction` and `normal` are written only on a hit.
 */
#include "platform/physics/ExactBoxRay.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

namespace cb {

bool exactBoxRay(const btCollisionObject& object, int childIndex, const btVector3& from, const btVector3& to,
                 btScalar& fraction, btVector3& normal) {
    const btCollisionShape* shape = object.getCollisionShape();
    btTransform frame = object.getWorldTransform();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return false;
        frame = frame * compound->getChildTransform(childIndex);
        shape = compound->getChildShape(childIndex);
    }
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();

    const btTransform toLocal = frame.inverse();
    const btVector3 a = toLocal * from;
    const btVector3 d = toLocal * to - a;
    btScalar enter = 0.0f, leave = 1.0f;
    int enterAxis = -1;
    btScalar enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces, so there is nothing to divide by: the segment lies
        // between them all along or misses.
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        // With half 1, start -3 and direction 4, it enters at 0.5 and leaves at 1.
        btScalar t0 = (-half[i] - a[i]) / d[i];
        btScalar t1 = (half[i] - a[i]) / d[i];
        btScalar sign = -1.0f;  // entering through the negative face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        // The latest entry decides the face that was hit.
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (enterAxis < 0) return false;  // starts inside
    btVector3 n(0, 0, 0);
    n[enterAxis] = enterSign;
    fraction = enter;
    // A direction needs only the rotation, not the translation.
    normal = frame.getBasis() * n;
    return true;
}

}  // namespace cb
