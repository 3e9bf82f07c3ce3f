#include "platform/drive/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace cb {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPivotHeight = 3.0f;   // the boom turns about a point at roof height
constexpr float kRaise = 8.0f;         // metres the boom climbs when it gives way fully
constexpr float kPullIn = 0.55f;       // and the share of its length it gives up
constexpr int kGiveSteps = 5;
constexpr float kWallGap = 0.6f;       // kept between the camera and a wall it backs onto
constexpr float kRayHalfGap = 0.5f;    // between the side-by-side rays: wider than a lamp post
constexpr float kTeleport = 25.0f;     // metres in one frame: placed, not chased
constexpr float kCockpitFov = 68.0f;
constexpr float kCockpitNear = 0.08f;
constexpr float kChaseNear = 0.3f;
constexpr float kCockpitPitch = 0.22f;  // the seat looks down at the road over the wheel
constexpr float kRearPitch = 0.45f;     // the reversing view looks down behind the bumper
constexpr float kSteadyFactor = 4;      // how much faster a steady camera swings round

float wrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}
glm::vec3 along(float yaw) { return {std::sin(yaw), 0.0f, std::cos(yaw)}; }
float headingOf(glm::vec3 forward) { return std::atan2(forward.x, forward.z); }
float ease(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

glm::quat lookRotation(glm::vec3 eye, glm::vec3 at) {
    // The camera looks down its -z.
    const glm::mat4 look = glm::inverse(glm::lookAt(eye, at, glm::vec3(0, 1, 0)));
    return glm::quat_cast(glm::mat3(look));
}

}  // namespace

CB_REFLECT(FollowCamera) {
    cls.field("targetVehicle", &FollowCamera::targetVehicle);
    cls.field("distance", &FollowCamera::distance);
    cls.field("height", &FollowCamera::height);
    cls.field("lookBack", &FollowCamera::lookBack);
    cls.property("view", &FollowCamera::viewIndex, &FollowCamera::setViewIndex);
    cls.method("snap", &FollowCamera::snap);
}

FollowCamera::View FollowCamera::nextView(View v) {
    return static_cast<View>((static_cast<int>(v) + 1) % kViewCount);
}

void FollowCamera::setView(View v) {
    if (v == view_) return;
    view_ = v;
    placed_ = false;
}

void FollowCamera::setViewIndex(int v) {
    if (v >= 0 && v < kViewCount) setView(static_cast<View>(v));
}

FollowCamera::Chase FollowCamera::chaseFor(View v) const {
    switch (v) {
        case View::NearChase: return {11.0f, 4.4f, lookAhead + 2.0f, 2.0f, 62.0f};
        case View::High: return {13.0f, 19.0f, lookAhead + 4.0f, 0.0f, 55.0f};
        default: return {distance, height, lookAhead, 1.5f, 60.0f};
    }
}

bool FollowCamera::blocked(glm::vec3 from, glm::vec3 to, float* hitDistance) const {
    auto* physics = world().module<PhysicsSystem>();
    if (!physics) return false;
    glm::vec3 dir = to - from;
    const float len = glm::length(dir);
    if (len < 1e-3f) return false;
    dir /= len;
    const glm::vec3 end = to + dir * kWallGap;
    glm::vec3 side = glm::cross(dir, glm::vec3(0, 1, 0));
    side = glm::length(side) > 1e-3f ? glm::normalize(side) * kRayHalfGap : glm::vec3(kRayHalfGap, 0, 0);
    // Three rays side by side: a lamp post stops one of them, a wall or a corner two or more.
    int hits = 0;
    float nearest = 1e30f;
    for (float s : {-1.0f, 0.0f, 1.0f}) {
        if (auto hit = physics->physics().raycast(from + side * s, end + side * s, RayFilter::StaticOnly)) {
            ++hits;
            nearest = std::min(nearest, hit->distance);
        }
    }
    if (hits < 2) return false;
    if (hitDistance) *hitDistance = nearest;
    return true;
}

glm::vec3 FollowCamera::boomPosition(const Chase& c, float yaw, float give) const {
    const glm::vec3 base = targetVehicle->transform().position();
    const float d = c.distance * (1.0f - kPullIn * give);
    return base - along(yaw) * d + glm::vec3(0, c.height + kRaise * give, 0);
}

float FollowCamera::clearance(const Chase& c, float yaw) const {
    const glm::vec3 pivot = targetVehicle->transform().position() + glm::vec3(0, kPivotHeight, 0);
    for (int k = 0; k <= kGiveSteps; ++k) {
        const float give = static_cast<float>(k) / kGiveSteps;
        if (!blocked(pivot, boomPosition(c, yaw, give))) return give;
    }
    return 1.0f;
}

