/*
 * Checks the generated car meshes and the car object assembled from them. CarMeshes::forCar turns
 * a kind number and a colour number into a mesh set, and test::inspect measures its triangles for
 * area, winding and outward facing. buildCar then gives an object a body and four wheels, which
 * are compared with the mesh set for the same two numbers.
 */
#include <gtest/gtest.h>

#include <set>

#include "MeshChecks.h"
#include "content/models/CarBuilder.h"
#include "content/models/CarMeshes.h"
#include "platform/core/GameObject.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

using namespace cb;
using namespace cb::models;

TEST(CarMeshes, SixKindsWithinBudgetLitAndSound) {
    std::set<float> lengths;
    for (int v = 0; v < kCarVariants; ++v) {
        SCOPED_TRACE(v);
        const CarMeshes& m = CarMeshes::forCar(v, 1);
        EXPECT_GE(m.triangleCount(), 300u);
        EXPECT_LE(m.triangleCount(), 800u);
        lengths.insert(m.length);
        const test::MeshReport r = test::inspect(*m.body);
        EXPECT_EQ(r.degenerate, 0u);
        EXPECT_EQ(r.windingMismatch, 0u);
        EXPECT_GT(r.outwardShare, 0.8f);
        // Head lamps at the front (-z) and tail lamps at the back glow at night.
        bool front = false, back = false;
        for (const Vertex& x : m.body->vertices)
            if (x.emissive > 0) (x.position.z < 0 ? front : back) = true;
        EXPECT_TRUE(front);
        EXPECT_TRUE(back);
    }
    // Lengths go into the set as exact floats, so kinds that share a length count once.
    EXPECT_GE(lengths.size(), 4u);
    // Colours change the paint; the taxi stays yellow whatever it is asked for.
    EXPECT_NE(CarMeshes::forCar(1, 0).body->vertices[0].b, CarMeshes::forCar(1, 1).body->vertices[0].b);
    // Comparing addresses shows that both calls hand back one shared object, not two equal ones.
    EXPECT_EQ(&CarMeshes::forCar(static_cast<int>(CarKind::Taxi), 0),
              &CarMeshes::forCar(static_cast<int>(CarKind::Taxi), 5));
    EXPECT_EQ(&CarMeshes::forCar(7, 9), &CarMeshes::forCar(1, 1));  // numbers wrap round
}

TEST(CarBuilder, BodyAndFourWheelsOnTheirAxles) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    GameObject& car = buildCar(world, 4, 2);
    ASSERT_NE(car.findChild("Body"), nullptr);
    const CarMeshes& m = CarMeshes::forCar(4, 2);
    const char* names[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    // The names follow the index order of wheelCentres, so the wheel called names[i] must sit
    // exactly at centre i.
    for (int i = 0; i < 4; ++i) {
        GameObject* w = car.findChild(names[i]);
        ASSERT_NE(w, nullptr) << names[i];
        EXPECT_EQ(w->transform().localPosition, m.wheelCentres[i]);
        EXPECT_EQ(w->getComponent<MeshRenderer>()->mesh.get(), m.wheel.get());
    }
    EXPECT_LT(m.wheelCentres[0].z, 0);  // front wheels towards -z
    EXPECT_LT(m.wheelCentres[0].x, 0);  // left wheels towards -x
}
