/*
 * Builds a repeatable toy town, with vehicles, lighting and a camera to view it, for any of four
 * looks. The look enters twice: the palette colours the geometry while buildTown() fills the
 * batch, and applyLook() sets sky, sun, ambient light and fog on the frame. DemoCity holds the
 * measurements that buildTown() and chaseShot() both compute from, so the same city must go to
 * both or the bus leaves the road. The layer numbers given to the batch are also shared: the
 * camera of chaseShot() sets cull distances by them. Lengths are metres, y is up and the town is
 * centred on the origin.
 */
#pragma once
// A small low-poly town built from boxes, used to look at the renderer in each of the game's
// four looks and to measure it. Not game content: the real city is built elsewhere.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "MeshShapes.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Renderer.h"
#include "platform/render/StaticBatch.h"

namespace cb::test {

// The demo test uses these values as indices into an array of four, so they have to stay
// consecutive from 0.
enum class Look { Day, Autumn, Snow, Night };

// The names become part of picture file names. With no default case, compilers can warn when a new
// look is left out; a value outside the enum gives "?".
inline const char* lookName(Look l) {
    switch (l) {
        case Look::Day: return "day";
        case Look::Autumn: return "autumn";
        case Look::Snow: return "snow";
        case Look::Night: return "night";
    }
    return "?";
}

// paletteFor() fills this by position, so reordering the fields would silently swap colours.
struct DemoPalette {
    Rgb grass, road, sidewalk, marking, foliage, foliage2, trunk;
};

inline DemoPalette paletteFor(Look look) {
    switch (look) {
        case Look::Autumn:
            return {{150, 150, 78}, {92, 92, 98}, {190, 182, 170}, {235, 235, 225},
                    {226, 120, 40}, {200, 70, 40}, {110, 80, 60}};
        case Look::Snow:
            return {{236, 240, 246}, {120, 122, 130}, {220, 224, 232}, {240, 240, 240},
                    {226, 234, 240}, {90, 130, 100}, {100, 80, 66}};
        // Day and Night share this palette. Night gets dark through the light and fog of
        // applyLook(), not through darker surfaces.
        default:
            return {{110, 180, 80}, {92, 92, 98}, {200, 196, 186}, {240, 240, 230},
                    {80, 160, 70}, {110, 185, 80}, {115, 85, 60}};
    }
}

struct DemoCity {
    int blocks = 8;              // blocks per side
    float block = 40.0f;         // block size, metres
    float road = 12.0f;          // road width
    // Distance from one block's low corner to the next, with one road included: 40 + 12 = 52, so
    // eight blocks make a town 416 m wide.
    float pitch() const { return block + road; }
    float size() const { return pitch() * float(blocks); }
};

// The mesh stands on y = 0 and is centred in x and z, so a translation alone places it. It takes
// random numbers from the caller's generator: one for the wall and one per window, whatever the
// look.
inline MeshData buildingMesh(std::mt19937& rng, float w, float d, float h, Look look) {
    static const Rgb walls[] = {{236, 214, 170}, {200, 120, 100}, {150, 180, 200},
                                {230, 230, 220}, {240, 180, 120}, {170, 200, 160},
                                {210, 160, 170}, {190, 190, 200}};
    Rgb wall = walls[rng() % 8];
    MeshData m;
    addBox(m, {-w / 2, 0, -d / 2}, {w / 2, h, d / 2}, wall);
    Rgb roof = look == Look::Snow ? Rgb{240, 244, 250} : Rgb{110, 100, 100};
    addBox(m, {-w / 2 - 0.3f, h, -d / 2 - 0.3f}, {w / 2 + 0.3f, h + 0.5f, d / 2 + 0.3f}, roof);
    // Windows: lit ones glow at night, all read as glass by day.
    float floorH = 3.2f;
    // Height 20 gives 19 / 3.2 = 5.9, so 5 floors. The maximum keeps one row of windows on very
    // low buildings.
    int floors = std::max(1, int((h - 1.0f) / floorH));
    std::bernoulli_distribution lit(0.55);
    Rgb glass{90, 120, 150}, warm{255, 214, 130};
    // Takes a bottom corner of the wall, the unit direction along it and its outward normal, and
    // spreads the windows evenly. A 14 m wall gets 3 windows with a step of 4.67, centred at 2.33,
    // 7 and 11.67.
    auto windowsOnFace = [&](glm::vec3 origin, glm::vec3 along, glm::vec3 normal, float length) {
        int count = std::max(1, int(length / 4.0f));
        float step = length / float(count);
        for (int f = 0; f < floors; ++f) {
            for (int i = 0; i < count; ++i) {
                bool on = lit(rng);
                // The 0.06 along the normal lifts the pane off the wall; in the same plane the two
                // would flicker.
                glm::vec3 c = origin + along * (step * (float(i) + 0.5f)) +
                              glm::vec3(0, 1.6f + float(f) * floorH, 0) + normal * 0.06f;
                glm::vec3 a = along * 0.8f, up(0, 0.9f, 0);
                addQuad(m, c - a - up, c + a - up, c + a + up, c - a + up, on ? warm : glass,
                        on ? 255 : 0);
            }
        }
    };
    // In each call the direction along the wall crossed with up gives the outward normal. This
    // lets one corner order in addQuad serve all four sides; reversing a direction would turn its
    // windows inwards.
    windowsOnFace({-w / 2, 0, d / 2}, {1, 0, 0}, {0, 0, 1}, w);
    windowsOnFace({w / 2, 0, -d / 2}, {-1, 0, 0}, {0, 0, -1}, w);
    windowsOnFace({w / 2, 0, d / 2}, {0, 0, -1}, {1, 0, 0}, d);
    windowsOnFace({-w / 2, 0, -d / 2}, {0, 0, 1}, {-1, 0, 0}, d);
    return m;
}

inline MeshData treeMesh(const DemoPalette& p, bool second) {
    MeshData m;
    addBox(m, {-0.25f, 0, -0.25f}, {0.25f, 1.6f, 0.25f}, p.trunk);
    Rgb leaf = second ? p.foliage2 : p.foliage;
    // The foliage starts at 1.2, below the trunk's top at 1.6, so no gap shows between them.
    addCone(m, {0, 1.2f, 0}, 2.0f, 3.0f, 7, leaf);
    addCone(m, {0, 2.8f, 0}, 1.5f, 2.6f, 7, leaf);
    return m;
}

// The arm and head reach out towards +x from the pole at the origin. buildTown() turns the lamp
// half a circle to bring the head over the road.
inline MeshData lampMesh() {
    MeshData m;
    addBox(m, {-0.1f, 0, -0.1f}, {0.1f, 5.0f, 0.1f}, {60, 64, 70});
    addBox(m, {-0.1f, 4.9f, -0.1f}, {1.2f, 5.05f, 0.1f}, {60, 64, 70});
    addBox(m, {0.8f, 4.7f, -0.25f}, {1.4f, 4.9f, 0.25f}, {255, 240, 200}, 255);
    return m;
}

/// A bus along +z, 12 m long, wheels on y = 0.
inline MeshData busMesh() {
    MeshData m;
    Rgb body{250, 196, 40}, glass{40, 60, 80}, dark{30, 30, 34}, white{240, 240, 240};
    addBox(m, {-1.25f, 0.5f, -6.0f}, {1.25f, 3.2f, 6.0f}, body);
    // Bands and panes stick out of the body by a few centimetres, here 1.27 against 1.25, so that
    // no two faces share a plane.
    addBox(m, {-1.27f, 1.7f, -5.4f}, {1.27f, 2.8f, 5.2f}, glass);  // side window band
    addBox(m, {-1.1f, 1.3f, 5.9f}, {1.1f, 2.9f, 6.05f}, glass);    // windscreen
    addBox(m, {-1.0f, 1.8f, -6.05f}, {1.0f, 2.9f, -5.9f}, glass);  // rear window
    addBox(m, {-1.3f, 0.35f, -6.25f}, {1.3f, 0.7f, -5.9f}, dark);  // bumper
    addBox(m, {-1.26f, 3.2f, -6.0f}, {1.26f, 3.35f, 6.0f}, white); // roof
    addBox(m, {-1.28f, 0.5f, -6.02f}, {1.28f, 0.9f, 6.02f}, white);
    for (float z : {-4.0f, 3.8f})
        for (float x : {-1.15f, 1.15f}) addBox(m, {x - 0.2f, 0, z - 0.55f}, {x + 0.2f, 1.1f, z + 0.55f}, dark);
    addBox(m, {-1.0f, 1.0f, 6.0f}, {-0.6f, 1.3f, 6.1f}, {255, 250, 230}, 255);  // headlights
    addBox(m, {0.6f, 1.0f, 6.0f}, {1.0f, 1.3f, 6.1f}, {255, 250, 230}, 255);
    addBox(m, {-1.1f, 1.0f, -6.1f}, {-0.7f, 1.3f, -6.0f}, {220, 30, 30}, 160);  // tail lights
    addBox(m, {0.7f, 1.0f, -6.1f}, {1.1f, 1.3f, -6.0f}, {220, 30, 30}, 160);
    return m;
}

// Same convention as the bus: front towards +z, wheels on y = 0, centred in x and z, so both are
// placed by a translation to a point on the road.
inline MeshData carMesh(Rgb colour) {
    MeshData m;
    addBox(m, {-0.9f, 0.3f, -2.1f}, {0.9f, 1.0f, 2.1f}, colour);
    addBox(m, {-0.8f, 1.0f, -1.2f}, {0.8f, 1.55f, 1.0f}, {50, 70, 90});
    for (float z : {-1.4f, 1.4f})
        for (float x : {-0.8f, 0.8f}) addBox(m, {x - 0.15f, 0, z - 0.35f}, {x + 0.15f, 0.65f, z + 0.35f}, {25, 25, 28});
    addBox(m, {-0.8f, 0.6f, 2.1f}, {-0.4f, 0.8f, 2.15f}, {255, 250, 230}, 255);
    addBox(m, {0.4f, 0.6f, 2.1f}, {0.8f, 0.8f, 2.15f}, {255, 250, 230}, 255);
    return m;
}

/// The whole town into one batch: ground, roads with markings, buildings, trees, lamps, a lake.
inline void buildTown(StaticBatch& batch, const DemoCity& city, Look look, unsigned seed = 7) {
    // All random choices come from this one generator in loop order. An added or removed draw
    // therefore changes everything that is built after it.
    std::mt19937 rng(seed);
    DemoPalette pal = paletteFor(look);
    float size = city.size();
    float half = size * 0.5f;
    const glm::mat4 I(1.0f);
    // Ground tiles (one per block so that chunks get their share).
    for (int bx = -1; bx <= city.blocks; ++bx) {
        // Running from -1 to blocks inclusive adds a ring of grass around the town: six blocks
        // give 8 x 8 = 64 tiles.
        for (int bz = -1; bz <= city.blocks; ++bz) {
            MeshData g;
            float x0 = -half + float(bx) * city.pitch(), z0 = -half + float(bz) * city.pitch();
            addFlat(g, x0, z0, x0 + city.pitch(), z0 + city.pitch(), 0.0f, pal.grass);
            batch.add(g, I, 0, false);
        }
    }
    MeshData lamp = lampMesh();
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int bx = 0; bx < city.blocks; ++bx) {
        for (int bz = 0; bz < city.blocks; ++bz) {
            float x0 = -half + float(bx) * city.pitch(), z0 = -half + float(bz) * city.pitch();
            // Roads run along the low x and low z side of each block.
            MeshData r;
            // Flat layers are stacked to keep them from flickering: grass at 0, road at 0.02,
            // markings at 0.04. The second strip starts where the first ends, so the crossing is
            // paved once.
            addFlat(r, x0, z0, x0 + city.road, z0 + city.pitch(), 0.02f, pal.road);
            addFlat(r, x0 + city.road, z0, x0 + city.pitch(), z0 + city.road, 0.02f, pal.road);
            for (float t = 2.0f; t < city.pitch(); t += 6.0f) {
                float cx = x0 + city.road * 0.5f;
                addFlat(r, cx - 0.12f, z0 + t, cx + 0.12f, z0 + t + 3.0f, 0.04f, pal.marking);
                float cz = z0 + city.road * 0.5f;
                // Leaves out the cross road's dashes inside the crossing. With a 12 m road, t = 2
                // and 8 are skipped and the first dash starts at 14.
                if (x0 + t > x0 + city.road)
                    addFlat(r, x0 + t, cz - 0.12f, x0 + t + 3.0f, cz + 0.12f, 0.04f, pal.marking);
            }
            batch.add(r, I, 0, false);
            // Lake in one corner block instead of buildings.
            float bxs = x0 + city.road, bzs = z0 + city.road;
            // The lake needs at least two blocks per side; with one, bx would have to be -1 and no
            // lake is built.
            if (bx == city.blocks - 2 && bz == 1) {
                MeshData water;
                water.material = MeshMaterial::Water;
                Rgb w = look == Look::Snow ? Rgb{90, 140, 170} : Rgb{40, 110, 160};
                // 8 x 8 cells of 5 m make 40 m, the default block size. The cells and the rim use
                // fixed numbers, so they don't follow a changed city.block.
                for (int i = 0; i < 8; ++i)
                    for (int k = 0; k < 8; ++k)
                        addFlat(water, bxs + float(i) * 5, bzs + float(k) * 5, bxs + float(i + 1) * 5,
                                bzs + float(k + 1) * 5, 0.3f, w);
                for (auto& v : water.vertices) v.a = 190;
                batch.add(water, I, 4, false);
                MeshData bank;  // a low stone rim around the water
                Rgb stone{150, 145, 135};
                // The first two pieces run the full 42 m and include the corners; the other two
                // fit between them. The rim's top at 0.5 is above the water at 0.3.
                addBox(bank, {bxs - 1.0f, 0, bzs - 1.0f}, {bxs + 41.0f, 0.5f, bzs}, stone);
                addBox(bank, {bxs - 1.0f, 0, bzs + 40.0f}, {bxs + 41.0f, 0.5f, bzs + 41.0f}, stone);
                addBox(bank, {bxs - 1.0f, 0, bzs}, {bxs, 0.5f, bzs + 40.0f}, stone);
                addBox(bank, {bxs + 40.0f, 0, bzs}, {bxs + 41.0f, 0.5f, bzs + 40.0f}, stone);
                batch.add(bank, I, 0, false);
                // Skips the sidewalk, buildings, street trees and lamp of this block. Its roads
                // are already in the batch.
                continue;
            }
            // Sidewalk slab with a curb.
            MeshData walk;
            // The slab's top at 0.18 is the base height for the buildings, trees and lamps below.
            addBox(walk, {bxs, 0, bzs}, {bxs + city.block, 0.18f, bzs + city.block}, pal.sidewalk);
            batch.add(walk, I, 0, false);
            // Four buildings per block, or a park with trees.
            bool park = u(rng) < 0.18f;
            if (!park) {
                for (int q = 0; q < 4; ++q) {
                    // Sides stay under 17 m. With centres 10 and 30 m into the block, walls keep
                    // at least 1.5 m from its edge and 3 m from each other.
                    float w = 12.0f + u(rng) * 5.0f, d = 12.0f + u(rng) * 5.0f;
                    // Multiplying two random numbers favours low buildings: heights lie between 6
                    // and 32 m but average 6 + 0.25 * 26 = 12.5.
                    float h = 6.0f + u(rng) * u(rng) * 26.0f;
                    float cx = bxs + (q % 2 == 0 ? 10.0f : 30.0f), cz = bzs + (q < 2 ? 10.0f : 30.0f);
                    batch.add(buildingMesh(rng, w, d, h, look),
                              glm::translate(I, {cx, 0.18f, cz}), 1);
                }
            } else {
                MeshData lawn;
                addFlat(lawn, bxs + 2, bzs + 2, bxs + city.block - 2, bzs + city.block - 2, 0.2f, pal.grass);
                batch.add(lawn, I, 0, false);
                for (int t = 0; t < 9; ++t) {
                    glm::vec3 p{bxs + 6 + u(rng) * 28, 0.18f, bzs + 6 + u(rng) * 28};
                    // Scaling is applied before the move, so a tree grows from its foot and stays
                    // at p.
                    batch.add(treeMesh(pal, t % 3 == 0), glm::scale(glm::translate(I, p), glm::vec3(0.8f + u(rng) * 0.6f)), 2);
                }
            }
            // Street trees and a lamp along the road edge.
            for (int t = 0; t < 3; ++t) {
                glm::vec3 p{bxs + 1.5f, 0.18f, bzs + 6.0f + float(t) * 14.0f};
                batch.add(treeMesh(pal, t == 1), glm::scale(glm::translate(I, p), glm::vec3(0.7f)), 2);
            }
            // The half turn points the arm towards -x. The head then hangs 0.2 to 0.8 m beyond the
            // block's edge, over the road.
            batch.add(lamp, glm::rotate(glm::translate(I, {bxs + 0.6f, 0.18f, bzs + 13.0f}), glm::pi<float>(), {0, 1, 0}), 3);
        }
    }
}

