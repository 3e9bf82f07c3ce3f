#pragma once
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionWorld;

namespace cb {

/// Wheel rays for the raycast vehicle that stop at static ground only: not at the bus
/// itself, traffic, pedestrians or trigger volumes.
class GroundRaycaster : public btVehicleRaycaster {
public:
    explicit GroundRaycaster(btCollisionWorld& world) : world_(world) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btCollisionWorld& world_;
};

}  // namespace cb