void FollowCamera::placeChase(float dt, bool instant) {
    const Chase c = chaseFor(view_);
    const Transform& t = targetVehicle->transform();
    const float heading = headingOf(t.forward()) + (lookBack ? kPi : 0.0f);
    if (instant) {
        yaw_ = heading;
        give_ = clearance(c, yaw_);
    } else {
        yaw_ = wrapAngle(yaw_ + wrapAngle(heading - yaw_) * ease(steady ? yawStiffness * kSteadyFactor : yawStiffness, dt));
        // Gives way at once when a wall comes between, and eases back out.
        const float want = clearance(c, yaw_);
        give_ += (want - give_) * ease(want > give_ ? 14.0f : 1.5f, dt);
    }
    glm::vec3 pos = boomPosition(c, yaw_, give_);
    const glm::vec3 pivot = t.position() + glm::vec3(0, kPivotHeight, 0);
    float hit = 0;
    if (blocked(pivot, pos, &hit)) pos = pivot + glm::normalize(pos - pivot) * std::max(hit - kWallGap, 1.0f);
    // Into the turn the bus is making, and closer to it while the boom is raised.
    const float turn = lookBack || steady ? 0.0f : std::clamp(yawRate_ * 0.8f, -0.5f, 0.5f);
    const glm::vec3 focus = t.position() + along(heading + turn) * (c.lookAhead * (1.0f - 0.6f * give_)) +
                            glm::vec3(0, c.lookHeight, 0);
    Transform& me = transform();
    me.setPosition(pos);
    if (glm::length(focus - pos) > 1e-3f) me.setRotation(lookRotation(pos, focus));
    if (auto* cam = gameObject().getComponent<Camera>()) {
        cam->fieldOfView = c.fieldOfView;
        cam->nearClip = kChaseNear;
    }
}

void FollowCamera::placeCockpit(float, bool) {
    GameObject& bus = targetVehicle->gameObject();
    const Transform& t = bus.transform();
    const char* mount = lookBack ? "Rear Eye" : "Driver Eye";
    glm::vec3 eye;
    if (GameObject* m = bus.findChild(mount))
        eye = m->transform().position();
    else
        eye = glm::vec3(t.localToWorld() * glm::vec4(0.0f, 2.0f, lookBack ? 5.5f : -4.5f, 1.0f));
    const glm::vec3 f = t.forward();
    const float turn = lookBack ? 0.0f : std::clamp(yawRate_ * 0.35f, -0.25f, 0.25f);
    const float yaw = headingOf(f) + (lookBack ? kPi : 0.0f) + turn;
    // The bus's own pitch, so that the road stays where the windscreen is.
    const float pitch = lookBack ? -f.y - kRearPitch : f.y - kCockpitPitch;
    const glm::vec3 dir = along(yaw) + glm::vec3(0, pitch, 0);
    Transform& me = transform();
    me.setPosition(eye);
    me.setRotation(lookRotation(eye, eye + dir));
    if (auto* cam = gameObject().getComponent<Camera>()) {
        cam->fieldOfView = kCockpitFov;
        cam->nearClip = kCockpitNear;
    }
}

void FollowCamera::showTargetGlass(bool shown) {
    GameObject* bus = targetVehicle ? &targetVehicle->gameObject() : nullptr;
    GameObject* hiddenOn = glassHiddenOn_.get();
    if (shown ? !hiddenOn : hiddenOn == bus) return;
    auto apply = [](GameObject& root, bool on) {
        auto visit = [on](GameObject& o, auto& self) -> void {
            if (auto* mr = o.getComponent<MeshRenderer>(); mr && mr->mesh && mr->mesh->material == MeshMaterial::Glass)
                mr->setEnabled(on);
            for (std::size_t i = 0; i < o.childCount(); ++i) self(o.child(static_cast<long long>(i)), self);
        };
        visit(root, visit);
    };
    if (hiddenOn) apply(*hiddenOn, true);
    glassHiddenOn_.reset();
    if (!shown && bus) {
        apply(*bus, false);
        glassHiddenOn_ = bus;
    }
}

// Other cameras (the cut-scenes') see the bus from outside.
void FollowCamera::onDisable() { showTargetGlass(true); }

void FollowCamera::snap() {
    placed_ = false;
    lateUpdate();
}

void FollowCamera::lateUpdate() {
    if (!targetVehicle) return;
    const Transform& t = targetVehicle->transform();
    const float dt = time().unscaledDeltaTime;
    const float heading = headingOf(t.forward());
    const bool instant = !placed_ || lookBack != lookingBack_ || glm::distance(t.position(), lastTarget_) > kTeleport;
    if (instant) {
        yawRate_ = 0;
    } else if (dt > 0) {
        yawRate_ += (wrapAngle(heading - lastHeading_) / dt - yawRate_) * ease(4.0f, dt);
    }
    lastHeading_ = heading;
    lastTarget_ = t.position();
    lookingBack_ = lookBack;
    placed_ = true;
    showTargetGlass(view_ != View::Cockpit || lookBack);
    if (view_ == View::Cockpit)
        placeCockpit(dt, instant);
    else
        placeChase(dt, instant);
}

}  // namespace cb
