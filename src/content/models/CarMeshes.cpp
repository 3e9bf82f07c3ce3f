/*
 * Builds the traffic cars' meshes from a small table of proportions and keeps each finished car
 * for reuse. A request has its variant and colour wrapped into range, then looks in a cache
 * guarded by a mutex; on a miss the design for that kind is turned into boxes, panels and discs.
 * All shapes of the body go into one mesh, while the wheel is a separate mesh with four centres.
 * The nose points to -z, and the car's origin is on the ground under the middle of its length.
 */
#include "content/models/CarMeshes.h"

#include <map>
#include <mutex>

#include "content/models/ShapeBuilder.h"

namespace cb::models {
namespace {

// Proportions in metres, filled by position in designFor, so a field moved or inserted here shifts
// every number there. The flags come last and stay false unless a kind sets them.
struct CarDesign {
    float length, halfWidth, wheelR, bottom, belt, roof;
    float cabFront, cabRear;  // from the nose, metres
    float noseDrop, tailDrop; // how much lower the bonnet and boot ends sit
    // How far the top of the front glass sits behind its foot, and the top of the rear glass ahead
    // of its foot. The cargo box keeps its rear upright and does not read rearLean.
    float screenLean, rearLean;
    bool taxiSign = false, roofRails = false, cargoBox = false, openBed = false;
};

CarDesign designFor(CarKind k) {
    switch (k) {
    case CarKind::Hatchback: return {3.9f, 0.86f, 0.31f, 0.28f, 0.86f, 1.45f, 1.05f, 3.75f, 0.08f, 0.0f, 0.45f, 0.15f};
    case CarKind::Sedan: return {4.6f, 0.9f, 0.32f, 0.28f, 0.84f, 1.42f, 1.35f, 3.7f, 0.1f, 0.06f, 0.55f, 0.5f};
    case CarKind::Taxi: {
        // The taxi copies the sedan, so a change to the sedan's proportions reaches both.
        CarDesign d = designFor(CarKind::Sedan);
        d.taxiSign = true;
        return d;
    }
    case CarKind::Van: {
        CarDesign d{4.9f, 0.98f, 0.34f, 0.3f, 1.0f, 2.0f, 0.9f, 4.85f, 0.12f, 0.0f, 0.6f, 0.0f};
        d.cargoBox = true;
        return d;
    }
    case CarKind::Suv: {
        CarDesign d{4.6f, 0.95f, 0.38f, 0.38f, 1.05f, 1.75f, 1.2f, 4.4f, 0.06f, 0.0f, 0.4f, 0.12f};
        d.roofRails = true;
        return d;
    }
    case CarKind::Pickup: {
        CarDesign d{5.2f, 0.96f, 0.38f, 0.38f, 1.05f, 1.8f, 1.35f, 2.9f, 0.06f, 0.0f, 0.45f, 0.05f};
        d.openBed = true;
        return d;
    }
    }
    // Reached only by a kind without a case above; the sedan has one, so the call goes no deeper.
    return designFor(CarKind::Sedan);
}

constexpr Rgb kPaint[kCarColours] = {{196, 40, 40},  {40, 86, 170},  {236, 236, 232}, {168, 172, 178},
                                     {44, 46, 52},   {52, 128, 76},  {232, 128, 36},  {120, 176, 214}};
constexpr Rgb kTaxiYellow{246, 196, 30};
constexpr Rgb kWindow{52, 64, 78};
constexpr Rgb kDark{32, 34, 38};

// The colour indexes kPaint unchecked, so callers must wrap it first; a taxi ignores it.
std::unique_ptr<CarMeshes> makeCar(CarKind kind, int colour) {
    const CarDesign d = designFor(kind);
    const Rgb paint = kind == CarKind::Taxi ? kTaxiYellow : kPaint[colour];
    auto out = std::make_unique<CarMeshes>();
    MeshData body;
    ShapeBuilder b(body);
    const float w = d.halfWidth, zF = -d.length * 0.5f, zR = d.length * 0.5f;
    // Axles are set in from the ends by the wheel radius plus a fixed overhang: the sedan's nose
    // is at -2.3, so its front axle is at -2.3 + 0.32 + 0.55 = -1.43, and the rear one at 1.38.
    const float frontAxle = zF + d.wheelR + 0.55f, rearAxle = zR - d.wheelR - 0.6f;

    // Lower body: bonnet and boot ends dropped a little, corners bevelled by the taper.
    b.hexa({glm::vec3{-w, d.bottom, zF}, {w, d.bottom, zF}, {w, d.bottom, zR}, {-w, d.bottom, zR},
            {-w + 0.05f, d.belt - d.noseDrop, zF + 0.08f}, {w - 0.05f, d.belt - d.noseDrop, zF + 0.08f},
            {w - 0.05f, d.belt - d.tailDrop, zR - 0.06f}, {-w + 0.05f, d.belt - d.tailDrop, zR - 0.06f}},
           paint, ShapeBuilder::kAllFaces);
    // Cabin: glass all round under a painted roof.
    const float c0 = zF + d.cabFront, c1 = zF + d.cabRear, top = d.roof - 0.06f, in = 0.12f;
    if (d.cargoBox) {
        // One box: a glazed front cab and a panelled load space behind it.
        const float split = c0 + 1.1f;
        // The two boxes meet at split, and each mask clears a different bit of 61: 45 here and 29
        // for the load space. The front and rear bumpers below use the same pair.
        b.hexa({glm::vec3{-w + 0.04f, d.belt, c0}, {w - 0.04f, d.belt, c0}, {w - 0.04f, d.belt, split},
                {-w + 0.04f, d.belt, split}, {-w + in, top, c0 + d.screenLean}, {w - in, top, c0 + d.screenLean},
                {w - in, top, split}, {-w + in, top, split}},
               kWindow, 61 & ~16u);
        b.hexa({glm::vec3{-w + 0.04f, d.belt, split}, {w - 0.04f, d.belt, split}, {w - 0.04f, d.belt, c1},
                {-w + 0.04f, d.belt, c1}, {-w + in, top, split}, {w - in, top, split}, {w - in, top, c1},
                {-w + in, top, c1}},
               paint, 61 & ~32u);
        b.block({-w + in, top, c0 + d.screenLean}, {w - in, d.roof, c1}, paint);
    } else {
        b.hexa({glm::vec3{-w + 0.05f, d.belt, c0}, {w - 0.05f, d.belt, c0}, {w - 0.05f, d.belt, c1},
                {-w + 0.05f, d.belt, c1}, {-w + in, top, c0 + d.screenLean}, {w - in, top, c0 + d.screenLean},
                {w - in, top, c1 - d.rearLean}, {-w + in, top, c1 - d.rearLean}},
               kWindow);
        // The roof slab is 0.06 thick and reaches 0.01 past the top edge of the glass on every
        // side.
        b.block({-w + in - 0.01f, top, c0 + d.screenLean - 0.01f}, {w - in + 0.01f, d.roof, c1 - d.rearLean + 0.01f},
                paint);
        // Door pillars between the side windows.
        const float mid = (c0 + d.screenLean * 0.5f + c1) * 0.5f;
        for (float s : {-1.0f, 1.0f}) {
            const float x = s * (w - 0.05f + (0.05f - in) * 0.5f) + s * 0.012f;
            b.quad({x, d.belt, mid - 0.05f}, {x, d.belt, mid + 0.05f}, {s * (w - in + 0.012f), top, mid + 0.05f},
                   {s * (w - in + 0.012f), top, mid - 0.05f}, paint, {s, 0.2f, 0});
        }
    }
    // The bed is three walls standing on the belt line behind the cabin, whose back closes the
    // front. For the pickup it runs from z = 0.35 to 2.55.
    if (d.openBed) {
        const float bed0 = c1 + 0.05f, bed1 = zR - 0.05f, wall = 0.35f;
        b.block({-w + 0.04f, d.belt, bed0}, {-w + 0.12f, d.belt + wall, bed1}, paint);
        b.block({w - 0.12f, d.belt, bed0}, {w - 0.04f, d.belt + wall, bed1}, paint);
        b.block({-w + 0.04f, d.belt, bed1 - 0.08f}, {w - 0.04f, d.belt + wall, bed1}, paint);
        b.block({-w + 0.12f, d.belt, bed0}, {w - 0.12f, d.belt + 0.02f, bed1 - 0.08f}, kDark);
    }
    if (d.taxiSign) b.tapered({-0.28f, d.roof, -0.15f}, {0.28f, d.roof + 0.16f, 0.15f}, {0.04f, 0.04f}, Rgb{255, 236, 150});
    if (d.roofRails)
        for (float s : {-1.0f, 1.0f})
            b.block({s * (w - in - 0.02f) - 0.03f, d.roof, c0 + d.screenLean + 0.1f},
                    {s * (w - in - 0.02f) + 0.03f, d.roof + 0.06f, c1 - d.rearLean - 0.1f}, kDark);
    // Bumpers, lamps, arches.
    // Bumpers without the faces buried in the body.
    b.block({-w - 0.02f, d.bottom - 0.02f, zF - 0.06f}, {w + 0.02f, d.bottom + 0.2f, zF + 0.1f}, kDark, 45);
    b.block({-w - 0.02f, d.bottom - 0.02f, zR - 0.1f}, {w + 0.02f, d.bottom + 0.2f, zR + 0.06f}, kDark, 29);
    // Lamp heights follow the dropped ends, so a lower bonnet brings its lamps down with it: the
    // sedan's are at 0.58 in front and 0.60 behind.
    const float lampY = d.belt - d.noseDrop - 0.16f, tailY = d.belt - d.tailDrop - 0.18f;
    for (float s : {-1.0f, 1.0f}) {
        // Both lamps are 0.26 wide and end 0.1 short of the car's side. x0 is the smaller x on
        // either side, which is why the two cases differ.
        const float x0 = s < 0 ? -w + 0.1f : w - 0.36f, x1 = x0 + 0.26f;
        b.panelZ(zF - 0.005f, x0, x1, lampY, lampY + 0.1f, Rgb{250, 246, 230}, -1, 255);
        b.panelZ(zR + 0.005f, x0, x1, tailY, tailY + 0.1f, Rgb{220, 30, 30}, 1, 200);
    }
    b.panelZ(zF - 0.005f, -0.3f, 0.3f, lampY - 0.02f, lampY + 0.08f, kDark, -1);
    for (float s : {-1.0f, 1.0f})
        for (float za : {frontAxle, rearAxle})
            b.disc({s * (w + 0.004f), d.wheelR, za}, {s, 0, 0}, d.wheelR + 0.07f, 8, kDark);
    // The underside, so the car is never hollow seen from a kerb.
    b.quad({-w, d.bottom, zF}, {w, d.bottom, zF}, {w, d.bottom, zR}, {-w, d.bottom, zR}, kDark, {0, -1, 0});

    // Moving the mesh out must follow the last shape added through b, which writes into body.
    out->body = std::make_shared<const MeshData>(std::move(body));
    MeshData wheel;
    ShapeBuilder(wheel).wheel({0, 0, 0}, d.wheelR, 0.11f, Rgb{30, 30, 32}, Rgb{186, 188, 192}, 10);
    out->wheel = std::make_shared<const MeshData>(std::move(wheel));
    const float wx = w - 0.14f;
    out->wheelCentres = {glm::vec3{-wx, d.wheelR, frontAxle}, {wx, d.wheelR, frontAxle}, {-wx, d.wheelR, rearAxle},
                         {wx, d.wheelR, rearAxle}};
    // Length and width are those of the lower body; the bumpers reach 0.06 further at each end and
    // 0.02 at each side.
    out->length = d.length;
    out->width = 2 * w;
    out->height = d.roof + (d.taxiSign ? 0.16f : 0.0f);
    return out;
}

// The % operator keeps the sign of v, so n is added before the second one: wrap(-1, 8) gives 7 and
// wrap(8, 8) gives 0.
int wrap(int v, int n) { return ((v % n) + n) % n; }

}  // namespace

std::unique_ptr<CarMeshes> CarMeshes::build(int variant, int colour) {
    variant = wrap(variant, kCarVariants);
    colour = static_cast<CarKind>(variant) == CarKind::Taxi ? 0 : wrap(colour, kCarColours);
    return makeCar(static_cast<CarKind>(variant), colour);
}

// The lock is held while a car is built, so two threads cannot build the same one, and other
// callers wait meanwhile. Entries are never removed, so the returned reference stays good until
// the cache is destroyed at program exit.
const CarMeshes& CarMeshes::forCar(int variant, int colour) {
    variant = wrap(variant, kCarVariants);
    // Taxis look the same in any colour, so they all share the entry for colour 0.
    colour = static_cast<CarKind>(variant) == CarKind::Taxi ? 0 : wrap(colour, kCarColours);
    static std::mutex lock;
    static std::map<int, std::unique_ptr<CarMeshes>> built;
    std::lock_guard<std::mutex> guard(lock);
    // Wrapping first keeps the colour below kCarColours, so no two cars share a key: with 8
    // colours, variant 1 in colour 3 is 11. If a build throws, the slot stays null and the next
    // call tries again.
    auto& slot = built[variant * kCarColours + colour];
    if (!slot) slot = build(variant, colour);
    return *slot;
}

// The single wheel mesh counts four times because it is drawn at four centres.
std::size_t CarMeshes::triangleCount() const { return body->triangleCount() + 4 * wheel->triangleCount(); }

}  // namespace cb::models
