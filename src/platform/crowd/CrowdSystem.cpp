/*
 * Moves walkers along closed pavement loops and over the road between loops, from a small
 * per-walker state: loop, point, direction and metres walked. The constructor works out the
 * crossings and lengths once; attached generators call spawn to add walkers. Each frame
 * beforeUpdate drops dead walkers, refills areas, builds one list of vehicle outlines, then takes
 * each active walker through giveWay, walk and keepOut before writing its transform. The path
 * position and the sideways offset `aside` are kept apart, so one can dodge the bus without losing
 * its place on the loop.
 */
#include "platform/crowd/CrowdSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Segments.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/traffic/PlainMeshes.h"
#include "platform/traffic/TrafficSystem.h"

namespace cb {

namespace {
glm::vec2 flat(glm::vec3 p) {
    return {p.x, p.z};
}

// A walker's half width and a little more: how far from the bus's body one keeps at least.
constexpr float kWalkerRadius = 0.35f;
}  // namespace

// pointBase_ turns a loop and a point into one flat index: loops of 4 and 3 points get bases 0 and
// 4, so point 2 of loop 1 is entry 6 of crossingsAt_ and legLengths_. Crossings are found here,
// with the default settings; changing the crossing lengths through settings() afterwards does not
// find them anew.
CrowdSystem::CrowdSystem(std::vector<std::vector<glm::vec3>> paths, std::uint32_t seed)
    : paths_(std::move(paths)), rng_(seed) {
    std::size_t base = 0;
    for (const auto& p : paths_) pointBase_.push_back(base), base += p.size();
    crossingsAt_.resize(base);
    // The remainder makes the last stretch run back to point 0, which closes the loop.
    for (const auto& p : paths_)
        for (std::size_t i = 0; i < p.size(); ++i) legLengths_.push_back(glm::length(flat(p[(i + 1) % p.size()] - p[i])));
    // Needs pointBase_ filled and crossingsAt_ sized, as it writes into both ends' lists.
    findCrossings();
    for (const Crossing& c : crossings_)
        crossingLengths_.push_back(glm::length(flat(pointOf(c.pathB, c.pointB) - pointOf(c.pathA, c.pointA))));
}

void CrowdSystem::findCrossings() {
    struct Box {
        // Starts inside out so that the first point sets both corners. A path without points stays
        // that way and fails the overlap test below against every other path.
        glm::vec2 lo{1e30f}, hi{-1e30f};
    };
    std::vector<Box> boxes(paths_.size());
    for (std::size_t i = 0; i < paths_.size(); ++i)
        for (const glm::vec3& p : paths_[i])
            boxes[i].lo = glm::min(boxes[i].lo, flat(p)),
            boxes[i].hi = glm::max(boxes[i].hi, flat(p));
    const float reach = settings_.crossingMaxLength;
    // Index of the path's point nearest to `p`, and its distance; -1 if the path has no points.
    // The lowest index wins a tie.
    auto nearest = [&](std::size_t path, glm::vec2 p) {
        int best = -1;
        float bestD = 1e30f;
        for (std::size_t k = 0; k < paths_[path].size(); ++k) {
            const float d = glm::length(flat(paths_[path][k]) - p);
            if (d < bestD) bestD = d, best = static_cast<int>(k);
        }
        return std::pair{best, bestD};
    };
    for (std::size_t i = 0; i < paths_.size(); ++i)
        for (std::size_t j = i + 1; j < paths_.size(); ++j) {
            // Boxes further apart than the longest crossing on either axis cannot hold a pair of
            // points in range, which spares the point by point search.
            if (boxes[i].lo.x - reach > boxes[j].hi.x || boxes[j].lo.x - reach > boxes[i].hi.x ||
                boxes[i].lo.y - reach > boxes[j].hi.y || boxes[j].lo.y - reach > boxes[i].hi.y)
                continue;
            for (std::size_t k = 0; k < paths_[i].size(); ++k) {
                const auto [other, d] = nearest(j, flat(paths_[i][k]));
                if (other < 0 || d < settings_.crossingMinLength || d > settings_.crossingMaxLength)
                    continue;
                // Only mutual nearest points, so one kerb gives one crossing.
                if (nearest(i, flat(paths_[j][static_cast<std::size_t>(other)])).first !=
                    static_cast<int>(k))
                    continue;
                const int id = static_cast<int>(crossings_.size());
                crossings_.push_back(
                    {static_cast<int>(i), static_cast<int>(k), static_cast<int>(j), other});
                // Listed at both ends, so walkers of either loop can take it.
                crossingsAt_[pointBase_[i] + k].push_back(id);
                crossingsAt_[pointBase_[j] + static_cast<std::size_t>(other)].push_back(id);
            }
        }
}

void CrowdSystem::attach(PopulationGenerator& generator, int path) {
    areas_.push_back({Ref<PopulationGenerator>(generator), path});
    // The callback reads refilling_ when it runs, not when it is attached: walkers made by the
    // refill in beforeUpdate look for a place away from the player, others start anywhere. It
    // holds `this`, so the system has to be alive whenever the generator spawns.
    generator.spawnOne = [this, path](PopulationGenerator& g) {
        spawn(g.world(), path, refilling_);
    };
}

glm::vec3 CrowdSystem::pointOf(int path, int point) const {
    return paths_[static_cast<std::size_t>(path)][static_cast<std::size_t>(point)];
}

int CrowdSystem::nextPoint(const Walker& w) const {
    const int n = static_cast<int>(paths_[static_cast<std::size_t>(w.path)].size());
    // The second remainder handles walking backwards past point 0: with 5 points, point 0 and dir
    // -1 give -1, then 4.
    return ((w.point + w.dir) % n + n) % n;
}

// Either way along a stretch its length is the same to the last bit: only signs differ.
float CrowdSystem::legLength(const Walker& w) const {
    // Stretches are stored under their lower end in forward order: walking back from point 3 to 2
    // reads entry 2, and from 0 to the last point reads the last entry.
    const int from = w.dir > 0 ? w.point : nextPoint(w);
    return legLengths_[pointBase_[static_cast<std::size_t>(w.path)] + static_cast<std::size_t>(from)];
}

// The place on the path without `aside` or the height offset; callers add those. Lengths are
// measured on the ground while the height is blended along, and progress past the end is held at
// the end.
glm::vec3 CrowdSystem::positionOf(const Walker& w) const {
    if (w.activity == Pedestrian::Activity::Crossing) {
        const Crossing& c = crossings_[static_cast<std::size_t>(w.crossing)];
        glm::vec3 a = pointOf(c.pathA, c.pointA), b = pointOf(c.pathB, c.pointB);
        if (w.reversed) std::swap(a, b);
        const float len = crossingLength(w.crossing);
        return len > 1e-4f ? a + (b - a) * std::min(1.0f, w.t / len) : b;
    }
    const glm::vec3 a = pointOf(w.path, w.point);
    if (w.activity == Pedestrian::Activity::Waiting) return a;
    const glm::vec3 b = pointOf(w.path, nextPoint(w));
    const float len = legLength(w);
    return len > 1e-4f ? a + (b - a) * std::min(1.0f, w.t / len) : a;
}

// Puts a walker on a loop, walking. Direction, speed, `aside` and the blocked time are left as
// they were, so a caller that needs them changed does it itself.
void CrowdSystem::place(Walker& w, int path, int point, float t) {
    w.path = path, w.point = point, w.t = t;
    w.activity = Pedestrian::Activity::Walking;
    w.crossing = -1;
    w.timer = 0.0f;
}

// Swaps the ends of the stretch without moving the walker: 3 m along a 10 m stretch from point 4
// to 5 becomes 7 m from point 5 toward 4. The next point and the length have to be read before
// point and direction change.
void CrowdSystem::turnRound(Walker& w) const {
    const int next = nextPoint(w);
    const float len = legLength(w);
    w.point = next;
    w.dir = -w.dir;
    w.t = std::max(0.0f, len - w.t);
}

std::optional<CrowdSystem::Bus> CrowdSystem::playerBus() const {
    const std::optional<FocusVehicle> vehicle = focus_ ? focus_() : std::nullopt;
    if (!vehicle || !vehicle->object || !vehicle->object->activeInHierarchy()) return std::nullopt;
    const GameObject& o = *vehicle->object;
    Bus b;
    const glm::vec2 f = flat(o.transform().forward());  // a bus faces -z
    // A vehicle pointing straight up or down has no heading on the ground; the default one is
    // kept.
    if (glm::length(f) > 1e-4f) b.forward = glm::normalize(f);
    // Facing (0, -1) this gives (1, 0), the right-hand side seen from above.
    b.right = {-b.forward.y, b.forward.x};
    b.halfLength = vehicle->halfExtents.z;
    b.halfWidth = vehicle->halfExtents.x;
    b.centre = flat(o.transform().position());
    b.speed = vehicle->speedKmh / 3.6f;
    b.horn = vehicle->horn;
    return b;
}

glm::vec2 CrowdSystem::stepBack(const Walker& w, float dt) {
    const float len = glm::length(w.aside);
    // An offset under a millimetre becomes exactly zero, which avoids a division by nothing and
    // lets the callers' comparisons with zero succeed. Otherwise it shrinks by the walking speed,
    // at least 1 m/s: 2 m at 1.5 m/s over 0.1 s leaves 1.85 m.
    return len < 1e-3f ? glm::vec2(0.0f)
                       : w.aside * (std::max(0.0f, len - std::max(w.speed, 1.0f) * dt) / len);
}

void CrowdSystem::keepOut(Walker& w, const Bus& bus, glm::vec2 onPath) const {
    // Never inside the bus: out to the side it stands on, or off the end it is nearer.
    const glm::vec2 rel = onPath + w.aside - bus.centre;
    // Position in the bus's own axes: `a` along it, `l` to its right. Both limits include the
    // walker's radius.
    const float a = glm::dot(rel, bus.forward), l = glm::dot(rel, bus.right);
    const float hl = bus.halfLength + kWalkerRadius, hw = bus.halfWidth + kWalkerRadius;
    if (std::fabs(a) >= hl || std::fabs(l) >= hw) return;
    // The shorter way out wins. With hw 1.6, a walker 1.2 to the right and far from the ends is
    // moved 0.4 further right. Only `aside` changes, so progress along the path is kept.
    if (hl - std::fabs(a) < hw - std::fabs(l))
        w.aside += bus.forward * ((a >= 0.0f ? hl : -hl) - a);
    else
        w.aside += bus.right * ((l >= 0.0f ? hw : -hw) - l);
}

// The way is a rectangle in the bus's axes, and the result is the distance to its nearest edge. A
// bus with half length 6 and half width 1.25 at 10 m/s reaches 21.8 ahead, 6.8 behind and 2.05 to
// each side; a point 10 ahead and 0.5 to the right is 1.55 deep.
float CrowdSystem::wayDepth(const Bus& bus, glm::vec2 p, float& lateral) const {
    const glm::vec2 rel = p - bus.centre;
    const float along = glm::dot(rel, bus.forward);
    lateral = glm::dot(rel, bus.right);
    // The body and the next moments of its travel; the horn clears further ahead.
    const float m = settings_.busMargin;
    // The horn widens and lengthens the way only for points in front of the bus's centre.
    const bool hornAhead = bus.horn && along > 0.0f;
    const float side = bus.halfWidth + m + (hornAhead ? 1.5f : 0.0f);
    float ahead = bus.halfLength + m + std::max(0.0f, bus.speed) * settings_.busLookAhead;
    // Takes the larger reach, so sounding the horn at speed never shortens the way: at 20 m/s the
    // look-ahead already covers 30 m.
    if (hornAhead) ahead = std::max(ahead, bus.halfLength + settings_.hornReach);
    // The speed is negative when backing up, so then the way grows behind instead of ahead.
    const float behind = bus.halfLength + m + std::max(0.0f, -bus.speed) * settings_.busLookAhead;
    return std::min({ahead - along, along + behind, side - std::fabs(lateral)});
}

bool CrowdSystem::giveWay(Walker& w, const Bus& bus, glm::vec2 onPath, float dt) const {
    const glm::vec2 rel = onPath + w.aside - bus.centre;
    // Far walkers are skipped, but not one that still has an offset, or it would never get back to
    // its path.
    if (glm::dot(rel, rel) > 60.0f * 60.0f && w.aside == glm::vec2(0.0f)) return false;
    float lateral = 0.0f;
    const float depth = wayDepth(bus, onPath + w.aside, lateral);
    if (depth > 0.0f) {
        // Aside to the nearer side; one dead ahead goes to the bus's right, the kerb's side.
        const float out = std::fabs(lateral) + depth + 0.2f;
        const float to = (lateral >= -0.05f ? 1.0f : -1.0f) * out;
        const float step = settings_.stepAsideSpeed * dt;
        // At most one frame's step at stepAsideSpeed, so walkers move over instead of jumping.
        w.aside += bus.right * std::clamp(to - lateral, -step, step);
        w.clearFor = 0.0f;
        return true;
    }
    // Time out of the way since the last dodge; a full second has to pass before going back, so a
    // walker does not turn in right behind the bus.
    w.clearFor += dt;
    const float len = glm::length(w.aside);
    if (w.clearFor > 1.0f && len > 1e-3f) {
        // Back to the pavement at a walk, unless that steps into the bus's way again.
        float l = 0.0f;
        // The step back is tried first and taken only if it stays half a metre outside the way.
        // Without that gap a walker would step in and out at the edge.
        if (const glm::vec2 back = stepBack(w, dt); wayDepth(bus, onPath + back, l) < -0.5f)
            w.aside = back;
    }
    return false;
}

// The object given to setPlayer comes first, then the focus's vehicle. With neither, `known` is
// false and the returned origin means nothing.
glm::vec2 CrowdSystem::playerPosition(bool& known) const {
    const GameObject* p = player_.get();
    if (!p && focus_)
        if (const auto f = focus_()) p = f->object;
    known = p != nullptr;
    return p ? flat(p->transform().position()) : glm::vec2(0.0f);
}

void CrowdSystem::spawn(World& world, int path, bool outOfSight) {
    // A loop needs two points to have a stretch to walk.
    if (path < 0 || path >= static_cast<int>(paths_.size()) ||
        paths_[static_cast<std::size_t>(path)].size() < 2)
        return;
    const int index = nextIndex_++;
    GameObject* o = nullptr;
    if (factory_) {
        o = &factory_(world, index);
    } else {
        static const Color kClothes[] = {Color::bytes(180, 60, 60), Color::bytes(60, 80, 160),
                                         Color::bytes(70, 70, 70), Color::bytes(200, 170, 90),
                                         Color::bytes(90, 140, 100)};
        o = &world.createObject("Pedestrian " + std::to_string(index));
        o->addComponent<MeshRenderer>().mesh =
            PlainMeshes::column(0.28f, 1.75f, kClothes[index % 5]);
    }
    RigidBody* rb = o->getComponent<RigidBody>();
    // A body or collider from the factory is reused, but the body's settings below are applied to
    // it either way.
    if (!rb) rb = &o->addComponent<RigidBody>();
    rb->useGravity = false;
    rb->setKinematic(true);
    rb->detectCollisions = false;
    if (!o->getComponent<Collider>()) {
        auto& c = o->addComponent<Collider>();
        c.shape = Collider::Shape::Capsule;
        c.size = {0.56f, 1.75f, 0.56f};
        c.center = {0.0f, 0.875f, 0.0f};
    }
    if (!o->getComponent<Pedestrian>()) o->addComponent<Pedestrian>();

    Walker w;
    w.object = o;
    w.marker = o->getComponent<Pedestrian>();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    w.speed = settings_.minSpeed + unit(rng_) * (settings_.maxSpeed - settings_.minSpeed);
    w.dir = unit(rng_) < 0.5f ? 1 : -1;
    const int n = static_cast<int>(paths_[static_cast<std::size_t>(path)].size());
    std::uniform_int_distribution<int> pick(0, n - 1);
    int point = pick(rng_);
    bool known = false;
    const glm::vec2 player = playerPosition(known);
    // Tries up to 16 points for one far enough from the player. The last pick is used even if it
    // is near, so a small loop still gets its walker.
    if (outOfSight && known)
        for (int attempt = 0; attempt < 16; ++attempt) {
            if (glm::length(flat(pointOf(path, point)) - player) >= settings_.respawnMinDistance)
                break;
            point = pick(rng_);
        }
    // Has to come before legLength, which reads the loop and point; the progress is then spread
    // along the stretch so that walkers do not all start at corners.
    place(w, path, point, 0.0f);
    const float len = legLength(w);
    w.t = unit(rng_) * len;
    const glm::vec3 p = positionOf(w);
    o->transform().setPosition(p + glm::vec3(0, settings_.heightOffset, 0));
    walkers_.push_back(w);
}

void CrowdSystem::vehicleOutlines(World& world, std::vector<Outline>& out) const {
    out.clear();
    if (const TrafficSystem* traffic = world.module<TrafficSystem>()) {
        const TrafficParams& p = traffic->planner().params();
        // The segment is shorter than the car by the radius at each end, as the rounding adds it
        // again: length 4.4 and half width 0.9 give 1.3 each way, and 1.3 + 0.9 is half the
        // length.
        const float half = p.carLength * 0.5f - p.carHalfWidth;
        for (std::size_t i = 0; i < traffic->carCount(); ++i) {
            const CarState& s = traffic->carState(i);
            out.push_back({s.position - s.heading * half, s.position + s.heading * half, p.carHalfWidth, s.speed});
        }
    }
    if (const std::optional<FocusVehicle> bus = focus_ ? focus_() : std::nullopt;
        bus && bus->object && bus->object->activeInHierarchy()) {
        const GameObject& o = *bus->object;
        glm::vec2 f = flat(o.transform().forward());  // a bus faces -z, unlike the traffic's cars
        f = glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec2(0, -1);
        const glm::vec3 half = bus->halfExtents;
        const glm::vec2 c = flat(o.transform().position());
        const float reach = half.z - half.x;
        // Backing up counts as moving too, hence the speed without its sign.
        out.push_back({c - f * reach, c + f * reach, half.x, std::abs(bus->speedKmh) / 3.6f});
    }
    for (Outline& v : out) {
        v.mid = (v.back + v.front) * 0.5f;
        // Half the segment plus the radius: the circle round `mid` that holds the whole outline,
        // used by walksInto.
        v.reach = 0.5f * glm::length(v.front - v.back) + v.radius;
    }
}

bool CrowdSystem::crossingClear(const std::vector<Outline>& vehicles, const Crossing& c) const {
    const glm::vec2 a = flat(pointOf(c.pathA, c.pointA)), b = flat(pointOf(c.pathB, c.pointB)),
                    mid = (a + b) * 0.5f;
    // A vehicle on the crossing, coming up to it, or standing at it with the crossing ahead:
    // one that has stopped for walkers goes on when they are over, instead of waiting for
    // the next ones for ever. Measured from its body, not its centre: a bus is 12 m long.
    for (const Outline& v : vehicles) {
        if (segmentsDistance(v.back, v.front, a, b) < 3.5f) return false;  // on it
        glm::vec2 heading = v.front - v.back;
        // Without a length there is no heading, so such a vehicle counts only when it is on the
        // crossing.
        if (glm::length(heading) < 1e-4f) continue;
        heading = glm::normalize(heading);
        const glm::vec2 nose = v.front + heading * v.radius, toMid = mid - nose;
        if (glm::dot(heading, toMid) <= 0.0f) continue;  // past it, or facing away
        if (v.speed > 0.5f) {
            // The distance kept grows with speed: with the default settings, at 10 m/s the nose
            // has to be 14 + 25 = 39 m from the middle.
            if (glm::length(toMid) < settings_.clearRadius + v.speed * settings_.clearTime) return false;
            continue;
        }
        // Distance of the crossing's middle from the line the vehicle points along; the limit
        // leaves out vehicles standing near but pointing well past it.
        const float sideways = std::fabs(heading.x * toMid.y - heading.y * toMid.x);
        if (segmentDistance(nose, a, b) < settings_.waitingReach && sideways < 6.0f) return false;
    }
    return true;
}

// True only if the step ends too close to a body and closer than it began, so a walker that is
// already too near can still walk away.
bool CrowdSystem::walksInto(const std::vector<Outline>& vehicles, glm::vec2 from, glm::vec2 to) const {
    constexpr float kRoom = 0.6f;  // a walker's half width and a little more
    for (const Outline& v : vehicles) {
        // Farther than the room from the whole outline (with slack for rounding): no clash.
        const glm::vec2 m = to - v.mid;
        const float far = kRoom + v.reach + 0.1f;
        if (glm::dot(m, m) > far * far) continue;
        const float d = segmentDistance(to, v.back, v.front) - v.radius;
        if (d < kRoom && d < segmentDistance(from, v.back, v.front) - v.radius) return true;
    }
    return false;
}

// Moves a walker to any attached area, not only its own. If 16 tries find no place it stays put,
// and the next check tries again.
void CrowdSystem::recycle(Walker& w, glm::vec2 player) {
    if (areas_.empty()) return;
    std::uniform_int_distribution<std::size_t> pickArea(0, areas_.size() - 1);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int path = areas_[pickArea(rng_)].path;
        if (path < 0 || path >= static_cast<int>(paths_.size())) continue;
        const int n = static_cast<int>(paths_[static_cast<std::size_t>(path)].size());
        const int point = std::uniform_int_distribution<int>(0, n - 1)(rng_);
        const float d = glm::length(flat(pointOf(path, point)) - player);
        // The outer limit lies inside the despawn distance (153 against 170 m by default), so a
        // walker just moved is not due again at once.
        if (d < settings_.respawnMinDistance || d > settings_.despawnDistance * 0.9f) continue;
        place(w, path, point, 0.0f);
        w.aside = glm::vec2(0.0f);
        return;
    }
}

