/*
 * Checks the four garage buses twice over: as object trees put together by buildBus(), and as the
 * bare meshes that BusMeshes::forBus() hands out. The first test finds the parts by name, as the
 * scenes do, and checks their components and starting state. The second needs no world and
 * measures triangles, faces, glow and wheel places. The two meet in the mesh pointers, since
 * buildBus() must use the shared meshes and not copies. In both, +x is the bus's right and -z its
 * front.
 */
#include <gtest/gtest.h>

#include "MeshChecks.h"
#include "content/models/BusBuilder.h"
#include "content/models/BusMeshes.h"
#include "content/models/DoorSwing.h"
#include "content/models/IndicatorBlink.h"
#include "platform/core/GameObject.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"

using namespace cb;
using namespace cb::models;

TEST(BusBuilder, EveryBusHasThePartsTheScenesUse) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    GameObject& root = world.createObject("Buses");
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        GameObject& bus = buildBus(world, n, &root);
        // The pointer checks are ASSERTs because the lines after them dereference the part and its
        // renderer; the trace above adds the bus number to a failure.
        for (const char* name : {"Body", "Glass", "Interior", "Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"}) {
            GameObject* part = bus.findChild(name);
            ASSERT_NE(part, nullptr) << name;
            ASSERT_NE(part->getComponent<MeshRenderer>(), nullptr) << name;
            EXPECT_FALSE(part->getComponent<MeshRenderer>()->mesh->empty()) << name;
        }
        GameObject* door = bus.findChild("Door");
        ASSERT_NE(door, nullptr);
        EXPECT_NE(door->getComponent<Animator>(), nullptr);
        EXPECT_NE(door->getComponentInChildren<DoorSwing>(), nullptr);
        GameObject* lights = bus.findChild("HeadLights");
        ASSERT_NE(lights, nullptr);
        // The headlights must start switched off, just as the indicators' animators below start
        // disabled.
        EXPECT_FALSE(lights->activeSelf());
        GameObject* exhaust = bus.findChild("Exhaust");
        ASSERT_NE(exhaust, nullptr);
        ASSERT_GE(exhaust->childCount(), 2u);
        EXPECT_NE(exhaust->child(0).getComponent<ParticleEmitter>(), nullptr);
        EXPECT_NE(exhaust->child(1).getComponent<ParticleEmitter>(), nullptr);
        for (const char* side : {"Indicator L", "Indicator R"}) {
            GameObject* lamp = bus.findChild(side);
            ASSERT_NE(lamp, nullptr) << side;
            EXPECT_NE(lamp->getComponent<IndicatorBlink>(), nullptr);
            ASSERT_NE(lamp->getComponent<Animator>(), nullptr);
            EXPECT_FALSE(lamp->getComponent<Animator>()->enabled());
        }
        EXPECT_NE(bus.findChild("Passengers"), nullptr);
        // The door volume stands just outside the right-hand (+x) front door.
        GameObject* volume = bus.findChild("Door Volume");
        ASSERT_NE(volume, nullptr);
        const BusMeshes& m = BusMeshes::forBus(n);
        // For a bus 12 m long and 2.5 m wide, the volume's centre must lie beyond x 1.25 and ahead
        // of z -3.
        EXPECT_GT(volume->transform().localPosition.x, m.width * 0.5f);
        EXPECT_LT(volume->transform().localPosition.z, -m.length * 0.25f);
        // Cut-scene cameras look at the bus.
        for (const char* name : {"Pick-up Camera", "Drop-off Camera", "Level End Camera"}) {
            GameObject* cam = bus.findChild(name);
            ASSERT_NE(cam, nullptr) << name;
            EXPECT_NE(cam->getComponent<Camera>(), nullptr);
            EXPECT_FALSE(cam->activeSelf());
            // The negated local position points from the camera back to the bus's origin. A dot
            // product above 0.7 keeps the view within about 45 degrees of that direction.
            const glm::vec3 toBus = glm::normalize(-cam->transform().localPosition);
            EXPECT_GT(glm::dot(cam->transform().forward(), toBus), 0.7f) << name;
        }
    }
    // Meshes are built once per bus number and shared.
    GameObject& again = buildBus(world, 0, &root);
    // Compares addresses, not contents: a second bus with the same number must reuse the very same
    // mesh. Valid numbers run from 0 to 3, so 4 throws.
    EXPECT_EQ(again.findChild("Body")->getComponent<MeshRenderer>()->mesh.get(), BusMeshes::forBus(0).body.get());
    EXPECT_THROW(BusMeshes::forBus(4), std::out_of_range);
}

TEST(BusMeshes, FourDistinctBusesWithinBudgetAndSoundFaces) {
    // Filled in the loop and compared after it, when all four buses have been measured.
    float lengths[4], heights[4];
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        const BusMeshes& m = BusMeshes::forBus(n);
        EXPECT_GE(m.triangleCount(), 1400u);
        EXPECT_LE(m.triangleCount(), 4000u);
        EXPECT_GE(m.length, 11.0f);
        EXPECT_LE(m.length, 13.0f);
        lengths[n] = m.length;
        heights[n] = m.height;
        // No triangle may be degenerate or wound against its normals. The outward share has only
        // to pass 0.8, which leaves room for faces that rightly point inwards.
        for (const auto* mesh : {m.body.get(), m.glass.get(), m.doorLeaves[0].mesh.get()}) {
            const test::MeshReport r = test::inspect(*mesh);
            EXPECT_EQ(r.degenerate, 0u);
            EXPECT_EQ(r.windingMismatch, 0u);
            EXPECT_GT(r.outwardShare, 0.8f);
        }
        EXPECT_EQ(m.glass->material, MeshMaterial::Glass);
        // Lit parts glow at night; the unlit indicator does not.
        auto glows = [](const MeshData& d) {
            for (const Vertex& v : d.vertices)
                if (v.emissive == 0) return false;
            // An empty mesh counts as not glowing, so a lit part without vertices fails its check.
            return !d.vertices.empty();
        };
        EXPECT_TRUE(glows(*m.headLights));
        EXPECT_TRUE(glows(*m.indicatorLit[0]));
        EXPECT_FALSE(glows(*m.indicator[0]));
        EXPECT_TRUE(glows(*m.reverseLit));
        // The lit reversing lenses stand in front of the body's own lenses, or they stay hidden.
        float lensBack = -1e9f, litFront = 1e9f;
        // With +z towards the back, the lit mesh's smallest z must lie behind the body's largest z
        // around the lenses. Those are picked by height and by closeness to the side: a 2.5 m wide
        // bus gives |x| above 0.9.
        for (const Vertex& v : m.reverseLit->vertices) litFront = std::min(litFront, v.position.z);
        for (const Vertex& v : m.body->vertices)
            if (v.position.y > 0.6f && v.position.y < 0.74f && std::abs(v.position.x) > 0.5f * m.width - 0.35f)
                lensBack = std::max(lensBack, v.position.z);
        EXPECT_GT(litFront, lensBack);
        // Wheels sit under the body on both sides, front and back.
        EXPECT_LT(m.wheelCentres[0].x, 0);
        EXPECT_GT(m.wheelCentres[1].x, 0);
        EXPECT_LT(m.wheelCentres[0].z, m.wheelCentres[2].z);
        // A centre exactly one radius above y = 0 means the wheel just touches the ground.
        EXPECT_FLOAT_EQ(m.wheelCentres[0].y, m.wheelRadius);
    }
    EXPECT_GT(heights[2], heights[0] + 0.8f);  // the two-deck one stands out
    EXPECT_NE(lengths[3], lengths[0]);
}
