/*
 * Assembles people from the cached meshes of PersonMeshes: a root object, one child for each body
 * part, and a WalkCycle that holds the limbs. The waiting passenger and the passenger group both
 * start from buildPerson and add components or a place in the aisle.
 */
#include "content/models/PersonBuilder.h"

#include "content/models/ModelParts.h"
#include "content/models/PersonMeshes.h"
#include "content/models/WalkCycle.h"
#include "content/models/WalkToTarget.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"

namespace cb::models {

GameObject& buildPerson(World& world, std::uint32_t seed, GameObject* parent) {
    const PersonMeshes& m = PersonMeshes::forSeed(seed);
    GameObject& person = world.createObject("Person", parent);
    meshPart(world, person, "Body", m.body, {});
    auto& walk = person.addComponent<WalkCycle>();
    // Each limb object sits at its joint and its mesh hangs from there, so rotating the object
    // swings the limb about the hip or shoulder.
    walk.leftLeg = &meshPart(world, person, "Leg L", m.leftLeg, m.leftHip);
    walk.rightLeg = &meshPart(world, person, "Leg R", m.rightLeg, m.rightHip);
    walk.leftArm = &meshPart(world, person, "Arm L", m.leftArm, m.leftShoulder);
    walk.rightArm = &meshPart(world, person, "Arm R", m.rightArm, m.rightShoulder);
    return person;
}

GameObject& buildWaitingPassenger(World& world, std::uint32_t seed, GameObject* parent) {
    GameObject& person = buildPerson(world, seed, parent);
    person.addComponent<Animator>();
    person.addComponent<WalkToTarget>();
    return person;
}

GameObject& buildPassengerGroup(World& world, std::uint32_t seed, int count, GameObject* parent) {
    GameObject& group = world.createObject("Passenger Group", parent);
    for (int i = 0; i < count; ++i) {
        // Group seed 2 gives 62, 63, 64 and so on; forSeed folds 64 to look 0, so a group of up to
        // 64 has no repeated look.
        GameObject& p = buildPerson(world, seed * 31u + static_cast<std::uint32_t>(i), &group);
        // Spread along the aisle from the front door backwards, a little off the centre line.
        const float z = -3.4f + 1.1f * static_cast<float>(i);
        // Even passengers stand at -x and turn to face -x, odd ones mirror them; the row grows by
        // 1.1 each, so the fifth stands at z = 1.0.
        p.transform().localPosition = {i % 2 ? 0.18f : -0.18f, 0, z};
        p.transform().setLocalEulerAngles({0, i % 2 ? -90.0f : 90.0f, 0});
    }
    return group;
}

}  // namespace cb::models
