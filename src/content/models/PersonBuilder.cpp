#include "content/models/PersonBuilder.h"

#include "content/models/ModelParts.h"
#include "content/models/PersonMeshes.h"
#include "content/models/WalkCycle.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cb::models {

GameObject& buildPerson(World& world, std::uint32_t seed, GameObject* parent) {
    const PersonMeshes& m = PersonMeshes::forSeed(seed);
    GameObject& person = world.createObject("Person", parent);
    meshPart(world, person, "Body", m.body, {});
    auto& walk = person.addComponent<WalkCycle>();
    walk.leftLeg = &meshPart(world, person, "Leg L", m.leftLeg, m.leftHip);
    walk.rightLeg = &meshPart(world, person, "Leg R", m.rightLeg, m.rightHip);
    walk.leftArm = &meshPart(world, person, "Arm L", m.leftArm, m.leftShoulder);
    walk.rightArm = &meshPart(world, person, "Arm R", m.rightArm, m.rightShoulder);
    return person;
}

}  // namespace cb::models
