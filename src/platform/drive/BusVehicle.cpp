#include "platform/drive/BusVehicle.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Dynamics/btActionInterface.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/GroundRaycaster.h"
#include "platform/physics/PhysicsWorld.h"

namespace cb {

using bullet::toBt;
using bullet::toGlm;

namespace {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kPedalDown = 0.05f;
// Slower than this (m/s) counts as standing, for engaging reverse.
constexpr float kStandstill = 0.5f;
// How far in from its sides a touch of street furniture only scrapes the bus past it.
constexpr float kGlanceBand = 0.7f;
// Seconds the brake stays down at a standstill before the bus backs up.
constexpr float kHoldToReverse = 0.5f;
// Share of the brakes that stops a bus backing up once its pedal is let go.
constexpr float kLetGoInReverse = 0.8f;

// Lets the wheels work only while the chassis is simulated; a frozen or disabled bus must
// not store up wheel impulses for later.
class WheelsAction : public btActionInterface {
public:
    WheelsAction(btRaycastVehicle& vehicle, PhysicsWorld& world, BodyHandle chassis)
        : vehicle_(vehicle), world_(world), chassis_(chassis) {}

    void updateAction(btCollisionWorld*, btScalar dt) override {
        if (!world_.isAlive(chassis_)) return;  // removed under us: the wheels' body pointer is stale
        if (world_.isEnabled(chassis_) && !world_.isKinematic(chassis_)) {
            vehicle_.updateVehicle(dt);
            return;
        }
        for (int i = 0; i < vehicle_.getNumWheels(); ++i) vehicle_.updateWheelTransform(i, true);
    }
    void debugDraw(btIDebugDraw*) override {}

private:
    btRaycastVehicle& vehicle_;
    PhysicsWorld& world_;
    BodyHandle chassis_;
};

// Drive fades out around the limit instead of cutting at it, so the bus settles at it.
float governor(float speed, float limit) {
    return std::clamp((1.01f * limit - speed) / (0.03f * limit), 0.0f, 1.0f);
}

}  // namespace

struct BusVehicle::Impl {
    GroundRaycaster raycaster;
    btRaycastVehicle::btVehicleTuning wheelTuning;
    btRaycastVehicle vehicle;
    WheelsAction action;

