#include "platform/render/ParticleSimulator.h"

#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/render/ParticleEmitter.h"

namespace cb {
namespace {

TEST(ParticleSimulator, PuffsAreBornAtTheRateRiseGrowFadeAndDieWithTheEmitter) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    auto& e = world.createObject("Exhaust").addComponent<ParticleEmitter>();
    e.rate = 20;
    e.lifetime = 2;
    e.startSize = 0.5f;
    ParticleSimulator sim;
    const glm::vec3 at{1, 0, 2};
    for (int i = 0; i < 30; ++i) {  // one second at 30 steps
        sim.beginFrame();
        sim.emitter(e, at, {0, 1, 0});
        sim.endFrame(1.0f / 30.0f);
    }
    EXPECT_NEAR(double(sim.puffCount()), 20.0, 1.0);
    std::vector<Particle> puffs;
    sim.append(puffs);
    ASSERT_EQ(puffs.size(), sim.puffCount());
    float highest = 0, largest = 0;
    for (const Particle& p : puffs) {
        highest = std::max(highest, p.position.y - at.y);
        largest = std::max(largest, p.size);
        EXPECT_LE(p.colour.a, e.color.a + 1e-4f);
    }
    EXPECT_GT(highest, 0.3f);  // the oldest have risen
    EXPECT_GT(largest, e.startSize * 1.2f);

    // Time stopped (a paused game): nothing is born and nothing moves.
    sim.beginFrame();
    sim.emitter(e, at, {0, 1, 0});
    sim.endFrame(0);
    EXPECT_EQ(sim.puffCount(), puffs.size());

    // The emitter gone: its last puffs fade out within their lifetime.
    for (int i = 0; i < 70; ++i) {
        sim.beginFrame();
        sim.endFrame(1.0f / 30.0f);
    }
    EXPECT_EQ(sim.puffCount(), 0u);
}

}  // namespace
}  // namespace cb
