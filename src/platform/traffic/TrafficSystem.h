#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Module.h"
#include "platform/core/PlayerFocus.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/LaneNetwork.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficPlanner.h"

namespace cb {

class World;

/// Drives the traffic: keeps a number of cars on the lanes round the player, plans them each
/// fixed step and moves them. While a car's body is dynamic the system sets its velocity and
/// heading; while the game holds it kinematic it stands still. Without a physics module the
/// system moves the cars itself. Cars are spawned only while there is a player (set, or the
/// focus's vehicle); a scene unload takes its cars, obstacles and player with it.
class TrafficSystem : public Module {
public:
    /// Builds one car object (the scene's models); the system tags it "TrafficCar" and gives it
    /// a RigidBody if the factory did not. Its origin is on the ground, nose along +z.
    using CarFactory = std::function<GameObject&(World&, int index)>;

    struct Settings {
        float activeRadius = 300.0f;       // cars are kept within this distance of the player
        float spawnMinDistance = 20.0f;    // first fill: not on top of the player
        float respawnMinDistance = 90.0f;  // out of sight
        float respawnMaxDistance = 220.0f;
        float despawnDistance = 330.0f;
        float stuckTime = 20.0f;
        // A car standing this long within playerReach metres of the player's bus is in its way
        // or held up by it: put back elsewhere, out of sight, so that neither waits for ever.
        float playerHoldTime = 6.0f;
        float playerReach = 4.5f;
        float routeStartClearance = 40.0f;
        float spacing = 14.0f;  // between spawned cars
        float groundHeight = 0.0f;
        int maxCars = 40;
    };

    explicit TrafficSystem(LaneNetwork lanes, std::uint32_t seed = 1, TrafficParams params = {});
    ~TrafficSystem() override;

    Settings& settings() { return settings_; }
    /// Cars per kilometre of road lane within the active radius of the player (capped by maxCars).
    void setDensity(float carsPerKmOfLane);
    /// A fixed number of cars (capped by maxCars).
    void setCount(int cars);
    int targetCount() const;
    /// The object the traffic gathers round; when unset, the focus's vehicle.
    void setPlayer(GameObject* player);
    void setFocus(PlayerFocus focus) { focus_ = std::move(focus); }
    /// Where the player's route begins: no car is put there.
    void setRouteStart(glm::vec2 p) { routeStart_ = p, hasRouteStart_ = true; }
    void setCarFactory(CarFactory f) { factory_ = std::move(f); }
    /// Set when a physics module applies body velocities and writes poses back.
    void setPhysicsMovesBodies(bool on) { physicsMovesBodies_ = on; }
    /// Something without a RigidBody that cars must stop for.
    void addObstacle(GameObject& o, float radius);

    /// Puts a new car at `s` metres along `lane` now (no player needed).
    GameObject& addCar(World& world, int lane, float s);
    /// Fills the roads up to the target count now.
    void populate(World& world);

    std::size_t carCount() const { return cars_.size(); }
    /// Cars put back elsewhere since the start: because they were stuck, or left far behind.
    int stuckRespawns() const { return stuckRespawns_; }
    int farRespawns() const { return farRespawns_; }
    GameObject* car(std::size_t i) const;
    const CarState& carState(std::size_t i) const { return states_[i]; }
    const LaneNetwork& lanes() const { return *lanes_; }
    TrafficPlanner& planner() { return *planner_; }
    const TrafficPlanner& planner() const { return *planner_; }

    void fixedStep(World& world, float dt) override;
    void sceneUnloading(World& world) override;

private:
    struct Car {
        Ref<GameObject> object;
        Ref<RigidBody> body;
        Ref<TrafficCar> marker;
    };
    struct Registered {
        Ref<GameObject> object;
        float radius;
    };
    GameObject& makeCar(World& world);
    glm::vec2 playerPosition(bool* known = nullptr) const;
    const GameObject* playerObject() const;
    bool spawnAt(World& world, float minDistance, float maxDistance, bool reuse, std::size_t index);
    void put(std::size_t index, int lane, float s);
    void gatherObstacles(World& world);
    float laneKmNear(glm::vec2 centre) const;
    std::optional<Obstacle> playerSweep() const;
    /// The player's body on the ground, as cars see it; none without one.
    std::optional<Obstacle> playerOutline() const;

    std::unique_ptr<LaneNetwork> lanes_;
    std::unique_ptr<TrafficPlanner> planner_;
    Settings settings_;
    CarFactory factory_;
    std::vector<Car> cars_;
    std::vector<CarState> states_;
    std::vector<Registered> registered_;
    std::vector<Ref<GameObject>>
        bodies_;  // other objects with rigid bodies, refreshed now and then
    std::vector<Obstacle> obstacles_;
    Ref<GameObject> player_;
    PlayerFocus focus_;
    glm::vec2 routeStart_{0.0f};
    bool hasRouteStart_ = false;
    bool physicsMovesBodies_ = false;
    float density_ = -1.0f;
    int count_ = 0;
    int densityCount_ = -1;
    bool populated_ = false;
    int nextId_ = 0;
    int stepsSinceScan_ = 1 << 20;
    double now_ = 0.0;
    int stuckRespawns_ = 0, farRespawns_ = 0;
};

}  // namespace cb