/// Sky, light, fog and effects of each look.
inline void applyLook(RenderFrame& f, Look look) {
    // Sky and fog start from their defaults, so nothing is left from an earlier look. Shadow
    // strength is not reset: only Snow and Night set it, and the other two keep what the frame
    // holds.
    f.sky = SkyParams{};
    f.fog = FogParams{};
    switch (look) {
        case Look::Day:
            f.sky.topColour = {0.30f, 0.55f, 0.92f};
            f.sky.horizonColour = {0.76f, 0.87f, 0.98f};
            f.sky.groundColour = {0.62f, 0.7f, 0.74f};
            f.sky.sunDirection = glm::normalize(glm::vec3(-0.55f, 0.75f, -0.35f));
            // The sky stores the direction towards the sun and the light the direction it shines
            // in, hence the minus sign. Both must change together or shadows won't match the sun's
            // place in the sky.
            f.sun = {-f.sky.sunDirection, {1.0f, 0.96f, 0.88f}, 1.0f};
            f.ambient = {0.58f, 0.64f, 0.74f};
            // Fog in the horizon's colour lets distant ground fade into the sky without a visible
            // edge.
            f.fog = {true, f.sky.horizonColour, 140.0f, 420.0f};
            break;
        case Look::Autumn:
            f.sky.topColour = {0.42f, 0.55f, 0.78f};
            f.sky.horizonColour = {0.98f, 0.80f, 0.60f};
            f.sky.groundColour = {0.7f, 0.6f, 0.5f};
            f.sky.sunDirection = glm::normalize(glm::vec3(-0.7f, 0.35f, 0.5f));
            f.sky.sunColour = {1.0f, 0.75f, 0.45f};
            f.sky.sunSize = 2.5f;
            f.sun = {-f.sky.sunDirection, {1.0f, 0.82f, 0.6f}, 1.05f};
            f.ambient = {0.6f, 0.52f, 0.48f};
            f.fog = {true, {0.93f, 0.78f, 0.64f}, 110.0f, 380.0f};
            break;
        case Look::Snow:
            f.sky.topColour = {0.58f, 0.66f, 0.78f};
            f.sky.horizonColour = {0.86f, 0.89f, 0.93f};
            f.sky.groundColour = {0.85f, 0.87f, 0.9f};
            f.sky.sunDirection = glm::normalize(glm::vec3(-0.5f, 0.55f, -0.4f));
            f.sky.sunColour = {0.95f, 0.95f, 0.95f};
            f.sky.sunSize = 1.6f;
            f.sky.snowAmount = 1.0f;
            f.sun = {-f.sky.sunDirection, {0.95f, 0.96f, 1.0f}, 0.62f};
            f.ambient = {0.66f, 0.69f, 0.76f};
            f.fog = {true, f.sky.horizonColour, 50.0f, 260.0f};
            f.shadow.strength = 0.45f;
            break;
        case Look::Night:
            f.sky.topColour = {0.01f, 0.02f, 0.07f};
            f.sky.horizonColour = {0.07f, 0.09f, 0.19f};
            f.sky.groundColour = {0.03f, 0.04f, 0.07f};
            f.sky.sunDirection = glm::normalize(glm::vec3(0.5f, 0.45f, 0.6f));
            f.sky.sunColour = {0.85f, 0.9f, 1.0f};
            f.sky.sunSize = 2.2f;
            f.sky.starsAmount = 1.0f;
            f.sky.nightFactor = 1.0f;
            f.sun = {-f.sky.sunDirection, {0.55f, 0.62f, 0.9f}, 0.28f};
            f.ambient = {0.16f, 0.18f, 0.28f};
            f.fog = {true, {0.05f, 0.06f, 0.12f}, 90.0f, 360.0f};
            f.shadow.strength = 0.4f;
            break;
    }
}

