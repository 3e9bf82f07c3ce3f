#include "content/gameplay/StreetLife.h"

#include "content/city/CityGenerator.h"
#include "content/models/CarBuilder.h"
#include "content/models/PersonBuilder.h"
#include "platform/core/World.h"
#include "platform/crowd/CrowdSystem.h"
#include "platform/drive/VehicleController.h"
#include "platform/nav/NavGrid.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/traffic/LaneNetwork.h"
#include "platform/traffic/TrafficSystem.h"

namespace cb {

namespace {
// Layers the follow camera draws only so far: people 8 (200 m), cars 10 (300 m).
constexpr int kPeopleLayer = 8;
constexpr int kCarLayer = 10;

// Also keeps small figures out of the sun's shadow map: their shadows are a few pixels and
// cost the software rasteriser a second pass over every limb.
void setLayerDeep(GameObject& o, int layer) {
    o.setLayer(layer);
    if (auto* r = o.getComponent<MeshRenderer>()) r->castShadows = false;
    for (std::size_t i = 0; i < o.childCount(); ++i) setLayerDeep(o.child(static_cast<long long>(i)), layer);
}

// The street centres on the bus in play: the one the driving package holds as current.
std::optional<FocusVehicle> busInPlay() {
    const VehicleController* vc = VehicleController::current.get();
    if (!vc) return std::nullopt;
    return FocusVehicle{&vc->gameObject(), vc->tuning.bodyHalfExtents, vc->speed(), vc->horn};
}
}  // namespace

void addStreetLife(World& world) {
    if (world.module<TrafficSystem>()) return;
    const city::CityLayout& city = city::layout();

    auto& traffic = world.addModule(
        std::make_unique<TrafficSystem>(LaneNetwork::fromLanes(city.lanes->lanes()), city.seed));
    traffic.setPhysicsMovesBodies(world.module<PhysicsSystem>() != nullptr);
    traffic.setFocus(busInPlay);
    // The traffic drives a car by its nose along +z; the models face -z, so each car's model
    // sits turned round inside the object the traffic moves.
    traffic.setCarFactory([](World& w, int index) -> GameObject& {
        GameObject& car = w.createObject("Traffic Car " + std::to_string(index));
        GameObject& model = models::buildCar(w, index % 6, (index * 5 + 3) % 8, &car);
        model.transform().setLocalEulerAngles({0, 180, 0});
        Collider::box(car, {1.9f, 1.5f, 4.4f}, {0, 0.75f, 0});
        setLayerDeep(car, kCarLayer);
        return car;
    });

    auto& crowd = world.addModule(std::make_unique<CrowdSystem>(city.walkPaths, city.seed + 1));
    crowd.setFocus(busInPlay);
    crowd.setFactory([](World& w, int index) -> GameObject& {
        GameObject& walker = w.createObject("Pedestrian " + std::to_string(index));
        GameObject& model = models::buildPerson(w, 5000u + static_cast<std::uint32_t>(index), &walker);
        model.transform().setLocalEulerAngles({0, 180, 0});
        setLayerDeep(walker, kPeopleLayer);
        return walker;
    });

    const city::WalkGrid& grid = city.walkGrid;
    world.addModule(std::make_unique<NavGrid>(grid.origin, grid.cellSize, grid.width, grid.height,
                                              [&grid](int x, int z) {
                                                  return grid.cells[static_cast<std::size_t>(z * grid.width + x)] ==
                                                         city::WalkCell::Walkable;
                                              }));
}

}  // namespace cb
