// One 50 Hz physics step of a busy street scene: the bus driving, 40 dynamic traffic cars,
// 100 kinematic pedestrians, ~900 static buildings and a ground, and trigger volumes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/models/BusTunings.h"
#include "platform/drive/BusVehicle.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace cb;

constexpr int kGrid = 30;          // 30 x 30 blocks
constexpr float kBlock = 40.0f;    // block pitch; roads run along multiples of it
// With 30 blocks of 40 m this is 600, so the city spans -600 to 600 on both x and z.
constexpr float kHalfCity = kGrid * kBlock * 0.5f;

struct Street {
    PhysicsWorld world;
    std::unique_ptr<BusVehicle> bus;
    std::vector<BodyHandle> cars;
    std::vector<float> carDir;
    std::vector<BodyHandle> walkers;
    std::vector<glm::vec3> walkerPos;
    std::vector<float> walkerDir;

    explicit Street(float areaSize) {
        std::vector<StaticBox> boxes;
        // Half a metre thick each way about y = -0.5, so the top of the ground lies at y = 0,
        // which the heights below rely on.
        boxes.push_back({{kHalfCity + 50.0f, 0.5f, kHalfCity + 50.0f}, Pose::at({0.0f, -0.5f, 0.0f}), 1});
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j) {
                // Half the height: the remainder of 0 to 9 gives 5 to 23, so buildings stand 10 to
                // 46 m tall. Block i = 1, j = 0 gets 5 + 7 * 2 = 19. Using the same value as the
                // centre's y puts the base on the ground.
                const float h = 5.0f + float((i * 7 + j * 13) % 10) * 2.0f;
                const glm::vec3 c{-kHalfCity + kBlock * (float(i) + 0.5f), h, -kHalfCity + kBlock * (float(j) + 0.5f)};
                // Ids run from 100 to 999, clear of the cars from 1000 and the pedestrians from
                // 5000.
                boxes.push_back({{14.0f, h, 14.0f}, Pose::at(c), std::uint64_t(100 + i * kGrid + j)});
            }
        if (areaSize > 0.0f) {
            world.addStaticBoxes(boxes, 0, areaSize);
        } else {
            for (const StaticBox& b : boxes) {
                BodyDesc d;
                d.shape = ShapeDesc::box(b.halfExtents);
                d.pose = b.pose;
                d.mass = 0.0f;
                d.userId = b.userId;
                world.addBody(d);
            }
        }

        bus = std::make_unique<BusVehicle>(world, models::busTuning(1), Pose::at({0.0f, 0.0f, 400.0f}), 7);
        bus->setInput({0.8f, 0.0f, 0.0f, false});
        TriggerDesc own;
        own.halfExtents = {1.6f, 1.8f, 6.5f};
        own.pose.position = {0.0f, 1.0f, 0.0f};
        own.attachedTo = bus->body();
        own.userId = 8;
        world.addTrigger(own);

        for (int k = 0; k < 3; ++k) {
            TriggerDesc t;
            t.halfExtents = {5.0f, 3.0f, 5.0f};
            t.pose.position = {0.0f, 1.5f, 300.0f - 250.0f * float(k)};
            t.userId = 20 + std::uint64_t(k);
            world.addTrigger(t);
        }

        for (int k = 0; k < 40; ++k) {
            BodyDesc d;
            d.shape = ShapeDesc::box({0.9f, 0.75f, 2.2f});
            d.mass = 1200.0f;
            // Odd cars keep 3 m to the +x side of a road line and drive towards +z, even ones the
            // reverse: k = 7 gives 40 * 2 + 3 = 83.
            const float road = kBlock * float(k % 10 - 5) + (k % 2 ? 3.0f : -3.0f);
            d.pose.position = {road == 0.0f ? 40.0f : road, 0.76f, -400.0f + 20.0f * float(k)};
            d.constraints = BodyConstraints::FreezeRotationX | BodyConstraints::FreezeRotationZ;
            d.userId = 1000 + std::uint64_t(k);
            cars.push_back(world.addBody(d));
            carDir.push_back(k % 2 ? 1.0f : -1.0f);
        }

        for (int k = 0; k < 100; ++k) {
            BodyDesc d;
            d.shape = ShapeDesc::capsule(0.3f, 1.8f);
            d.mass = 70.0f;
            d.kinematic = true;
            const float pavement = kBlock * float(k % 20 - 10) + (k % 2 ? 5.0f : -5.0f);
            walkerPos.push_back({pavement, 0.9f, -300.0f + 6.0f * float(k)});
            d.pose.position = walkerPos.back();
            d.userId = 5000 + std::uint64_t(k);
            walkers.push_back(world.addBody(d));
            walkerDir.push_back(k % 3 ? 1.0f : -1.0f);
        }
        // One simulated second runs here, outside the timed loop, so timing starts with the scene
        // already in motion.
        for (int i = 0; i < 50; ++i) step();
    }

    void step() {
        constexpr float dt = PhysicsWorld::kFixedStep;
        for (std::size_t k = 0; k < cars.size(); ++k) {
            Pose p = world.pose(cars[k]);
            // Multiplying by the direction lets one test serve both ways: at z = -501 with
            // direction -1 the product is 501, and the car re-enters at z = 500. Traffic thus
            // never runs out, however many steps are timed.
            if (p.position.z * carDir[k] > 500.0f) {
                p.position.z = -500.0f * carDir[k];
                world.setPose(cars[k], p);
            }
            // Set anew every step so that friction and knocks do not bring the traffic to a halt;
            // the vertical speed is handed back unchanged, or falling would be cancelled each
            // step.
            world.setLinearVelocity(cars[k], {0.0f, world.linearVelocity(cars[k]).y, 10.0f * carDir[k]});
        }
        for (std::size_t k = 0; k < walkers.size(); ++k) {
            walkerPos[k].z += 1.4f * dt * walkerDir[k];
            // Turned round rather than moved to the far end; after the flip the product is
            // negative, so the next step does not flip it back.
            if (walkerPos[k].z * walkerDir[k] > 500.0f) walkerDir[k] = -walkerDir[k];
            world.moveKinematic(walkers[k], Pose::at(walkerPos[k]));
        }
        if (bus->pose().position.z < -450.0f) bus->setPose(Pose::at({0.0f, 0.0f, 400.0f}));
        world.step();
        benchmark::DoNotOptimize(world.takeEvents());
    }
};

// Arg: the area size the scenery is grouped by (metres); 0 puts each box in a body of its own,
// 5000 makes one compound of the whole city.
void BM_StreetStep(benchmark::State& state) {
    Street street(float(state.range(0)));
    for (auto _ : state) street.step();
    // The rate counter divides simulated seconds by measured time: 1000 steps are 20 s, so 0.1 s
    // of measured time reads as 200.
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()) * PhysicsWorld::kFixedStep, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StreetStep)->Arg(160)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
