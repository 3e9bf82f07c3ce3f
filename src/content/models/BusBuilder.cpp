/*
 * Assembles a bus as a tree of objects from the shared meshes and mount points of BusMeshes.
 * buildBus fetches the set for the bus number, then adds the shell, wheels, door, lamps, exhaust,
 * cockpit and cameras as children of one root. Positions are local to that root, with the front
 * towards negative z and the right side at positive x. Parts that show only in certain states
 * start inactive, so a caller switches objects on instead of creating them.
 */
#include "content/models/BusBuilder.h"

#include <cmath>
#include <string>

#include "content/models/BusMeshes.h"
#include "content/models/CockpitWheel.h"
#include "content/models/DoorSwing.h"
#include "content/models/IndicatorBlink.h"
#include "content/models/ModelParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEmitter.h"

namespace cb::models {

GameObject& buildBus(World& world, int busNumber, GameObject* parent) {
    // Throws std::out_of_range for a number outside 0 to 3, before any object has been created, so
    // a bad number leaves nothing behind in the world.
    const BusMeshes& m = BusMeshes::forBus(busNumber);
    GameObject& bus = world.createObject("Bus " + std::to_string(busNumber), parent);
    meshPart(world, bus, "Body", m.body, {});
    meshPart(world, bus, "Glass", m.glass, {}).getComponent<MeshRenderer>()->castShadows = false;
    meshPart(world, bus, "Interior", m.interior, {}).getComponent<MeshRenderer>()->castShadows = false;
    const char* wheels[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    // The names must keep the order of `wheelCentres`: front left, front right, rear left, rear
    // right. The four wheels use one mesh.
    for (int i = 0; i < 4; ++i) meshPart(world, bus, wheels[i], m.wheel, m.wheelCentres[i]);

    GameObject& door = world.createObject("Door", &bus);
    door.addComponent<Animator>();
    for (int i = 0; i < m.doorLeafCount; ++i) {
        const DoorLeaf& leaf = m.doorLeaves[i];
        // The leaf is placed at its pivot, and its mesh is drawn from the hinge line, so a turn of
        // this object swings it about the hinge.
        GameObject& o = meshPart(world, door, m.doorLeafCount == 1 ? "Leaf" : (i == 0 ? "Leaf Front" : "Leaf Rear"),
                                 leaf.mesh, leaf.pivot);
        meshPart(world, o, "Glass", leaf.glass, {}).getComponent<MeshRenderer>()->castShadows = false;
        auto& swing = o.addComponent<DoorSwing>();
        // Folding leaves come with a yaw of 84 or -84 degrees; the single sliding leaf of bus 3
        // comes with 0.12 outwards and 1.24 backwards instead.
        swing.openAngle = leaf.openYaw;
        swing.slideOut = leaf.openOffset.x;
        swing.slideBack = leaf.openOffset.z;
    }

    GameObject& lights = meshPart(world, bus, "HeadLights", m.headLights, m.headLightsAt);
    // The beam sits on the same object as the lit lenses, so one setActive switches both.
    auto& beam = lights.addComponent<Light>();
    beam.type = Light::Type::Spot;
    beam.color = Color{1.0f, 0.95f, 0.82f, 1.0f};
    beam.intensity = 1.6f;
    beam.range = 40;
    beam.spotAngle = 70;
    lights.setActive(false);

    for (int side = 0; side < 2; ++side) {
        // The dim lamp stays visible; the bright copy is a child that covers it while active.
        GameObject& lamp = meshPart(world, bus, side == 0 ? "Indicator L" : "Indicator R", m.indicator[side], {});
        GameObject& lit = meshPart(world, lamp, "Lit", m.indicatorLit[side], {});
        lit.setActive(false);
        lamp.addComponent<Animator>().setEnabled(false);
        lamp.addComponent<IndicatorBlink>().lamp = &lit;
    }

    // Lit while the bus backs up (BusLamps).
    meshPart(world, bus, "Reverse Lights", m.reverseLit, {}).setActive(false);

    GameObject& exhaust = world.createObject("Exhaust", &bus);
    exhaust.transform().localPosition = m.exhaust;
    for (int i = 0; i < 2; ++i) {
        GameObject& puff = world.createObject("Smoke " + std::to_string(i), &exhaust);
        puff.transform().localPosition = {0.05f * static_cast<float>(i), 0.0f, 0.06f * static_cast<float>(i)};
        puff.addComponent<ParticleEmitter>();
    }
    // Shown by the game when the engine starts.
    exhaust.setActive(false);

    GameObject& wheel = meshPart(world, bus, "Steering Wheel", m.steeringWheel, m.steeringWheelAt);
    wheel.getComponent<MeshRenderer>()->castShadows = false;
    wheel.addComponent<CockpitWheel>().tilt = m.steeringWheelTilt;
    world.createObject("Driver Eye", &bus).transform().localPosition = m.driverEye;
    world.createObject("Rear Eye", &bus).transform().localPosition = m.rearEye;

    world.createObject("Door Volume", &bus).transform().localPosition = m.doorVolume;
    world.createObject("Passengers", &bus).transform().localPosition = m.passengers;

    // Holds pointers into the shared mesh set, so the mounts are read in place.
    const std::pair<const char*, const CameraMount*> cameras[3] = {
        {"Pick-up Camera", &m.pickUpCamera}, {"Drop-off Camera", &m.dropOffCamera}, {"Level End Camera", &m.levelEndCamera}};
    for (const auto& [name, mount] : cameras) {
        GameObject& cam = world.createObject(name, &bus);
        cam.transform().localPosition = mount->position;
        // Aims the camera from its mount at the mount's target; the two points must differ for
        // there to be a direction.
        cam.transform().localRotation = lookRotation(mount->lookAt - mount->position);
        cam.addComponent<Camera>().depth = 1;
        cam.setActive(false);
    }
    return bus;
}

}  // namespace cb::models