void CrowdSystem::beforeUpdate(World& world) {
    const float dt = world.time().deltaTime;
    // Comes first, as the loop below dereferences each walker's object.
    walkers_.erase(std::remove_if(walkers_.begin(), walkers_.end(),
                                  [](const Walker& w) {
                                      return !w.object.alive() || w.object->destroyRequested();
                                  }),
                   walkers_.end());

    if ((refillTimer_ += dt) >= settings_.refillInterval) {
        refillTimer_ = 0.0f;
        for (Area& a : areas_)
            if (PopulationGenerator* g = a.generator.get(); g && g->isActiveAndEnabled()) {
                // Set only round the call, because spawnOne runs inside it and passes the flag on
                // to spawn.
                refilling_ = true;
                g->generateOne();
                refilling_ = false;
            }
    }
    bool known = false;
    const glm::vec2 player = playerPosition(known);
    const bool recycleNow = (recycleTimer_ += dt) >= 0.5f;
    if (recycleNow) recycleTimer_ = 0.0f;

    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Built once, after the refill, and shared by all walkers of this frame.
    vehicleOutlines(world, outlines_);
    const std::vector<Outline>& vehicles = outlines_;
    const std::optional<Bus> bus = playerBus();
    for (Walker& w : walkers_) {
        GameObject& o = *w.object;
        if (!o.activeInHierarchy()) continue;
        if (recycleNow && known &&
            glm::length(flat(positionOf(w)) - player) > settings_.despawnDistance)
            recycle(w, player);
        // Taken after recycle, so a jump to another pavement does not count as a step and turn the
        // walker.
        const glm::vec3 before = positionOf(w);
        const glm::vec2 asideBefore = w.aside;
        // One in the bus's way steps aside, then walks on, never towards it.
        if (bus) giveWay(w, *bus, flat(before), dt);
        else if (w.aside != glm::vec2(0.0f))
            w.aside = stepBack(w, dt);
        // Runs after giveWay because it tests the path step with the new offset. keepOut follows
        // with the final word, since the walker may have moved along its path.
        walk(w, vehicles, bus ? &*bus : nullptr, dt);
        const glm::vec3 p = positionOf(w);
        if (bus) keepOut(w, *bus, flat(p));
        const glm::vec2 step = flat(p - before) + w.aside - asideBefore;
        o.transform().setPosition(p + glm::vec3(w.aside.x, settings_.heightOffset, w.aside.y));
        // Faces the way it really moved, dodging included: a step along +x gives 90 degrees, along
        // +z gives 0. One standing still keeps its heading.
        if (glm::length(step) > 1e-4f)
            o.transform().setEulerAngles({0.0f, glm::degrees(std::atan2(step.x, step.y)), 0.0f});
        if (Pedestrian* m = w.marker.get())
            m->report(w.activity,
                      w.activity == Pedestrian::Activity::Crossing
                          ? (w.reversed ? crossings_[static_cast<std::size_t>(w.crossing)].pathA
                                        : crossings_[static_cast<std::size_t>(w.crossing)].pathB)
                          : w.path);
    }
}

