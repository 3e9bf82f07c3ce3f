/*
 * Keeps a set of cars on the lanes round the player and carries out the planner's decisions on
 * their game objects. Each fixedStep drops cars whose objects are gone and tops up the number,
 * reads poses and speeds back into states_, has the planner turn those and the obstacles into
 * commands, applies the commands, and then puts far or stuck cars elsewhere. Entry i of cars_ and
 * of states_ is the same car, so both must be added to and erased from together. Ground positions
 * are 2D, with world z held in y.
 */
#include "platform/traffic/TrafficSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Segments.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/traffic/PlainMeshes.h"
#include "platform/traffic/TrafficCar.h"

namespace cb {

namespace {
glm::vec2 flat(glm::vec3 p) {
    return {p.x, p.z};
}

// The nose is local +z. An object pointing almost straight up or down has no usable ground
// direction, so it gets +z instead of a division by nearly zero.
glm::vec2 headingOf(const GameObject& o) {
    const glm::vec3 f = o.transform().rotation() * glm::vec3(0, 0, 1);
    const glm::vec2 h(f.x, f.z);
    const float len = glm::length(h);
    return len > 1e-4f ? h / len : glm::vec2(0, 1);
}

// A capsule round an object's collider, good enough to keep cars off it.
Obstacle obstacleOf(const GameObject& o, const RigidBody* rb) {
    Obstacle ob;
    const glm::vec3 pos = o.transform().position();
    const glm::vec2 fwd = headingOf(o), right(-fwd.y, fwd.x);
    glm::vec2 centre = flat(pos);
    if (const Collider* c = o.getComponent<Collider>()) {
        const glm::vec3 s = c->size * o.transform().localScale;
        centre += right * c->center.x + fwd * c->center.z;
        if (c->shape == Collider::Shape::Box) {
            const float hx = s.x * 0.5f, hz = s.z * 0.5f;
            // The capsule runs along the longer side, and its round ends stay within the box. A
            // box 2 wide and 6 long gives radius 1 and a segment reaching 2 each way, so the tips
            // lie at 3.
            const glm::vec2 axis = hz >= hx ? fwd : right;
            const float halfLen = std::max(hx, hz), radius = std::min(hx, hz);
            ob.a = centre - axis * (halfLen - radius);
            ob.b = centre + axis * (halfLen - radius);
            ob.radius = radius;
        } else {
            ob.a = ob.b = centre;
            ob.radius = s.x * 0.5f;
        }
    } else {
        ob.a = ob.b = centre;
    }
    if (rb) ob.velocity = flat(rb->velocity());
    return ob;
}
}  // namespace

// The planner keeps a reference to the network, so lanes_ must be built first and stay at one
// address; holding it by pointer ensures that. Conflicts added in the body reach the planner
// through the same reference.
TrafficSystem::TrafficSystem(LaneNetwork lanes, std::uint32_t seed, TrafficParams params)
    : lanes_(std::make_unique<LaneNetwork>(std::move(lanes))),
      planner_(std::make_unique<TrafficPlanner>(*lanes_, seed, params)) {
    // Two cars side by side in a junction must not touch either.
    lanes_->addNearConflicts(2.0f * params.carHalfWidth + 0.6f);
}

TrafficSystem::~TrafficSystem() = default;

void TrafficSystem::setDensity(float carsPerKmOfLane) {
    density_ = carsPerKmOfLane;
    // Forgets the count worked out for the old density; targetCount measures the lanes anew until
    // populate stores a fresh one.
    densityCount_ = -1;
}

void TrafficSystem::setCount(int cars) {
    count_ = cars;
    // A negative density is what makes targetCount use the fixed count.
    density_ = -1.0f;
}

int TrafficSystem::targetCount() const {
    int n = count_;
    if (density_ >= 0.0f)
        n = densityCount_ >= 0
                ? densityCount_
                : static_cast<int>(std::lround(density_ * laneKmNear(playerPosition())));
    // With the default cap of 40, a density of 10 over 5 km asks for 50 cars and gets 40. maxCars
    // must not be negative, or the clamp has no valid range.
    return std::clamp(n, 0, settings_.maxCars);
}

void TrafficSystem::setPlayer(GameObject* player) {
    player_ = player;
}

void TrafficSystem::addObstacle(GameObject& o, float radius) {
    registered_.push_back({Ref<GameObject>(o), radius});
}

GameObject* TrafficSystem::car(std::size_t i) const {
    return cars_[i].object.get();
}

const GameObject* TrafficSystem::playerObject() const {
    // A player set explicitly wins over the focus. The focus is asked on every call, so a change
    // of vehicle is followed at once.
    if (const GameObject* p = player_.get()) return p;
    if (focus_)
        if (const auto f = focus_()) return f->object;
    return nullptr;
}

// Without a player this returns the origin, so callers that must tell the two apart have to pass
// `known`.
glm::vec2 TrafficSystem::playerPosition(bool* known) const {
    const GameObject* p = playerObject();
    if (known) *known = p != nullptr;
    return p ? flat(p->transform().position()) : glm::vec2(0.0f);
}

std::optional<Obstacle> TrafficSystem::playerOutline() const {
    const GameObject* p = playerObject();
    if (!p || !p->activeInHierarchy()) return std::nullopt;
    // Only a player that is there for the cars at all: a body they would stop for.
    const RigidBody* rb = p->getComponent<RigidBody>();
    if (!rb) return std::nullopt;
    return obstacleOf(*p, rb);
}

std::optional<Obstacle> TrafficSystem::playerSweep() const {
    std::optional<Obstacle> outline = playerOutline();
    if (!outline) return std::nullopt;
    Obstacle o = *outline;
    // Stretched over the way it goes in the next few seconds, and the braking room of a
    // car that would have to stop for it.
    const float speed = glm::length(o.velocity);
    // Only the end facing the motion is moved, so the capsule still covers the body where it
    // stands. At 10 m/s it grows by 3.5 * 10 + 5 = 40 m. The speed test also keeps the division
    // above zero.
    if (speed > 0.5f) {
        const glm::vec2 dir = o.velocity / speed;
        glm::vec2& front = glm::dot(o.b - o.a, dir) >= 0.0f ? o.b : o.a;
        front += dir * (3.5f * speed + 5.0f);
    }
    return o;
}

float TrafficSystem::laneKmNear(glm::vec2 centre) const {
    float metres = 0.0f;
    constexpr float kStep = 5.0f;
    for (int i = 0; i < lanes_->laneCount(); ++i) {
        const TrafficLane& l = lanes_->lane(i);
        if (l.isConnector()) continue;
        // Each 5 m piece counts whole if its middle is in range. A 12 m lane wholly inside is
        // sampled at 2.5 and 7.5 and counts as 10 m; a 4 m lane has one sample and counts as 4 m.
        for (float s = kStep * 0.5f; s < l.length; s += kStep)
            if (glm::length(lanes_->pointAt(i, s) - centre) <= settings_.activeRadius)
                metres += std::min(kStep, l.length);
    }
    return metres / 1000.0f;
}

// Appends the car with a state that is not yet on any lane, so the caller must follow with put.
// Ids keep rising and are not reused when cars go, unlike indexes into cars_.
GameObject& TrafficSystem::makeCar(World& world) {
    const int index = nextId_;
    GameObject* o = nullptr;
    if (factory_) {
        o = &factory_(world, index);
    } else {
        static const Color kPaint[] = {Color::bytes(200, 40, 40),   Color::bytes(40, 90, 190),
                                       Color::bytes(230, 230, 225), Color::bytes(50, 50, 55),
                                       Color::bytes(240, 200, 60),  Color::bytes(90, 150, 90)};
        o = &world.createObject("TrafficCar " + std::to_string(index));
        const glm::vec3 size(2.0f, 1.5f, planner_->params().carLength);
        auto& mesh = o->addComponent<MeshRenderer>();
        mesh.mesh = PlainMeshes::box(size, kPaint[index % 6]);
        // The origin is on the ground, so the box is raised by half its height.
        Collider::box(*o, size, {0, size.y * 0.5f, 0});
        auto& rb = o->addComponent<RigidBody>();
        rb.mass = 1200.0f;
        rb.drag = 0.05f;
    }
    // The tag and the marker keep gatherObstacles from listing the car a second time among the
    // other bodies.
    o->setTag("TrafficCar");
    if (!o->getComponent<RigidBody>()) o->addComponent<RigidBody>().mass = 1200.0f;
    if (!o->getComponent<TrafficCar>()) o->addComponent<TrafficCar>();
    Car c{Ref<GameObject>(*o), Ref<RigidBody>(o->getComponent<RigidBody>()),
          Ref<TrafficCar>(o->getComponent<TrafficCar>())};
    cars_.push_back(c);
    CarState st;
    st.id = nextId_++;
    states_.push_back(st);
    return *o;
}

void TrafficSystem::put(std::size_t index, int lane, float s) {
    CarState& st = states_[index];
    // Comes first because the pose below is taken from the position and heading in the state.
    planner_->place(st, lane, s);
    GameObject* o = cars_[index].object.get();
    if (!o) return;
    o->transform().setPosition({st.position.x, settings_.groundHeight, st.position.y});
    // Yaw is measured from +z, hence x before y in atan2: heading (0, 1) gives 0 degrees and (1,
    // 0) gives 90.
    o->transform().setEulerAngles(
        {0.0f, glm::degrees(std::atan2(st.heading.x, st.heading.y)), 0.0f});
    if (RigidBody* rb = cars_[index].body.get(); rb && !rb->isKinematic())
        rb->setVelocity(glm::vec3(0.0f));
}

// Neither the target count nor the spacing to other cars is checked here, but the car counts
// towards the target afterwards.
GameObject& TrafficSystem::addCar(World& world, int lane, float s) {
    GameObject& o = makeCar(world);
    put(cars_.size() - 1, lane, s);
    return o;
}

bool TrafficSystem::spawnAt(World& world, float minDistance, float maxDistance, bool reuse,
                            std::size_t index) {
    std::vector<glm::vec2> taken;
    taken.reserve(states_.size());
    // A car being moved leaves out its own old position, which it is about to vacate.
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (!reuse || i != index) taken.push_back(states_[i].position);
    // Cars are skipped because their positions came from states_. Other obstacles are those of the
    // latest gatherObstacles, each reduced to its middle point.
    for (const Obstacle& o : obstacles_)
        if (o.car < 0) taken.push_back((o.a + o.b) * 0.5f);
    const auto spot = planner_->findSpot(playerPosition(), minDistance, maxDistance, routeStart_,
                                         hasRouteStart_ ? settings_.routeStartClearance : 0.0f,
                                         taken, settings_.spacing);
    // Leaving before makeCar means a failed search creates no object and leaves a reused car where
    // it was.
    if (!spot) return false;
    if (!reuse) {
        makeCar(world);
        index = cars_.size() - 1;
    }
    put(index, spot->lane, spot->s);
    return true;
}

void TrafficSystem::populate(World& world) {
    // The density is turned into a number once, here, so the target does not drift as the player
    // drives through denser or sparser streets.
    if (density_ >= 0.0f)
        densityCount_ = static_cast<int>(std::lround(density_ * laneKmNear(playerPosition())));
    populated_ = true;
    const int target = targetCount();
    int misses = 0;
    // Misses add up over the whole fill and are not reset by a success, which bounds the loop when
    // the roads are full. fixedStep can add the remainder later.
    while (static_cast<int>(cars_.size()) < target && misses < 8)
        if (!spawnAt(world, settings_.spawnMinDistance, settings_.activeRadius, false, 0)) ++misses;
}

void TrafficSystem::gatherObstacles(World& world) {
    obstacles_.clear();
    const TrafficParams& P = planner_->params();
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        GameObject* o = cars_[i].object.get();
        RigidBody* rb = cars_[i].body.get();
        CarState& st = states_[i];
        // The object is used unchecked: fixedStep has already removed cars whose objects are gone.
        // A missing body is allowed and freezes the car.
        const bool active = o->activeInHierarchy();
        st.frozen = !active || !rb || rb->isKinematic();
        planner_->track(st, flat(o->transform().position()));
        st.heading = headingOf(*o);
        if (st.frozen)
            st.speed = 0.0f;
        else if (physicsMovesBodies_)  // what it meant to do, unless something held it back
            st.speed = std::min(st.speed,
                                std::max(0.0f, glm::dot(flat(rb->velocity()), st.heading)) + 1.0f);
        // An inactive car blocks nobody; one held kinematic is still listed, as a standing
        // obstacle.
        if (!active) continue;
        const float half = P.carLength * 0.5f - P.carHalfWidth;
        obstacles_.push_back({st.position - st.heading * half, st.position + st.heading * half,
                              P.carHalfWidth, st.heading * st.speed, st.id});
    }
    // The counter starts far above 25, so the first call scans at once. After that a new body can
    // go unnoticed for up to 25 steps.
    if (++stepsSinceScan_ >= 25) {  // bodies come and go rarely; their poses are read every step
        stepsSinceScan_ = 0;
        bodies_.clear();
        world.forEachComponentOf<RigidBody>([&](RigidBody& rb) {
            GameObject& o = rb.gameObject();
            if (o.activeInHierarchy() && !o.compareTag("TrafficCar") && !o.getComponent<TrafficCar>())
                bodies_.emplace_back(o);
        });
    }
    for (const Ref<GameObject>& r : bodies_)
        if (GameObject* o = r.get(); o && o->activeInHierarchy())
            obstacles_.push_back(obstacleOf(*o, o->getComponent<RigidBody>()));
    for (const Registered& r : registered_)
        if (GameObject* o = r.object.get(); o && o->activeInHierarchy()) {
            const glm::vec2 p = flat(o->transform().position());
            obstacles_.push_back({p, p, r.radius, glm::vec2(0.0f), -1});
        }
}

