/*
 * Assembles a traffic car from shared meshes: one body, and one wheel mesh placed four times.
 */
#include "content/models/CarBuilder.h"

#include "content/models/CarMeshes.h"
#include "content/models/ModelParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cb::models {

GameObject& buildCar(World& world, int variant, int colour, GameObject* parent) {
    const CarMeshes& m = CarMeshes::forCar(variant, colour);
    GameObject& car = world.createObject("Car", parent);
    meshPart(world, car, "Body", m.body, {});
    // Keep these names in the order of wheelCentres: front left, front right, rear left, rear
    // right.
    const char* wheels[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    for (int i = 0; i < 4; ++i) meshPart(world, car, wheels[i], m.wheel, m.wheelCentres[i]);
    return car;
}

}  // namespace cb::models