void CrowdSystem::walk(Walker& w, const std::vector<Outline>& vehicles, const Bus* bus, float dt) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const glm::vec3 before = positionOf(w);
    const glm::vec3 aside(w.aside.x, 0.0f, w.aside.y);
    // The step is taken first and judged afterwards; this copy undoes it if something is in the
    // way.
    const Walker was = w;
    switch (w.activity) {
        case Pedestrian::Activity::Walking: {
            w.t += w.speed * dt;
            const int n = static_cast<int>(paths_[static_cast<std::size_t>(w.path)].size());
            // A long frame can pass several points, the rest of the distance carrying over: 2.5 m
            // on a 2 m stretch leaves 0.5 m on the next. The guard ends the loop even when the
            // stretches have no length.
            for (int guard = 0; guard <= n; ++guard) {
                const float len = legLength(w);
                if (w.t < len) break;
                w.t -= len;
                w.point = nextPoint(w);
                const auto& here = crossingsAt_[pointBase_[static_cast<std::size_t>(w.path)] +
                                                static_cast<std::size_t>(w.point)];
                if (!here.empty() && unit(rng_) < settings_.crossChance) {
                    const int id =
                        here[std::uniform_int_distribution<std::size_t>(0, here.size() - 1)(rng_)];
                    const Crossing& c = crossings_[static_cast<std::size_t>(id)];
                    w.activity = Pedestrian::Activity::Waiting;
                    w.crossing = id;
                    // Standing at end B means going from B to A.
                    w.reversed = !(c.pathA == w.path && c.pointA == w.point);
                    w.t = 0.0f;
                    w.timer = 0.0f;
                    break;
                }
            }
            break;
        }
        case Pedestrian::Activity::Waiting:
            w.timer += dt;
            // Checked before the time limit, so a crossing that comes clear in the last moment is
            // still used.
            if (crossingClear(vehicles, crossings_[static_cast<std::size_t>(w.crossing)])) {
                w.activity = Pedestrian::Activity::Crossing;
                w.t = 0.0f;
            } else if (w.timer > settings_.waitLimit) {
                place(w, w.path, w.point, 0.0f);  // gives up and walks on along the pavement
            }
            break;
        case Pedestrian::Activity::Crossing: {
            w.t += w.speed * dt;
            const Crossing& c = crossings_[static_cast<std::size_t>(w.crossing)];
            const int toPath = w.reversed ? c.pathA : c.pathB,
                      toPoint = w.reversed ? c.pointA : c.pointB;
            const float len = crossingLength(w.crossing);
            if (w.t >= len) {
                // Arrival makes the far end the walker's own loop and point, and a fresh direction
                // is drawn because the old one belonged to the other loop.
                place(w, toPath, toPoint, 0.0f);
                w.dir = unit(rng_) < 0.5f ? 1 : -1;
            }
            break;
        }
    }
    // Nobody walks into the bus's way, nor towards its side while at the edge of it.
    auto towardsBus = [&] {
        if (!bus) return false;
        float l0 = 0.0f, l1 = 0.0f;
        wayDepth(*bus, flat(before + aside), l0);
        // Counts from 0.3 m outside the way, and only if the step brings the walker nearer to the
        // bus's centre line; walking along or away from it is allowed.
        return wayDepth(*bus, flat(positionOf(w) + aside), l1) > -0.3f &&
               std::fabs(l1) < std::fabs(l0) - 1e-4f;
    };
    // Nobody walks into a vehicle: they stand, and one held up out on the road turns back
    // to the kerb it came from, one on the pavement goes the other way.
    if (walksInto(vehicles, flat(before + aside), flat(positionOf(w) + aside)) || towardsBus()) {
        // Carried past the undo below, so the time held up adds up from frame to frame.
        const float held = w.blocked + dt;
        w = was;
        w.blocked = held;
        if (w.activity == Pedestrian::Activity::Walking && w.blocked > settings_.giveUpWalking) {
            turnRound(w);  // a bus standing on the pavement: the walker goes the other way
            w.blocked = 0.0f;
        } else if (w.activity == Pedestrian::Activity::Crossing &&
                   w.blocked > settings_.giveUpCrossing) {
            const float len = crossingLength(w.crossing);
            w.reversed = !w.reversed;
            // Turns back on the spot: 4 m into a 10 m crossing becomes 6 m from the other end.
            w.t = std::max(0.0f, len - w.t);
            w.blocked = 0.0f;
        }
    } else {
        w.blocked = 0.0f;
    }
}

void CrowdSystem::sceneUnloading(World& world) {
    // The next scene may be built already: drop only what lives in the scene going away.
    const Scene* leaving = world.activeScene();
    std::erase_if(walkers_, [&](const Walker& w) {
        return !w.object.alive() || w.object->scene() == leaving;
    });
    std::erase_if(areas_, [&](const Area& a) {
        return !a.generator.alive() || a.generator->gameObject().scene() == leaving;
    });
    // Without a player object, playerPosition falls back to the focus's vehicle.
    if (!player_.alive() || player_->scene() == leaving) player_.reset();
}

}  // namespace cb
