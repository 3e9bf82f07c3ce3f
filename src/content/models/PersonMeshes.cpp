/*
 * Generates low-poly people from a seed and keeps the results for reuse. The seed starts a small
 * random sequence that picks colours, size and clothing, and the parts are then shaped with
 * ShapeBuilder into five separate meshes. The body is modelled from the ground up, while limbs are
 * modelled around their own joint and rely on the stored hip and shoulder positions to be placed.
 * forSeed() folds the seed into a fixed set of looks and builds each one on first use; build()
 * skips both the folding and the cache.
 */
#include "content/models/PersonMeshes.h"

#include <map>
#include <mutex>

#include "content/models/ShapeBuilder.h"

namespace cb::models {
namespace {

// Small, well-mixed hash so neighbouring seeds look unrelated.
std::uint32_t mix(std::uint32_t x) {
    // Zero maps to zero here, which is why Picker adds a constant before each mix.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A repeatable random sequence: the same starting state gives the same picks in the same order.
struct Picker {
    std::uint32_t state;
    std::uint32_t next() { return state = mix(state + 0x9e3779b9U); }
    // Ranges from 0 to 0.9999 and never reaches 1.
    float unit() { return static_cast<float>(next() % 10000) / 10000.0f; }
    template <std::size_t N>
    Rgb from(const Rgb (&list)[N]) {
        return list[next() % N];
    }
};

constexpr Rgb kSkins[] = {{248, 214, 186}, {232, 190, 150}, {198, 148, 108}, {150, 104, 72}, {104, 70, 48}};
constexpr Rgb kHair[] = {{40, 30, 24}, {90, 60, 36}, {200, 160, 90}, {150, 60, 30}, {160, 160, 160}, {20, 20, 22}};
constexpr Rgb kTops[] = {{200, 60, 60},  {60, 110, 190}, {236, 236, 230}, {90, 150, 80}, {240, 180, 60},
                         {120, 80, 150}, {60, 60, 66},   {230, 120, 150}, {80, 170, 180}};
constexpr Rgb kBottoms[] = {{46, 60, 100}, {40, 40, 44}, {120, 104, 84}, {90, 96, 104}, {150, 40, 50}};
constexpr Rgb kShoes[] = {{30, 30, 32}, {240, 240, 240}, {110, 70, 40}};

// The order of the draws from pick is part of the result: adding, removing or moving one changes
// the look of every person whose later picks shift.
std::unique_ptr<PersonMeshes> makePerson(std::uint32_t seed) {
    Picker pick{mix(seed ^ 0xa511e9b3U)};
    const Rgb skin = pick.from(kSkins), hair = pick.from(kHair), top = pick.from(kTops),
              bottom = pick.from(kBottoms), shoes = pick.from(kShoes);
    // Ranges from 0.9 to just under 1.1. A draw of 0.5 gives s = 1, with the hip at 0.9, the
    // shoulder at 1.44 and a height of 1.75.
    const float s = 0.9f + 0.2f * pick.unit();
    // About one person in four gets a skirt, one in three long hair and one in three a bag.
    const bool skirt = pick.next() % 4 == 0, longHair = pick.next() % 3 == 0, bag = pick.next() % 3 == 0;
    auto out = std::make_unique<PersonMeshes>();
    const float hip = 0.9f * s, shoulder = 1.44f * s;
    out->height = 1.75f * s;
    // Only heights follow s; the sideways offsets are fixed, as are the body widths below, so tall
    // people are not broader.
    out->leftHip = {-0.09f, hip, 0};
    out->rightHip = {0.09f, hip, 0};
    out->leftShoulder = {-0.225f, shoulder - 0.03f, 0};
    out->rightShoulder = {0.225f, shoulder - 0.03f, 0};

    MeshData body;
    ShapeBuilder b(body);
    // Torso wider at the shoulders, hips in the trousers' colour.
    b.hexa({glm::vec3{-0.17f, hip, -0.1f}, {0.17f, hip, -0.1f}, {0.17f, hip, 0.1f}, {-0.17f, hip, 0.1f},
            {-0.21f, shoulder, -0.11f}, {0.21f, shoulder, -0.11f}, {0.21f, shoulder, 0.11f}, {-0.21f, shoulder, 0.11f}},
           top, ShapeBuilder::kAllFaces);
    if (skirt)
        b.hexa({glm::vec3{-0.24f, hip - 0.32f * s, -0.16f}, {0.24f, hip - 0.32f * s, -0.16f},
                {0.24f, hip - 0.32f * s, 0.16f}, {-0.24f, hip - 0.32f * s, 0.16f}, {-0.18f, hip + 0.04f, -0.11f},
                {0.18f, hip + 0.04f, -0.11f}, {0.18f, hip + 0.04f, 0.11f}, {-0.18f, hip + 0.04f, 0.11f}},
               bottom, ShapeBuilder::kAllFaces);
    else
        b.block({-0.175f, hip - 0.08f, -0.105f}, {0.175f, hip + 0.05f, 0.105f}, bottom, ShapeBuilder::kAllFaces);
    // The neck ends at shoulder + 0.07 s while the head starts at shoulder + 0.06 s, so the two
    // overlap and no gap shows.
    b.prism({0, shoulder + 0.035f * s, 0}, {0, 1, 0}, 0.055f, 0.035f * s, 5, skin, skin);
    // A boxy head reads better at street distance than a round one with few faces.
    const float neck = shoulder + 0.06f * s, crown = neck + 0.24f * s;
    b.tapered({-0.1f, neck, -0.105f}, {0.1f, crown, 0.105f}, {0.012f, 0.012f}, skin, ShapeBuilder::kAllFaces);
    // Slightly wider and deeper than the head, so the hair encloses the top of the skull instead
    // of sharing its faces.
    b.tapered({-0.108f, crown - 0.05f * s, -0.115f}, {0.108f, crown + 0.035f, 0.115f}, {0.02f, 0.02f}, hair,
              ShapeBuilder::kAllFaces);
    // Hair at the back of the head: long hair hangs to just below the shoulder line, short hair
    // stops above the neck.
    b.block({-0.108f, longHair ? shoulder - 0.04f : neck + 0.07f * s, 0.04f}, {0.108f, crown - 0.05f * s, 0.116f}, hair,
            ShapeBuilder::kAllFaces);
    const float eyes = neck + 0.14f * s;
    b.block({-0.016f, eyes - 0.06f, -0.125f}, {0.016f, eyes - 0.01f, -0.104f}, shade(skin, 0.9f));
    for (float x : {-0.045f, 0.045f})
        b.panelZ(-0.107f, x - 0.016f, x + 0.016f, eyes, eyes + 0.025f, Rgb{30, 30, 34}, -1);
    // This draw happens only with a bag, and being the last one it cannot shift any other choice.
    if (bag) b.block({-0.14f, hip + 0.1f, 0.11f}, {0.14f, shoulder - 0.06f, 0.24f}, pick.from(kBottoms));
    out->body = std::make_shared<const MeshData>(std::move(body));

    // Both sides get equal shapes in separate meshes. The joint is at y = 0 and the limb extends
    // downwards.
    for (int side = 0; side < 2; ++side) {
        MeshData leg;
        ShapeBuilder l(leg);
        // Stops 0.07 above the ground, inside the shoe. At s = 1 the leg reaches -0.83 and the
        // shoe spans -0.9 to -0.82, which puts the sole on y = 0 once the leg hangs at the hip.
        const float len = hip - 0.07f;
        l.prism({0, -len * 0.5f, 0}, {0, 1, 0}, 0.075f, len * 0.5f, 6, skirt ? skin : bottom, bottom);
        l.block({-0.06f, -hip, -0.16f}, {0.06f, -hip + 0.08f, 0.06f}, shoes, ShapeBuilder::kAllFaces);
        (side == 0 ? out->leftLeg : out->rightLeg) = std::make_shared<const MeshData>(std::move(leg));

        MeshData arm;
        ShapeBuilder a(arm);
        // The sleeve covers 0 to -0.3 s, the bare forearm continues to -0.56 s and the hand is
        // centred at -0.6 s.
        a.prism({0, -0.15f * s, 0}, {0, 1, 0}, 0.058f, 0.15f * s, 6, top, top);
        a.prism({0, -0.43f * s, 0}, {0, 1, 0}, 0.045f, 0.13f * s, 5, skin, skin);
        a.faces().blob({0, -0.6f * s, 0}, {0.045f, 0.06f, 0.05f}, skin);
        (side == 0 ? out->leftArm : out->rightArm) = std::make_shared<const MeshData>(std::move(arm));
    }
    return out;
}

}  // namespace

std::unique_ptr<PersonMeshes> PersonMeshes::build(std::uint32_t seed) { return makePerson(seed); }

// The lock is held while building too, so two threads asking for the same look cannot both build
// it. Entries are never removed, so the returned reference stays valid as the cache grows.
const PersonMeshes& PersonMeshes::forSeed(std::uint32_t seed) {
    static std::mutex lock;
    static std::map<std::uint32_t, std::unique_ptr<PersonMeshes>> built;
    std::lock_guard<std::mutex> guard(lock);
    auto& slot = built[seed % kLooks];
    // Builds from the folded seed, so seeds 5 and 69 give look 5 whichever is asked for first.
    if (!slot) slot = build(seed % kLooks);
    return *slot;
}

// Needs all five meshes to be set, as they are after build().
std::size_t PersonMeshes::triangleCount() const {
    std::size_t n = 0;
    for (const auto& m : {body, leftLeg, rightLeg, leftArm, rightArm}) n += m->triangleCount();
    return n;
}

}  // namespace cb::models
