#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Module.h"
#include "platform/core/PlayerFocus.h"
#include "platform/crowd/Pedestrian.h"
#include "platform/crowd/PopulationGenerator.h"

namespace cb {

class World;

/// Keeps the pedestrian areas' populations walking their pavement loops. Walkers are objects
/// with a kinematic capsule body that touches nothing, so traffic and the bus see them but
/// are never pinned by one; at a crossing some wait until no car is near and walk over to
/// the next loop. Walkers left far behind the player are put back on a pavement out of sight.
///
/// The player's bus is given way to: walkers in its way or about to be step aside, off its
/// path, and go back to their pavement once it has gone; the horn clears the way ahead of
/// it; nobody is ever inside it (one the bus creeps into is moved out, to the side it stands
/// on, never through).
class CrowdSystem : public Module {
public:
    /// Builds one walker (the scene's people models); the system gives it a kinematic body and
    /// a capsule if the factory did not. Origin on the ground.
    using PedestrianFactory = std::function<GameObject&(World&, int index)>;

    struct Settings {
        float minSpeed = 1.1f, maxSpeed = 1.6f;  // m/s
        float crossChance = 0.35f;               // at each crossing passed
        float crossingMinLength = 6.0f, crossingMaxLength = 14.0f;
        float clearRadius = 14.0f;    // moving cars this close to a crossing make walkers wait
        float waitingReach = 7.0f;    // and cars standing with their front this close to it
        float clearTime = 2.5f;       // and moving cars this many seconds away from it
        float giveUpCrossing = 1.5f;  // seconds held up by a vehicle mid-road before turning back
        float waitLimit = 15.0f;      // then they give up and walk on
        float refillInterval = 0.5f;  // an area short of people gains one this often
        float giveUpWalking = 3.0f;   // seconds held up on the pavement before turning round
        float stepAsideSpeed = 3.0f;  // m/s, out of the bus's way
        float busMargin = 0.8f;       // kept clear round the bus's body, metres
        float busLookAhead = 1.5f;    // seconds of the bus's travel that walkers keep out of
        float hornReach = 25.0f;      // metres ahead of the bus cleared by its horn
        float despawnDistance = 170.0f;
        float respawnMinDistance = 70.0f;  // out of sight
        float heightOffset = 0.0f;
    };

    /// `paths`: closed loops on the pavements, points in walking order.
    explicit CrowdSystem(std::vector<std::vector<glm::vec3>> paths, std::uint32_t seed = 1);

    Settings& settings() { return settings_; }
    void setFactory(PedestrianFactory f) { factory_ = std::move(f); }
    /// The object walkers keep near; when unset, the focus's vehicle.
    void setPlayer(GameObject* player) { player_ = player; }
    /// The vehicle walkers give way to (and keep near, without a player).
    void setFocus(PlayerFocus focus) { focus_ = std::move(focus); }
    /// Makes `generator` the area of pavement loop `path`: its walkers appear there.
    void attach(PopulationGenerator& generator, int path);

    std::size_t pedestrianCount() const { return walkers_.size(); }
    GameObject* pedestrian(std::size_t i) const { return walkers_[i].object.get(); }
    const std::vector<std::vector<glm::vec3>>& paths() const { return paths_; }
    std::size_t crossingCount() const { return crossings_.size(); }

    void beforeUpdate(World& world) override;
    void sceneUnloading(World& world) override;

private:
    struct Crossing {
        int pathA, pointA, pathB, pointB;
    };
    struct Walker {
        Ref<GameObject> object;
        Ref<Pedestrian> marker;
        int path = 0;
        int point = 0;  // walking from this point toward the next in `dir`
        int dir = 1;
        float t = 0.0f;  // metres from `point`
        float speed = 1.3f;
        Pedestrian::Activity activity = Pedestrian::Activity::Walking;
        int crossing = -1;
        bool reversed = false;  // crossing from B to A
        float timer = 0.0f;
        float blocked = 0.0f;  // seconds held up by a vehicle in the way
        glm::vec2 aside{0.0f};  // stepped off its path, out of the bus's way
        float clearFor = 0.0f;  // seconds the bus has left it alone
    };
    /// The player's bus as walkers give way to it.
    struct Bus {
        glm::vec2 centre{0.0f}, forward{0.0f, -1.0f}, right{1.0f, 0.0f};
        float halfLength = 0.0f, halfWidth = 0.0f;
        float speed = 0.0f;  // m/s along forward, negative backing up
        bool horn = false;
    };
    /// A vehicle's body on the ground: a segment widened by `radius`.
    struct Outline {
        glm::vec2 back, front;
        float radius;
        float speed;
        glm::vec2 mid{0.0f};  // a circle round the whole outline, for a quick miss
        float reach = 0;
    };
    struct Area {
        Ref<PopulationGenerator> generator;
        int path;
    };

    void findCrossings();
    void spawn(World& world, int path, bool outOfSight);
    void place(Walker& w, int path, int point, float t);
    glm::vec3 pointOf(int path, int point) const;
    int nextPoint(const Walker& w) const;
    /// Ground length of the stretch a walker is on, and of a crossing (made once).
    float legLength(const Walker& w) const;
    float crossingLength(int crossing) const { return crossingLengths_[static_cast<std::size_t>(crossing)]; }
    glm::vec3 positionOf(const Walker& w) const;
    /// The vehicles' outlines this frame, into `out` (kept from frame to frame).
    void vehicleOutlines(World& world, std::vector<Outline>& out) const;
    bool crossingClear(const std::vector<Outline>& vehicles, const Crossing& c) const;
    bool walksInto(const std::vector<Outline>& vehicles, glm::vec2 from, glm::vec2 to) const;
    glm::vec2 playerPosition(bool& known) const;
    std::optional<Bus> playerBus() const;
    /// How far `p` lies inside the way the bus needs kept clear (negative: outside), and its
    /// distance to the right of the bus's centre line.
    float wayDepth(const Bus& bus, glm::vec2 p, float& lateral) const;
    /// Moves `w` out of the bus's way (and back when it has gone); true while it is in it.
    bool giveWay(Walker& w, const Bus& bus, glm::vec2 onPath, float dt) const;
    void keepOut(Walker& w, const Bus& bus, glm::vec2 onPath) const;
    /// The offset a frame nearer its path again, at a walk.
    static glm::vec2 stepBack(const Walker& w, float dt);
    /// A frame of walking its path, waiting or crossing; held up by vehicles in the way.
    void walk(Walker& w, const std::vector<Outline>& vehicles, const Bus* bus, float dt);
    void turnRound(Walker& w) const;
    void recycle(Walker& w, glm::vec2 player);

    std::vector<std::vector<glm::vec3>> paths_;
    std::vector<Crossing> crossings_;
    std::vector<std::vector<int>>
        crossingsAt_;  // per path point: crossings starting or ending there
    std::vector<std::size_t> pointBase_;
    std::vector<float> legLengths_;  // from each point to the next along its path
    std::vector<float> crossingLengths_;
    std::vector<Outline> outlines_;
    Settings settings_;
    PedestrianFactory factory_;
    std::vector<Walker> walkers_;
    std::vector<Area> areas_;
    Ref<GameObject> player_;
    PlayerFocus focus_;
    std::mt19937 rng_;
    float refillTimer_ = 0.0f;
    float recycleTimer_ = 0.0f;
    int nextIndex_ = 0;
    bool refilling_ = false;
};

}  // namespace cb
