/*
 * Casts a wheel's ray at static bodies and hands the vehicle a point, normal and fraction that
 * agree with each other. Bullet picks the nearest body; exactBoxRay then sharpens the hit if the
 * shape is a box.
 */
#include "platform/physics/GroundRaycaster.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/CollisionGroups.h"
#include "platform/physics/ExactBoxRay.h"

namespace cb {

namespace {

struct ClosestWithPart : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    int childIndex = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        // For a compound Bullet puts the child's index here; a plain shape brings no such info and
        // gives -1.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return f;
    }
};

}  // namespace

void* GroundRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    ClosestWithPart hit(from, to);
    // Bullet tests the masks of both sides, so the ray also needs a group that static bodies
    // accept.
    hit.m_collisionFilterGroup = CollisionGroups::kDynamic;
    hit.m_collisionFilterMask = CollisionGroups::kStatic;
    world_.rayTest(from, to, hit);
    if (!hit.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(hit.m_collisionObject);
    if (!body || !body->hasContactResponse()) return nullptr;
    btScalar fraction = hit.m_closestHitFraction;
    btVector3 normal = hit.m_hitNormalWorld.normalized();
    exactBoxRay(*body, hit.childIndex, from, to, fraction, normal);
    result.m_hitPointInWorld = from.lerp(to, fraction);
    result.m_hitNormalInWorld = normal;
    result.m_distFraction = fraction;
    return const_cast<btRigidBody*>(body);
}

}  // namespace cb