    Impl(PhysicsWorld& world, btRigidBody* chassis, BodyHandle handle)
        : raycaster(world.bulletWorld()),
          vehicle(wheelTuning, chassis, &raycaster),
          action(vehicle, world, handle) {}
};

BusVehicle::BusVehicle(PhysicsWorld& world, const BusTuning& tuning, const Pose& groundPose, std::uint64_t userId)
    : world_(world), tuning_(tuning) {
    const BusTuning& t = tuning_;
    BodyDesc desc;
    ShapeDesc::ChildBox box;
    box.halfExtents = t.bodyHalfExtents;
    box.local.position = {0.0f, t.groundClearance + t.bodyHalfExtents.y - t.centreOfMassHeight, 0.0f};
    desc.shape = ShapeDesc::compound({box});
    desc.mass = t.mass;
    desc.linearDrag = t.linearDrag;
    desc.friction = 0.4f;
    desc.glanceBand = kGlanceBand;
    desc.userId = userId;
    desc.neverSleeps = true;
    body_ = world_.addBody(desc);

    btRigidBody* chassis = world_.bulletBody(body_);
    impl_ = std::make_unique<Impl>(world_, chassis, body_);
    btRaycastVehicle& v = impl_->vehicle;
    v.setCoordinateSystem(0, 1, 2);

    btRaycastVehicle::btVehicleTuning& wt = impl_->wheelTuning;
    wt.m_suspensionStiffness = t.suspensionStiffness;
    wt.m_suspensionCompression = t.dampingCompression;
    wt.m_suspensionDamping = t.dampingRelaxation;
    wt.m_maxSuspensionTravelCm = t.maxSuspensionTravel * 100.0f;
    wt.m_frictionSlip = t.frictionSlip;
    wt.m_maxSuspensionForce = t.maxSuspensionForce;

    // Connection points sit where the wheel hubs are when the springs carry the bus at rest,
    // measured from the low centre of mass.
    const float gravity = world_.bulletWorld().getGravity().length();
    const float restCompression = gravity / (4.0f * t.suspensionStiffness);
    const float hubY = t.wheelRadius + t.suspensionRestLength - restCompression - t.centreOfMassHeight;
    const btVector3 down(0, -1, 0);
    const btVector3 axle(1, 0, 0);  // with Y up this makes -Z the driving direction
    const float along[4] = {-t.frontAxle, -t.frontAxle, -t.rearAxle, -t.rearAxle};
    const float side[4] = {-t.halfTrack, t.halfTrack, -t.halfTrack, t.halfTrack};
    for (int i = 0; i < 4; ++i) {
        btWheelInfo& w = v.addWheel(btVector3(side[i], hubY, along[i]), down, axle, t.suspensionRestLength,
                                    t.wheelRadius, wt, i < 2);
        w.m_rollInfluence = t.rollInfluence;
    }
    world_.bulletWorld().addAction(&impl_->action);
    hook_ = world_.addPreStepHook([this](float dt) { preStep(dt); });
    placeChassis(groundPose);
    rpm_ = t.idleRpm;
}

BusVehicle::~BusVehicle() {
    world_.removePreStepHook(hook_);
    world_.bulletWorld().removeAction(&impl_->action);
    world_.removeBody(body_);
}

void BusVehicle::setInput(const VehicleInput& input) {
    input_.throttle = std::clamp(input.throttle, 0.0f, 1.0f);
    input_.brake = std::clamp(input.brake, 0.0f, 1.0f);
    input_.steer = std::clamp(input.steer, -1.0f, 1.0f);
    input_.handBrake = input.handBrake;
}

void BusVehicle::placeChassis(const Pose& groundPose) {
    Pose p = groundPose;
    p.position += groundPose.rotation * glm::vec3(0.0f, tuning_.centreOfMassHeight, 0.0f);
    world_.setPose(body_, p);
    world_.setLinearVelocity(body_, glm::vec3(0.0f));
    world_.setAngularVelocity(body_, glm::vec3(0.0f));
    impl_->vehicle.resetSuspension();
    for (int i = 0; i < impl_->vehicle.getNumWheels(); ++i) impl_->vehicle.updateWheelTransform(i, true);
}

void BusVehicle::setPose(const Pose& groundPose) {
    placeChassis(groundPose);
    reversing_ = false;
    gear_ = 1;
    steerAngle_ = 0.0f;
}

Pose BusVehicle::pose() const {
    Pose p = world_.pose(body_);
    p.position -= p.rotation * glm::vec3(0.0f, tuning_.centreOfMassHeight, 0.0f);
    return p;
}

float BusVehicle::speed() const {
    const Pose p = world_.pose(body_);
    return glm::dot(world_.linearVelocity(body_), p.rotation * glm::vec3(0.0f, 0.0f, -1.0f));
}

int BusVehicle::wheelsOnGround() const {
    int n = 0;
    for (int i = 0; i < impl_->vehicle.getNumWheels(); ++i) n += impl_->vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact;
    return n;
}

Pose BusVehicle::wheelPose(int i) const {
    if (i < 0 || i >= impl_->vehicle.getNumWheels()) return {};
    return bullet::toPose(impl_->vehicle.getWheelInfo(i).m_worldTransform);
}

void BusVehicle::preStep(float dt) {
    if (!world_.isEnabled(body_) || world_.isKinematic(body_)) {
        held_ = false;
        prevBrake_ = input_.brake;
        brakeHeldStill_ = 0.0f;
        return;
    }
    driveStep(dt);
}

void BusVehicle::driveStep(float dt) {
    const BusTuning& t = tuning_;
    btRaycastVehicle& v = impl_->vehicle;
    btRigidBody& chassis = *world_.bulletBody(body_);
    const float speedNow = speed();
    const float top = t.topSpeed / 3.6f;

    // Steering: less lock the faster the bus goes, reached at a bounded rate.
    const float target = input_.steer * t.lockAt(speedNow);
    const float maxTurn = t.steerRate * dt;
    steerAngle_ += std::clamp(target - steerAngle_, -maxTurn, maxTurn);
    // A positive raycast-vehicle angle turns towards -X, which is left when facing -Z.
    v.setSteeringValue(-steerAngle_ * kDegToRad, 0);
    v.setSteeringValue(-steerAngle_ * kDegToRad, 1);

    // Reverse engages on a fresh press of the brake at a standstill, or when the pedal that
    // braked the bus to a stop stays down a moment longer, and lasts while held.
    const bool brakeDown = input_.brake > kPedalDown;
    const bool throttleDown = input_.throttle > kPedalDown;
    const bool standing = std::fabs(speedNow) < kStandstill;
    brakeHeldStill_ = brakeDown && !throttleDown && standing ? brakeHeldStill_ + dt : 0.0f;
    if (brakeDown && !throttleDown && standing && (prevBrake_ <= kPedalDown || brakeHeldStill_ >= kHoldToReverse))
        reversing_ = true;
    // Let go while backing, the bus stays in reverse until it stands: the gearbox holds it
    // back, so it stops within a few metres instead of rolling on in drive.
    if (throttleDown || (!brakeDown && speedNow >= -t.holdSpeed / 3.6f)) reversing_ = false;
    prevBrake_ = input_.brake;

    float drive = 0.0f;
    float brake = 0.0f;
    if (throttleDown) {
        if (speedNow < -kStandstill)
            brake = input_.throttle * t.brakeForce;
        else
            drive = input_.throttle * t.maxDriveForce * t.gearForce[static_cast<std::size_t>(gear_ - 1)] *
                    governor(speedNow, top);
    } else if (reversing_) {
        if (brakeDown)
            drive = -input_.brake * t.reverseForce * governor(-speedNow, t.reverseTopSpeed / 3.6f);
        else
            brake = kLetGoInReverse * t.brakeForce;
    } else if (brakeDown) {
        brake = input_.brake * t.brakeForce;
    }

    const int grounded = wheelsOnGround();
    const btVector3 vel = chassis.getLinearVelocity();
    btVector3 normal(0, 0, 0);
    for (int i = 0; i < v.getNumWheels(); ++i)
        if (v.getWheelInfo(i).m_raycastInfo.m_isInContact) normal += v.getWheelInfo(i).m_raycastInfo.m_contactNormalWS;
    normal = grounded > 0 ? normal.normalized() : btVector3(0, 1, 0);
    const btVector3 tangential = vel - normal * vel.dot(normal);
    held_ = grounded >= 3 && drive == 0.0f && !throttleDown && tangential.length() < t.holdSpeed / 3.6f;

    const bool handBrake = input_.handBrake || held_;
    for (int i = 0; i < 4; ++i) {
        const bool rear = i >= 2;
        // Backing up pulls on all four wheels: a bus-length back takes about two seconds
        // without spinning the rear ones.
        const float share = reversing_ ? 0.25f : (rear ? 0.5f : 0.0f);
        const float engine = !input_.handBrake ? share * drive : 0.0f;
        float wheelBrake = 0.25f * brake;
        if (rear && handBrake) wheelBrake = std::max(wheelBrake, 0.5f * t.handBrakeForce);
        v.applyEngineForce(engine, i);
        v.setBrake(engine != 0.0f ? 0.0f : wheelBrake * dt, i);
    }

    if (held_) {
        // The raycast vehicle's friction only answers motion after gravity has made some, so
        // on its own a standing bus creeps downhill. Cancel the slope's pull in advance and
        // the sliding it already caused; keep the springs' own bounce.
        const btVector3 g = world_.bulletWorld().getGravity();
        const btVector3 gAlong = g - normal * g.dot(normal);
        chassis.setLinearVelocity((normal * vel.dot(normal) - gAlong * dt) * chassis.getLinearFactor());
        const btVector3 w = chassis.getAngularVelocity();
        chassis.setAngularVelocity(w - normal * w.dot(normal));
    }

    // Automatic gearbox, and the revs that the engine sound follows.
    const float absSpeed = std::fabs(speedNow);
    float rpmTarget;
    if (reversing_ || speedNow < -kStandstill) {
        rpmTarget = t.idleRpm + (t.maxRpm - t.idleRpm) * std::min(1.0f, absSpeed / (t.reverseTopSpeed / 3.6f));
        gear_ = 1;
    } else {
        auto rpmIn = [&](int gear) {
            const float gearTop = t.gearTop[static_cast<std::size_t>(gear - 1)] * top;
            return t.idleRpm + (t.maxRpm - t.idleRpm) * std::min(1.0f, absSpeed / gearTop);
        };
        while (gear_ < BusTuning::kGears && rpmIn(gear_) >= t.shiftUpRpm) ++gear_;
        while (gear_ > 1 && rpmIn(gear_) < t.shiftDownRpm) --gear_;
        rpmTarget = rpmIn(gear_);
        if (gear_ == 1) rpmTarget = std::max(rpmTarget, t.idleRpm + input_.throttle * 500.0f);
    }
    rpm_ += (std::clamp(rpmTarget, t.idleRpm, t.maxRpm) - rpm_) * std::min(1.0f, dt / 0.15f);
}

}  // namespace cb