void TrafficSystem::fixedStep(World& world, float dt) {
    now_ += dt;
    // Going backwards keeps the indexes still to be visited valid after an erase. The claim is
    // released first, or a junction could stay held by a car that no longer exists.
    for (std::size_t i = cars_.size(); i-- > 0;) {
        GameObject* o = cars_[i].object.get();
        if (!o || o->destroyRequested()) {
            planner_->release(states_[i]);
            cars_.erase(cars_.begin() + static_cast<std::ptrdiff_t>(i));
            states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Cars come only where there is someone to see them.
    bool hasPlayer = false;
    playerPosition(&hasPlayer);
    // The first fill places many cars in one step and may put them fairly near. Later gaps are
    // closed by one attempt per step, at the respawn distances.
    if (hasPlayer && !populated_ && targetCount() > 0)
        populate(world);
    else if (hasPlayer && populated_ && static_cast<int>(cars_.size()) < targetCount())
        spawnAt(world, settings_.respawnMinDistance, settings_.respawnMaxDistance, false, 0);
    if (cars_.empty()) return;

    gatherObstacles(world);
    // Must be set before plan, which uses it when letting cars into junctions.
    planner_->setPlayerSweep(playerSweep());
    const std::vector<CarCommand> cmds = planner_->plan(states_, obstacles_, dt, now_);

    // Commands match states_ by index, so no car may be added or erased between plan and the end
    // of this loop.
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        CarState& st = states_[i];
        const CarCommand& cmd = cmds[i];
        GameObject& o = *cars_[i].object;
        if (TrafficCar* m = cars_[i].marker.get()) m->report(st.id, st.lane, st.speed, cmd.waiting);
        if (st.frozen) continue;  // held by the game: not moved, not pushed
        RigidBody& rb = *cars_[i].body;
        const glm::vec2 v = cmd.direction * cmd.speed;
        o.transform().setEulerAngles(
            {0.0f, glm::degrees(std::atan2(cmd.direction.x, cmd.direction.y)), 0.0f});
        if (physicsMovesBodies_) {
            // The vertical velocity is left to the physics; v.y is the world z part.
            rb.setVelocity({v.x, rb.velocity().y, v.y});
        } else {
            const glm::vec3 p = o.transform().position();
            o.transform().setPosition({p.x + v.x * dt, p.y, p.z + v.y * dt});
            rb.reportMotion({v.x, 0.0f, v.y}, glm::vec3(0.0f));
        }
        // Kept for the next step, where gatherObstacles limits this speed by what the body really
        // did.
        st.speed = cmd.speed;
        st.heading = cmd.direction;
    }

    bool known = false;
    const glm::vec2 centre = playerPosition(&known);
    const std::optional<Obstacle> bus = playerOutline();
    const float carHalf = planner_->params().carLength * 0.5f - planner_->params().carHalfWidth;
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        CarState& st = states_[i];
        const bool far = known && glm::length(st.position - centre) > settings_.despawnDistance;
        // The gap is the distance between the two centre segments less both radii. With segments
        // 6.5 m apart and radii of 1.25 and 1 it is 4.25 m, within the default reach of 4.5. Such
        // a car is moved after 6 s of standing instead of 20.
        const bool atBus = bus && st.stillTime > settings_.playerHoldTime &&
                           segmentsDistance(st.position - st.heading * carHalf, st.position + st.heading * carHalf,
                                            bus->a, bus->b) -
                                   bus->radius - planner_->params().carHalfWidth <
                               settings_.playerReach;
        if (!far && !atBus && st.stillTime <= settings_.stuckTime) continue;
        // The same object and id are reused, so the number of cars stays the same. A car both far
        // and stuck is counted as far.
        if (spawnAt(world, settings_.respawnMinDistance, settings_.respawnMaxDistance, true, i)) {
            if (TrafficCar* m = cars_[i].marker.get()) m->countRespawn();
            ++(far ? farRespawns_ : stuckRespawns_);
        } else {
            // By default this sets the clock to 10 s, so a car that is merely stuck must stand for
            // another 10 s before the next search.
            st.stillTime = settings_.stuckTime * 0.5f;  // no room now: try again a little later
        }
    }
}

void TrafficSystem::sceneUnloading(World& world) {
    // The next scene may be built already (and have set the traffic up): only what lives in
    // the scene going away is dropped.
    const Scene* leaving = world.activeScene();
    auto inLeaving = [&](const Ref<GameObject>& r) {
        const GameObject* o = r.get();
        // References whose object is already gone count as leaving too, so they are cleared out in
        // the same pass.
        return !o || o->scene() == leaving;
    };
    for (std::size_t i = cars_.size(); i-- > 0;)
        if (inLeaving(cars_[i].object)) {
            planner_->release(states_[i]);
            cars_.erase(cars_.begin() + static_cast<std::ptrdiff_t>(i));
            states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    std::erase_if(registered_, [&](const Registered& r) { return inLeaving(r.object); });
    bodies_.clear();
    // Forces a fresh scan at the next gatherObstacles, since the list of bodies was just emptied.
    stepsSinceScan_ = 1 << 20;
    if (inLeaving(player_)) player_.reset();
    // The next step with a player does a full first fill again, and a density is measured anew on
    // the lanes round that player. Cars that survived count towards the target.
    populated_ = false;
    densityCount_ = -1;
}

}  // namespace cb