/// A chase view behind a bus driving along +z on the road at x = `roadX`.
struct ChaseShot {
    glm::vec3 busPosition;
    CameraView camera;
};

inline ChaseShot chaseShot(const DemoCity& city, float along = 0.3f) {
    float half = city.size() * 0.5f;
    // The integer division picks a road near the middle. For six blocks this is -156 + 52 * 3 +
    // 8.4 = 8.4, which is 2.4 m off the road's centre line, so the bus keeps to one half.
    float roadX = -half + city.pitch() * float(city.blocks / 2) + city.road * 0.7f;
    // along is the share of the town's length counted from the low z edge: 0.3 of 312 m gives z =
    // -62.4.
    glm::vec3 bus{roadX, 0.0f, -half + city.size() * along};
    ChaseShot s;
    s.busPosition = bus;
    s.camera = CameraView::lookAt(bus + glm::vec3(0.0f, 5.5f, -16.0f), bus + glm::vec3(0, 2.5f, 12.0f));
    s.camera.fovY = 55.0f;
    s.camera.nearPlane = 0.3f;
    // Beyond the fog end of every look, the farthest being 420, so the far plane doesn't cut into
    // visible ground.
    s.camera.farPlane = 600.0f;
    // The indices are the layer numbers that buildTown() passes to the batch; renumbering there
    // means changing them here too.
    s.camera.layerCullDistances[2] = 220.0f;  // trees
    s.camera.layerCullDistances[3] = 160.0f;  // lamps
    return s;
}

}  // namespace cb::test
