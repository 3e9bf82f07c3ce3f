/*
 * Generates the geometry of four buses in code, in metres, with the ground at y 0, the front at
 * negative z and the doors on the positive x side. design() gives the measures and colours of one
 * bus; BusShell turns them into body, glass and interior meshes; buildMeshes then adds the parts
 * that move or light up, and the mount points, from the same dimensions. Several parts meet or
 * cover each other only because their numbers agree, so a changed measure often has a partner
 * elsewhere. BusMeshes::forBus builds each set on first request and keeps it.
 */
#include "content/models/BusMeshes.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "content/models/ShapeBuilder.h"

namespace cb::models {
namespace {

// A horizontal band of the shell, from the bottom up: solid livery or a row of windows.
struct Band {
    // Heights above the ground. Each band of a design starts where the one below ends; a gap would
    // leave a slit in the shell.
    float y0, y1;
    bool windows;
    Rgb colour;
};

// Measures and colours of one bus; the defaults describe a 12 m single-decker. The bands must run
// upwards without gaps and end at `roofEdge`. The first must be a solid skirt, and at least two
// are needed, because the indicator repeater is placed on `bands[1]`. The first window row also
// sets the height of the doors and of the windscreen.
struct Design {
    float length = 12.0f, halfWidth = 1.27f;
    float bottom = 0.3f;      // lower edge of the skirt
    float floor = 0.42f;      // inside
    std::vector<Band> bands;  // the first one holds the wheel arches
    float roofEdge = 2.85f, roofTop = 3.0f, roofInset = 0.14f;
    float rake = 0.0f;        // how far the windscreen top leans back
    float frontOverhang = 2.7f, rearOverhang = 3.35f;
    float upperFloor = 0.0f;  // a second deck's floor, 0 for none
    Rgb roof, pillar, skirtTrim{48, 50, 56}, seat, seatFrame{70, 72, 78}, wall{196, 196, 190}, floorColour{92, 96, 104};
    Rgb glass{70, 96, 118};
    bool slidingDoor = false, airCon = false, roofPods = false, drl = false, middleDoor = true, pantograph = false;
    float rearQuarter = 0;  // solid panel closing the window row at the back
    Rgb quarter{}, sweep{};
    bool sweepStripe = false;
};

// Also acts as a switch: front() recognises black glazing by comparing the red part of the pillar
// colour with this one.
constexpr Rgb kBlack{28, 30, 34};
constexpr Rgb kRubber{34, 34, 36};
constexpr Rgb kAmber{236, 150, 30};
constexpr Rgb kAmberDim{150, 96, 34};
constexpr Rgb kLens{222, 226, 230};
constexpr Rgb kSignGlow{255, 176, 48};
constexpr Rgb kRail{226, 190, 40};

// Starts from the defaults and overrides what differs. Numbers other than 0 to 2 fall into the
// last case, so the range has to be checked before the call.
Design design(int n) {
    Design d;
    switch (n) {
    case 0: {  // the plain standard bus: cream over red
        const Rgb cream{238, 232, 214}, red{190, 40, 36};
        d.bands = {{0.3f, 1.12f, false, red}, {1.12f, 1.26f, false, Rgb{246, 178, 40}},
                   {1.26f, 2.48f, true, cream}, {2.48f, 2.85f, false, cream}};
        d.roof = Rgb{214, 214, 208};
        d.pillar = cream;
        d.seat = Rgb{168, 52, 48};
        d.airCon = true;
        d.rake = 0.12f;
        break;
    }
    case 1: {  // the sleek one: deep blue, black glazing, raked screen, rounder roof
        const Rgb blue{28, 86, 168}, white{240, 242, 246};
        d.bands = {{0.3f, 1.1f, false, blue}, {1.1f, 1.2f, false, white},
                   {1.2f, 2.5f, true, blue}, {2.5f, 2.78f, false, blue}};
        d.roofEdge = 2.78f;
        d.roofTop = 2.98f;
        d.roofInset = 0.26f;
        d.rake = 0.42f;
        d.roof = white;
        d.pillar = kBlack;
        d.seat = Rgb{60, 80, 120};
        d.airCon = true;
        d.rearQuarter = 1.1f;
        d.quarter = blue;
        break;
    }
    case 2: {  // two decks inside 11.5 m: red with a cream belt
        const Rgb red{196, 32, 38}, cream{240, 226, 184};
        d.length = 11.5f;
        d.frontOverhang = 2.4f;
        d.rearOverhang = 2.9f;
        d.bands = {{0.3f, 1.08f, false, red},   {1.08f, 1.2f, false, cream}, {1.2f, 2.22f, true, red},
                   {2.22f, 2.62f, false, cream}, {2.62f, 3.78f, true, red},   {3.78f, 3.98f, false, red}};
        d.roofEdge = 3.98f;
        d.roofTop = 4.16f;
        d.roofInset = 0.2f;
        // Lies inside the cream belt (2.22 to 2.62), so the belt hides the deck's edge from
        // outside.
        d.upperFloor = 2.46f;
        d.roof = red;
        d.pillar = red;
        d.seat = Rgb{150, 40, 60};
        d.rake = 0.06f;
        d.middleDoor = false;
        break;
    }
    default: {  // the electric flagship: white and teal, lime accent, batteries on the roof
        const Rgb white{242, 244, 246}, teal{0, 140, 132};
        d.length = 12.5f;
        d.frontOverhang = 2.8f;
        d.rearOverhang = 3.2f;
        d.bands = {{0.3f, 1.1f, false, teal}, {1.1f, 1.18f, false, Rgb{150, 212, 44}},
                   {1.18f, 2.6f, true, white}, {2.6f, 2.9f, false, white}};
        d.roofEdge = 2.9f;
        d.roofTop = 3.08f;
        d.roofInset = 0.22f;
        d.rake = 0.55f;
        d.roof = white;
        d.pillar = kBlack;
        d.seat = Rgb{40, 130, 124};
        d.slidingDoor = true;
        d.roofPods = true;
        d.drl = true;
        d.pantograph = true;
        d.glass = Rgb{60, 84, 100};
        d.rearQuarter = 1.7f;
        d.quarter = teal;
        d.sweep = Rgb{150, 212, 44};
        d.sweepStripe = true;
        break;
    }
    }
    return d;
}

// Z-ranges of a span with some ranges taken out.
std::vector<glm::vec2> spans(float z0, float z1, std::vector<glm::vec2> cuts) {
    // Sorting lets one pass from front to rear handle overlapping cuts. For bus 0's right side, z
    // -6 to 6 with doors at -5.76 to -4.56 and -0.55 to 0.65 yields -6 to -5.76, -4.56 to -0.55
    // and 0.65 to 6.
    std::sort(cuts.begin(), cuts.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
    std::vector<glm::vec2> out;
    float at = z0;
    for (glm::vec2 c : cuts) {
        // Skips a cut that an earlier one already covers, or that starts beyond the end.
        if (c.y <= at || c.x >= z1) continue;
        if (c.x > at) out.push_back({at, c.x});
        // The maximum matters when a short cut lies inside a longer one: the position must not
        // move back.
        at = std::max(at, c.y);
    }
    if (at < z1) out.push_back({at, z1});
    return out;
}

std::shared_ptr<const MeshData> finish(MeshData&& m) { return std::make_shared<const MeshData>(std::move(m)); }

// Collects the fixed shell in three meshes. The constructor derives the shared dimensions, build()
// appends the geometry, and the owner then moves the meshes out while still reading the
// dimensions. It keeps a reference to the Design, which therefore has to outlive it.
class BusShell {
public:
    explicit BusShell(const Design& d)
        : W(d.halfWidth), zF(-d.length * 0.5f), zR(d.length * 0.5f), d_(d), body_(bodyMesh_), glass_(glassMesh_),
          inside_(insideMesh_) {
        glassMesh_.material = MeshMaterial::Glass;
        // The axles are measured from the ends by the overhangs: on bus 0, -6 + 2.7 = -3.3 in
        // front and 6 - 3.35 = 2.65 at the rear.
        frontAxle = zF + d.frontOverhang;
        rearAxle = zR - d.rearOverhang;
        const float doorFront = zF + d.rake + 0.12f;  // right behind the A-pillar
        // The opening is 1.2 wide. On bus 0 it runs from -5.76 to -4.56 and clears the front arch,
        // which starts at -3.3 - 0.56 = -3.86; a longer rake or a shorter overhang eats into that
        // room.
        frontDoor = {doorFront, doorFront + 1.2f};
        // {0, 0} stands for no middle door. Code that uses the range checks `middleDoor` first,
        // since an empty cut at 0 would still split a span in two there.
        midDoor = d.middleDoor ? glm::vec2{-0.55f, 0.65f} : glm::vec2{0.0f, 0.0f};
        // The doors reach the top of the first window row: 2.48 on bus 0, and 2.22 on bus 2, which
        // stays below its upper deck.
        doorTop = firstWindowBand().y1;
    }

    float W, zF, zR, frontAxle, rearAxle, doorTop;
    glm::vec2 frontDoor, midDoor;
    // A wheel radius equal to the axle height puts the tyres on y 0. The arch tops out at 0.5 +
    // 0.56 = 1.06, under the lowest skirt edge in use, 1.08 on bus 2.
    static constexpr float kWheelR = 0.5f, kArchR = 0.56f;  // arch top stays under every skirt band

    const Band& firstWindowBand() const {
        for (const Band& b : d_.bands)
            if (b.windows) return b;
        // Fallback for a design without windows, so that callers get a valid band; `bands` must
        // not be empty.
        return d_.bands.back();
    }
    // The front face leans back over the first row of windows (the windscreen).
    float frontZ(float y) const {
        const Band& w = firstWindowBand();
        // Below the windscreen this gives zF and above it zF + rake, with a straight lean between.
        // On bus 0 (rake 0.12, screen 1.26 to 2.48) y 1.87 is halfway and gives -5.94. Side, front
        // and roof faces all ask here, which keeps their edges together.
        return zF + d_.rake * std::clamp((y - w.y0) / (w.y1 - w.y0), 0.0f, 1.0f);
    }

    // Each step only appends and takes its measures from the constructor, so the steps do not
    // depend on one another. A second call would add the whole shell again.
    void build() {
        sides();
        front();
        rear();
        roof();
        underside();
        interior();
    }

    // Declared before the builders, which are constructed on these meshes; members are initialised
    // in the order of declaration.
    MeshData bodyMesh_, glassMesh_, insideMesh_;

private:
    const Design& d_;
    ShapeBuilder body_, glass_, inside_;

    // A side quad whose front edge may lean with the windscreen.
    void sideQuad(ShapeBuilder& b, float sx, float zb, float zt, float z1, float y0, float y1, Rgb c, float inset = 0.0f) {
        const float x = sx * (W - inset);
        b.quad({x, y0, zb}, {x, y0, z1}, {x, y1, z1}, {x, y1, zt}, c, {sx, 0, 0});
    }

    std::vector<glm::vec2> doorCuts(float sx, float y0) const {
        std::vector<glm::vec2> cuts;
        // The doors are on the right only. The test uses the band's lower edge: the first window
        // row begins below `doorTop` and is cut, while a band that begins exactly at `doorTop`, or
        // an upper deck, stays whole.
        if (sx > 0 && y0 < doorTop) {
            cuts.push_back(frontDoor);
            if (d_.middleDoor) cuts.push_back(midDoor);
        }
        return cuts;
    }

    void sides() {
        for (float sx : {-1.0f, 1.0f}) {
            for (std::size_t i = 0; i < d_.bands.size(); ++i) {
                const Band& b = d_.bands[i];
                // The lowest band is treated by its position, before its `windows` flag is looked
                // at, because it has to leave room for the wheels.
                if (i == 0) skirt(sx, b);
                else if (b.windows) windowRow(sx, b);
                else plainBand(sx, b);
            }
            if (d_.middleDoor && sx > 0) fixedDoor();
            for (float za : {frontAxle, rearAxle}) wheelWell(sx, za);
        }
    }

    void plainBand(float sx, const Band& b) {
        for (glm::vec2 s : spans(zF, zR, doorCuts(sx, b.y0))) {
            // Only the span that touches the nose follows the windscreen; the others start at a
            // door edge and stay upright. The tolerance absorbs rounding in the comparison.
            const bool first = s.x <= zF + 1e-4f;
            sideQuad(body_, sx, first ? frontZ(b.y0) : s.x, first ? frontZ(b.y1) : s.x, s.y, b.y0, b.y1, b.colour);
        }
    }

    void skirt(float sx, const Band& b) {
        std::vector<glm::vec2> cuts = doorCuts(sx, b.y0);
        // The arches are cut out as full-height rectangles here and refilled above the curve by
        // the columns below. On bus 0 the front cut is -3.86 to -2.74.
        for (float za : {frontAxle, rearAxle}) cuts.push_back({za - kArchR, za + kArchR});
        // spans() sorts its own copy, so `cuts` can be used again for the rubbing strip.
        for (glm::vec2 s : spans(zF, zR, cuts)) sideQuad(body_, sx, s.x, s.x, s.y, b.y0, b.y1, b.colour);
        // Arches: a half ring of columns from the arch up to the band's top edge.
        constexpr int kSeg = 6;
        for (float za : {frontAxle, rearAxle}) {
            for (int k = 0; k < kSeg; ++k) {
                const float a0 = 3.14159265f * k / kSeg, a1 = 3.14159265f * (k + 1) / kSeg;
                // These pairs hold z in x and height in y. Six steps of 30 degrees run from front
                // to rear: the first goes from (za - 0.56, 0.5) to (za - 0.485, 0.78), and the
                // third ends at the crown, (za, 1.06).
                const glm::vec2 p0{za - kArchR * std::cos(a0), kWheelR + kArchR * std::sin(a0)};
                const glm::vec2 p1{za - kArchR * std::cos(a1), kWheelR + kArchR * std::sin(a1)};
                const float x = sx * W;
                body_.quad({x, p0.y, p0.x}, {x, p1.y, p1.x}, {x, b.y1, p1.x}, {x, b.y1, p0.x}, b.colour, {sx, 0, 0});
                // A dark rubbing strip around the arch.
                const float r2 = kArchR + 0.06f;
                const glm::vec2 q0{za - r2 * std::cos(a0), kWheelR + r2 * std::sin(a0)};
                const glm::vec2 q1{za - r2 * std::cos(a1), kWheelR + r2 * std::sin(a1)};
                // The strip lies 5 mm outside the skin, so the two do not share a plane. Its outer
                // radius of 0.62 reaches height 1.12, which on bus 2 laps over the band above the
                // skirt.
                const float xo = sx * (W + 0.005f);
                body_.quad({xo, p0.y, p0.x}, {xo, p1.y, p1.x}, {xo, q1.y, q1.x}, {xo, q0.y, q0.x}, d_.skirtTrim,
                           {sx, 0, 0});
            }
        }
        // Lower rubbing strip along the skirt.
        for (glm::vec2 s : spans(zF, zR, cuts))
            body_.panelX(sx * (W + 0.005f), s.x, s.y, b.y0, b.y0 + 0.1f, d_.skirtTrim, sx);
    }

    // Lines the hole that skirt() leaves. The ring uses the same radius and the same six steps as
    // the arch, so the edges meet without cracks; change both together.
    void wheelWell(float sx, float za) {
        constexpr int kSeg = 6;
        const float inner = sx * (W - 0.42f), outer = sx * W;
        std::vector<glm::vec3> ring;
        for (int k = 0; k <= kSeg; ++k) {
            const float a = 3.14159265f * k / kSeg;
            ring.push_back({0, kWheelR + kArchR * std::sin(a), za - kArchR * std::cos(a)});
        }
        for (int k = 0; k < kSeg; ++k) {
            const glm::vec3 a = ring[k], b = ring[k + 1];
            // Points from the middle of the strip to the axle, so the lining faces the wheel and
            // is visible from below and outside.
            const glm::vec3 towardAxle = glm::vec3(0, kWheelR, za) - (a + b) * 0.5f;
            body_.quad({outer, a.y, a.z}, {outer, b.y, b.z}, {inner, b.y, b.z}, {inner, a.y, a.z}, kBlack,
                       glm::vec3(0, towardAxle.y, towardAxle.z));
            // Inner wall of the well, so the cabin is never seen through the arch.
            body_.faces().triangle({inner, kWheelR, za}, {inner, a.y, a.z}, {inner, b.y, b.z}, kBlack, {sx, 0, 0});
        }
        // The triangles close the inner wall only above axle height; this closes the rest down to
        // the skirt's lower edge at 0.3.
        body_.quad({inner, 0.3f, za - kArchR}, {inner, 0.3f, za + kArchR}, {inner, kWheelR, za + kArchR},
                   {inner, kWheelR, za - kArchR}, kBlack, {sx, 0, 0});
    }

    void windowRow(float sx, const Band& b) {
        constexpr float kPillar = 0.12f;
        // For the first row these are zF and zF + rake. For an upper deck both are zF + rake, so
        // its front pillar comes out upright.
        const float ft0 = frontZ(b.y0), ft1 = frontZ(b.y1);
        std::vector<glm::vec2> cuts = doorCuts(sx, b.y0);
        // Tells the deck with doors and driver from an upper one, which gets neither door cuts nor
        // the solid rear quarter.
        const bool lowerDeck = b.y0 < doorTop;
        const float start = std::max(ft0, ft1);
        // A-pillar, leaning with the screen.
        sideQuad(body_, sx, ft0, ft1, start + kPillar, b.y0, b.y1, d_.pillar);
        const float driverEnd = frontDoor.y;
        if (sx < 0 && lowerDeck) {
            // The driver's window, level with the front door opposite.
            glassPane(sx, start + kPillar, driverEnd, b.y0 + 0.05f, b.y1 - 0.04f);
            sideQuad(body_, sx, driverEnd, driverEnd, driverEnd + kPillar, b.y0, b.y1, d_.pillar);
            // The pillar, the driver's pane and the pillar behind it are already drawn, so the
            // regular panes start after them.
            cuts.push_back({start, driverEnd + kPillar});
        } else if (sx > 0 && lowerDeck) {
            // Overlaps the door's own cut, which spans() merges; what it adds is the pillar ahead
            // of the door.
            cuts.push_back({start, frontDoor.y});
        } else {
            cuts.push_back({start, start + kPillar});
        }
        // Sills and headers framing the panes, then panes split by pillars.
        const float end = lowerDeck ? zR - d_.rearQuarter : zR;
        // Solid end panel in place of panes: on bus 3 it runs from 6.25 - 1.7 = 4.55 to the rear.
        // With `rearQuarter` 0 the panes go on to zR.
        if (end < zR) {
            sideQuad(body_, sx, end, end, zR, b.y0, b.y1, d_.quarter);
            if (d_.sweepStripe) {
                // A rising sweep over the rear quarter.
                const float x = sx * (W + 0.004f);
                body_.quad({x, b.y0, end}, {x, b.y0, end + 0.35f}, {x, b.y1 - 0.45f, zR}, {x, b.y1 - 0.12f, zR},
                           d_.sweep, {sx, 0, 0});
            }
        }
        for (glm::vec2 s : spans(start, end, cuts)) {
            const float len = s.y - s.x;
            // Two pillars take 0.24 of such a span and leave no useful pane, so it is filled
            // solid.
            if (len < 0.3f) {
                sideQuad(body_, sx, s.x, s.x, s.y, b.y0, b.y1, d_.pillar);
                continue;
            }
            // Panes come out near 1.45 wide, with one pillar more than panes. On bus 0 the right
            // span from -4.56 to -0.55 is 4.01 long: 2.77 rounds to 3 panes of (4.01 - 4 * 0.12) /
            // 3 = 1.177. The minimum of 1 prevents a division by zero, since a span of 0.3 would
            // round to none.
            const int count = std::max(1, static_cast<int>(std::lround(len / 1.45f)));
            const float pane = (len - kPillar * (count + 1)) / count;
            float z = s.x;
            for (int i = 0; i < count; ++i) {
                sideQuad(body_, sx, z, z, z + kPillar, b.y0, b.y1, d_.pillar);
                z += kPillar;
                sideQuad(body_, sx, z, z, z + pane, b.y0, b.y0 + 0.05f, d_.pillar);
                sideQuad(body_, sx, z, z, z + pane, b.y1 - 0.04f, b.y1, d_.pillar);
                glassPane(sx, z, z + pane, b.y0 + 0.05f, b.y1 - 0.04f);
                z += pane;
            }
            // The last pillar ends at the span's own end, not at z + kPillar, so the rounding
            // gathered in `z` cannot open a gap.
            sideQuad(body_, sx, z, z, s.y, b.y0, b.y1, d_.pillar);
        }
        // Above the front door on the right: nothing, the door leaves fill it.
    }

    void glassPane(float sx, float z0, float z1, float y0, float y1) {
        // Taken before the pane is added: setAlphaFrom then affects this pane's vertices and
        // leaves earlier glass as it was.
        const std::size_t first = glassMesh_.vertices.size();
        const float x = sx * (W - 0.015f);
        glass_.quad({x, y0, z0}, {x, y0, z1}, {x, y1, z1}, {x, y1, z0}, d_.glass, {sx, 0, 0});
        // Dark recess behind the pane's edge so windows read as set into the shell.
        glass_.setAlphaFrom(first, 120);
        body_.quad({sx * W, y0, z0}, {sx * (W - 0.06f), y0, z0}, {sx * (W - 0.06f), y1, z0}, {sx * W, y1, z0},
                   d_.skirtTrim, {0, 0, 1});
        body_.quad({sx * W, y0, z1}, {sx * (W - 0.06f), y0, z1}, {sx * (W - 0.06f), y1, z1}, {sx * W, y1, z1},
                   d_.skirtTrim, {0, 0, -1});
    }

    // The middle door does not open in play; it is drawn shut into the shell.
    void fixedDoor() {
        // Set 3 cm into the shell, so the reveals at both ends show as depth. On a bus with this
        // door each leaf is 0.6 wide, meeting at z 0.05.
        const float x = W - 0.03f, mid = (midDoor.x + midDoor.y) * 0.5f;
        for (glm::vec2 leaf : {glm::vec2{midDoor.x, mid}, glm::vec2{mid, midDoor.y}}) {
            body_.panelX(x, leaf.x, leaf.y, d_.bottom, d_.bottom + 0.5f, d_.pillar, 1);
            body_.panelX(x, leaf.x, leaf.x + 0.07f, d_.bottom + 0.5f, doorTop, d_.pillar, 1);
            body_.panelX(x, leaf.y - 0.07f, leaf.y, d_.bottom + 0.5f, doorTop, d_.pillar, 1);
            body_.panelX(x, leaf.x, leaf.y, doorTop - 0.08f, doorTop, d_.pillar, 1);
            const std::size_t first = glassMesh_.vertices.size();
            glass_.panelX(x + 0.005f, leaf.x + 0.07f, leaf.y - 0.07f, d_.bottom + 0.5f, doorTop - 0.08f, d_.glass, 1);
            glass_.setAlphaFrom(first, 130);
        }
        // Door reveals.
        for (float z : {midDoor.x, midDoor.y}) {
            // Each reveal faces into the opening: the front one backwards, the rear one forwards.
            // The exact comparison works because `z` is a copy of one of the two values.
            const float f = z == midDoor.x ? 1.0f : -1.0f;
            body_.quad({W, d_.bottom, z}, {W - 0.06f, d_.bottom, z}, {W - 0.06f, doorTop, z}, {W, doorTop, z},
                       kBlack, {0, 0, f});
        }
        body_.panelX(W + 0.004f, midDoor.x, midDoor.y, d_.bottom, d_.bottom + 0.06f, kRubber, 1);
    }

    void front() {
        for (std::size_t i = 0; i < d_.bands.size(); ++i) {
            const Band& b = d_.bands[i];
            const float z0 = frontZ(b.y0), z1 = frontZ(b.y1);
            auto quadAt = [&](float x0, float x1, float y0, float y1, Rgb c, ShapeBuilder& on, float lift = 0.0f) {
                // Asks frontZ at both heights, so any strip laid on the screen leans with it. A
                // positive lift moves the quad ahead of the face, as for the wipers at 0.02; the
                // glass uses -0.01 and sits behind its frame.
                const float za = frontZ(y0) - lift, zb = frontZ(y1) - lift;
                on.quad({x0, y0, za}, {x1, y0, za}, {x1, y1, zb}, {x0, y1, zb}, c, {0, 0.1f, -1});
            };
            if (b.windows) {
                // Windscreen with its frame.
                const float frame = 0.1f;
                quadAt(-W, -W + frame, b.y0, b.y1, d_.pillar, body_);
                quadAt(W - frame, W, b.y0, b.y1, d_.pillar, body_);
                quadAt(-W + frame, W - frame, b.y0, b.y0 + 0.06f, d_.pillar, body_);
                quadAt(-W + frame, W - frame, b.y1 - 0.05f, b.y1, d_.pillar, body_);
                const std::size_t first = glassMesh_.vertices.size();
                quadAt(-W + frame, W - frame, b.y0 + 0.06f, b.y1 - 0.05f, d_.glass, glass_, -0.01f);
                glass_.setAlphaFrom(first, 110);
                // Wiper blades resting at the foot of the lower screen.
                if (b.y0 < doorTop)
                    for (float x : {-0.45f, 0.45f})
                        quadAt(x - 0.4f, x + 0.4f, b.y0 + 0.07f, b.y0 + 0.1f, kBlack, body_, 0.02f);
            } else {
                // Black glazing carries on over the sign: the front reads as one tall screen.
                const bool visor = d_.pillar.r == kBlack.r && b.y0 >= firstWindowBand().y1 - 1e-3f;
                body_.quad({-W, b.y0, z0}, {W, b.y0, z0}, {W, b.y1, z1}, {-W, b.y1, z1}, visor ? kBlack : b.colour,
                           {0, 0, -1});
            }
        }
        const float zf = zF - 0.01f;
        // Bumper, grille and number plate.
        body_.block({-W - 0.02f, d_.bottom - 0.02f, zF - 0.12f}, {W + 0.02f, d_.bottom + 0.26f, zF + 0.02f}, kBlack);
        body_.panelZ(zf, -0.5f, 0.5f, 0.62f, 0.8f, Rgb{60, 62, 68}, -1);
        // The bumper's face is at zF - 0.12, so the plate at zF - 0.125 stays just visible in
        // front of it.
        body_.panelZ(zF - 0.125f, -0.26f, 0.26f, d_.bottom + 0.05f, d_.bottom + 0.2f, Rgb{236, 236, 230}, -1);
        // Headlamp housings; the lit lenses live on the HeadLights object.
        for (float s : {-1.0f, 1.0f}) {
            body_.panelZ(zf, s < 0 ? -W + 0.1f : W - 0.6f, s < 0 ? -W + 0.6f : W - 0.1f, 0.6f, 0.86f, kBlack, -1);
            // The lens spans 0.64 to 0.82 in height. buildMeshes draws the lit lenses to the same
            // limits, so move both together.
            body_.panelZ(zf - 0.005f, s < 0 ? -W + 0.14f : W - 0.56f, s < 0 ? -W + 0.56f : W - 0.14f, 0.64f, 0.82f,
                         kLens, -1);
        }
        // Destination sign in the top band (or between the decks).
        const Band* signBand = nullptr;
        // Takes the first solid band above the windscreen's lower edge: the top band on a
        // single-decker, the belt between the decks on bus 2.
        for (const Band& b : d_.bands)
            if (!b.windows && b.y0 > firstWindowBand().y0) {
                signBand = &b;
                break;
            }
        if (signBand) {
            // At most 0.28 high and 5 cm clear of the band's edges. On bus 1 the band 2.5 to 2.78
            // gives 2.55 to 2.73; on bus 2 the limit applies and gives 2.27 to 2.55.
            const float y0 = signBand->y0 + 0.05f, y1 = std::min(signBand->y1 - 0.05f, y0 + 0.28f);
            const float z = frontZ(y0) - 0.01f;
            body_.panelZ(z, -W + 0.3f, W - 0.3f, y0, y1, kBlack, -1);
            // Lit segments read as a route number and a destination from a distance.
            const float xs[][2] = {{-0.9f, -0.78f}, {-0.72f, -0.6f}, {-0.4f, -0.1f}, {-0.04f, 0.2f}, {0.26f, 0.62f}, {0.68f, 0.86f}};
            for (const auto& x : xs)
                body_.panelZ(z - 0.005f, x[0], x[1], y0 + 0.07f, y1 - 0.07f, kSignGlow, -1, 255);
        }
        // Starts at -W + 0.62, 2 cm inside the headlamp housings, and so fills the space between
        // them.
        if (d_.drl) body_.panelZ(zf - 0.006f, -W + 0.62f, W - 0.62f, 0.9f, 0.96f, Rgb{236, 246, 255}, -1, 220);
        // Mirrors on arms, hung ahead of the screen.
        for (float s : {-1.0f, 1.0f}) {
            // Hung from the top of the first window row, so on bus 2 the mirrors belong to the
            // lower deck where the driver sits.
            const float y = firstWindowBand().y1 - 0.1f, z = frontZ(y);
            body_.block({s * W - 0.04f + s * 0.05f, y - 0.05f, z - 0.35f}, {s * W + 0.04f + s * 0.05f, y, z + 0.05f}, kBlack);
            const float mx = s * (W + 0.12f);
            body_.block({mx - 0.11f, y - 0.45f, z - 0.42f}, {mx + 0.11f, y, z - 0.32f}, kBlack, ShapeBuilder::kAllFaces);
            // The glass faces the driver: from the seat it marks where the front corners are.
            body_.panelZ(z - 0.318f, mx - 0.09f, mx + 0.09f, y - 0.42f, y - 0.03f, Rgb{168, 190, 206}, 1, 40);
        }
    }

    void rear() {
        for (const Band& b : d_.bands) {
            // The lower row gets a small window with solid surrounds; a higher row, as on bus 2,
            // gets glass across nearly the full width.
            if (b.windows && b.y0 < doorTop + 0.01f) {
                // A small rear window over the engine bay; solid panels at its sides, in the
                // rear quarters' colour where they wrap round.
                const Rgb panel = d_.rearQuarter > 0 ? d_.quarter : b.colour;
                body_.panelZ(zR, -W, -0.65f, b.y0, b.y1, panel, 1);
                body_.panelZ(zR, 0.65f, W, b.y0, b.y1, panel, 1);
                body_.panelZ(zR, -0.65f, 0.65f, b.y0, b.y0 + 0.5f, panel, 1);
                body_.panelZ(zR, -0.65f, 0.65f, b.y1 - 0.08f, b.y1, panel, 1);
                const std::size_t first = glassMesh_.vertices.size();
                glass_.panelZ(zR - 0.01f, -0.65f, 0.65f, b.y0 + 0.5f, b.y1 - 0.08f, d_.glass, 1);
                glass_.setAlphaFrom(first, 120);
            } else if (b.windows) {
                body_.panelZ(zR, -W, -W + 0.1f, b.y0, b.y1, d_.pillar, 1);
                body_.panelZ(zR, W - 0.1f, W, b.y0, b.y1, d_.pillar, 1);
                const std::size_t first = glassMesh_.vertices.size();
                glass_.panelZ(zR - 0.01f, -W + 0.1f, W - 0.1f, b.y0, b.y1, d_.glass, 1);
                glass_.setAlphaFrom(first, 120);
            } else {
                body_.panelZ(zR, -W, W, b.y0, b.y1, b.colour, 1);
            }
        }
        const float zr = zR + 0.01f;
        body_.block({-W - 0.02f, d_.bottom - 0.02f, zR - 0.02f}, {W + 0.02f, d_.bottom + 0.24f, zR + 0.1f}, kBlack);
        // Engine grille slats.
        for (int i = 0; i < 4; ++i) {
            const float y = 0.7f + 0.09f * i;
            body_.panelZ(zr, -0.7f, 0.7f, y, y + 0.05f, kBlack, 1);
        }
        body_.panelZ(zR + 0.105f, -0.26f, 0.26f, d_.bottom + 0.05f, d_.bottom + 0.2f, Rgb{236, 236, 230}, 1);
        for (float s : {-1.0f, 1.0f}) {
            // These limits and the 0.62 to 0.72 height of the white lens are repeated for
            // `reverseLit` in buildMeshes, which has to cover that lens exactly.
            const float x0 = s < 0 ? -W + 0.06f : W - 0.3f, x1 = s < 0 ? -W + 0.3f : W - 0.06f;
            body_.panelZ(zr, x0 - 0.03f, x1 + 0.03f, 0.59f, 1.03f, kBlack, 1);
            body_.panelZ(zr + 0.004f, x0, x1, 0.74f, 1.0f, Rgb{235, 40, 36}, 1, 170);
            body_.panelZ(zr + 0.004f, x0, x1, 0.62f, 0.72f, Rgb{236, 236, 236}, 1);
        }
        // Tail pipe under the bumper on the left.
        body_.prism({-W + 0.4f, d_.bottom - 0.05f, zR - 0.05f}, {0, 0, 1}, 0.06f, 0.15f, 6, Rgb{90, 90, 94}, kBlack);
    }

    void roof() {
        // The roof edge is above the windscreen, so this is zF + rake and the roof starts where
        // the leaning screen ends.
        const float zt = frontZ(d_.roofEdge), in = d_.roofInset;
        // The first four corners are the lower ring at `roofEdge`, the next four the upper ring in
        // the same order, pulled in by `roofInset` on each side.
        body_.hexa({glm::vec3{-W, d_.roofEdge, zt}, {W, d_.roofEdge, zt}, {W, d_.roofEdge, zR}, {-W, d_.roofEdge, zR},
                    {-W + in, d_.roofTop, zt + in}, {W - in, d_.roofTop, zt + in}, {W - in, d_.roofTop, zR - in},
                    {-W + in, d_.roofTop, zR - in}},
                   d_.roof);
        const float top = d_.roofTop;
        if (d_.airCon) {
            body_.tapered({-0.85f, top, -1.6f}, {0.85f, top + 0.24f, 0.4f}, {0.1f, 0.12f}, shade(d_.roof, 0.92f));
            body_.block({-0.6f, top + 0.24f, -1.3f}, {0.6f, top + 0.26f, 0.1f}, Rgb{120, 124, 130}, ShapeBuilder::kNoBottom);
        }
        if (d_.roofPods) {
            // Pods 2.0 long at a step of 2.3 leave gaps of 0.3; the last ends at 3.4, ahead of the
            // lime plate at 3.6.
            for (float z : {-3.2f, -0.9f, 1.4f})
                body_.tapered({-0.95f, top, z}, {0.95f, top + 0.3f, z + 2.0f}, {0.12f, 0.16f}, Rgb{214, 218, 222});
            body_.block({-1.0f, top, 3.6f}, {1.0f, top + 0.05f, 4.3f}, Rgb{150, 212, 44});
        }
        if (d_.pantograph) {
            // Folded charging arms over the front axle.
            const float z = frontAxle, arm = 0.06f;
            body_.block({-0.5f, top, z - 0.4f}, {0.5f, top + 0.12f, z + 0.4f}, Rgb{70, 74, 80});
            for (float x : {-0.35f, 0.35f})
                body_.hexa({glm::vec3{x - arm, top + 0.12f, z + 0.25f}, {x + arm, top + 0.12f, z + 0.25f},
                            {x + arm, top + 0.12f, z + 0.25f + arm * 2}, {x - arm, top + 0.12f, z + 0.25f + arm * 2},
                            {x - arm, top + 0.42f, z - 0.55f}, {x + arm, top + 0.42f, z - 0.55f},
                            {x + arm, top + 0.42f, z - 0.55f + arm * 2}, {x - arm, top + 0.42f, z - 0.55f + arm * 2}},
                           Rgb{60, 62, 68}, ShapeBuilder::kAllFaces);
            body_.block({-0.7f, top + 0.42f, z - 0.62f}, {0.7f, top + 0.48f, z - 0.5f}, Rgb{120, 124, 130},
                        ShapeBuilder::kAllFaces);
        }
    }

    void underside() {
        body_.quad({-W, d_.bottom, zF}, {W, d_.bottom, zF}, {W, d_.bottom, zR}, {-W, d_.bottom, zR}, kBlack,
                   {0, -1, 0});
    }

    void interior() {
        const float fl = d_.floor, wi = W - 0.04f;
        const Band& w = firstWindowBand();
        // With two decks the lower ceiling hangs 6 cm under the upper floor (2.46 - 0.06 = 2.40);
        // otherwise it is 6 cm under the roof edge, 2.79 on bus 0.
        const float ceilingLow = d_.upperFloor > 0 ? d_.upperFloor - 0.06f : d_.roofEdge - 0.06f;
        // Floor, ceiling and the inner faces of the walls around the windows.
        inside_.quad({-wi, fl, zF + 0.1f}, {wi, fl, zF + 0.1f}, {wi, fl, zR - 0.1f}, {-wi, fl, zR - 0.1f},
                     d_.floorColour, {0, 1, 0});
        // Lines one deck: walls below the sills and above the windows, the ceiling, the rear wall
        // and the seats. The window strip stays open. `lower` adds what only the entrance deck
        // has, the door openings and the solid rear quarters.
        auto deck = [&](float floorY, float sillY, float topY, float ceilY, bool lower) {
            for (float sx : {-1.0f, 1.0f}) {
                std::vector<glm::vec2> cuts;
                if (lower && sx > 0) {
                    cuts.push_back(frontDoor);
                    if (d_.middleDoor) cuts.push_back(midDoor);
                }
                // The lining runs 0.1 short of both ends, to match the floor and the rear wall.
                for (glm::vec2 s : spans(zF + 0.1f, zR - 0.1f, cuts)) {
                    inside_.panelX(sx * wi, s.x, s.y, floorY, sillY, d_.wall, -sx);
                    inside_.panelX(sx * wi, s.x, s.y, topY, ceilY, d_.wall, -sx);
                }
                if (lower && d_.rearQuarter > 0)
                    inside_.panelX(sx * wi, zR - d_.rearQuarter, zR - 0.1f, sillY, topY, d_.wall, -sx);
            }
            // The ceiling glows a little at night: a lit cabin reads from far away.
            inside_.quad({-wi, ceilY, zF + 0.1f}, {wi, ceilY, zF + 0.1f}, {wi, ceilY, zR - 0.1f},
                         {-wi, ceilY, zR - 0.1f}, shade(d_.wall, 1.1f), {0, -1, 0}, 90);
            inside_.panelZ(zR - 0.1f, -wi, wi, floorY, ceilY, shade(d_.wall, 0.9f), -1);
            seats(floorY, lower);
        };
        deck(fl, w.y0, w.y1, ceilingLow, true);
        if (d_.upperFloor > 0) {
            const float uf = d_.upperFloor;
            inside_.quad({-wi, uf, zF + 0.1f}, {wi, uf, zF + 0.1f}, {wi, uf, zR - 0.1f}, {-wi, uf, zR - 0.1f},
                         d_.floorColour, {0, 1, 0});
            // The row that starts above the first one's top. Without such a row the upper floor
            // would exist but get no walls or seats.
            const Band* upper = nullptr;
            for (const Band& b : d_.bands)
                if (b.windows && b.y0 > w.y1) upper = &b;
            if (upper) deck(uf, upper->y0, upper->y1, d_.roofEdge - 0.06f, false);
        }
        // Wheel housings, and the step in the front door opening.
        for (float sx : {-1.0f, 1.0f})
            for (float za : {frontAxle, rearAxle})
                inside_.block({sx > 0 ? W - 0.44f : -W + 0.02f, fl, za - kArchR - 0.02f},
                              {sx > 0 ? W - 0.02f : -W + 0.44f, kWheelR + kArchR + 0.04f, za + kArchR + 0.02f},
                              shade(d_.wall, 0.8f));
        // Riser between the door sill at 0.3 and the cabin floor at 0.42, facing out to whoever
        // boards.
        inside_.panelX(W - 0.04f, frontDoor.x, frontDoor.y, d_.bottom, fl, d_.skirtTrim, 1);
        // Dashboard and the driver's seat behind the screen.
        inside_.block({-wi, fl, zF + 0.1f}, {wi, w.y0 + 0.05f, zF + 0.55f}, Rgb{54, 56, 62});
        // A pale edge where the dashboard meets the screen: the line of the bus's front.
        inside_.quad({-wi, w.y0 + 0.052f, zF + 0.1f}, {wi, w.y0 + 0.052f, zF + 0.1f}, {wi, w.y0 + 0.052f, zF + 0.17f},
                     {-wi, w.y0 + 0.052f, zF + 0.17f}, Rgb{150, 154, 160}, {0, 1, 0});
        // The instruments' hood before the driver, and the column up to the wheel.
        inside_.block({-1.08f, w.y0 + 0.05f, zF + 0.32f}, {-0.36f, w.y0 + 0.2f, zF + 0.62f}, Rgb{38, 40, 44});
        // The hood's back is at zF + 0.62, so the panel sits 5 mm behind it, facing the driver,
        // and glows.
        inside_.panelZ(zF + 0.625f, -1.0f, -0.44f, w.y0 + 0.07f, w.y0 + 0.18f, Rgb{70, 120, 150}, 1, 120);
        // Centred on x -0.72, which buildMeshes also uses for the steering wheel and the driver's
        // eye; the three have to move together.
        inside_.block({-0.76f, fl + 0.1f, zF + 0.55f}, {-0.68f, w.y0 + 0.16f, zF + 0.9f}, Rgb{38, 40, 44});
        // Header over the windscreen: from inside the front band's own faces look away.
        inside_.panelZ(frontZ(w.y1) + 0.03f, -wi, wi, w.y1, ceilingLow, shade(d_.wall, 0.85f), 1);
        inside_.block({-1.0f, fl, zF + 1.0f}, {-0.45f, fl + 0.5f, zF + 1.5f}, kBlack);
        inside_.block({-1.0f, fl + 0.5f, zF + 1.42f}, {-0.45f, fl + 1.2f, zF + 1.55f}, kBlack);
        // Grab poles by the doors.
        for (float z : {frontDoor.y + 0.15f, midDoor.x - 0.15f, midDoor.y + 0.15f}) {
            // Without a middle door `midDoor` is {0, 0}, and the last two entries would put poles
            // at -0.15 and 0.15 in the open aisle.
            if (!d_.middleDoor && z != frontDoor.y + 0.15f) continue;
            inside_.block({W - 0.55f, fl, z - 0.025f}, {W - 0.5f, ceilingLow, z + 0.025f}, kRail, 15);
        }
    }

    void seats(float floorY, bool lower) {
        // Distance between rows. A row that is skipped still counts, so the rows behind a gap keep
        // their places. On bus 0's right side the grid starts at -4.16, and doors and wheels leave
        // rows at -2.52, -1.70, 4.04 and 4.86.
        const float pitch = 0.82f;
        for (float sx : {-1.0f, 1.0f}) {
            // On the lower deck the right side starts behind the front door, and the left behind
            // the driver's seat, whose back ends at zF + 1.55.
            const float zStart = lower ? (sx > 0 ? frontDoor.y + 0.4f : zF + 1.9f) : zF + 0.5f;
            for (float z = zStart; z + 0.5f < zR - 0.3f; z += pitch) {
                // Keeps the doorway free with a margin: on bus 0 it drops rows whose z lies
                // between -1.25 and 1.25.
                if (lower && sx > 0 && d_.middleDoor && z + 0.5f > midDoor.x - 0.2f && z < midDoor.y + 0.6f) continue;
                // Clear of the wheel wells.
                if (lower && std::abs(z + 0.25f - frontAxle) < 0.85f) continue;
                // Measured from the middle of the row. On bus 0 the row at 1.58 has its middle at
                // 1.83, only 0.82 from the axle at 2.65, and is dropped.
                if (lower && std::abs(z + 0.25f - rearAxle) < 0.85f) continue;
                const float x0 = sx > 0 ? W - 0.98f : -W + 0.08f, x1 = x0 + 0.9f;
                inside_.block({x0, floorY + 0.25f, z}, {x1, floorY + 0.45f, z + 0.45f}, d_.seat);
                inside_.block({x0, floorY, z + 0.1f}, {x1, floorY + 0.25f, z + 0.35f}, d_.seatFrame, 60);
                inside_.block({x0, floorY + 0.45f, z + 0.38f}, {x1, floorY + 1.05f, z + 0.5f}, d_.seat);
            }
        }
    }
};

// `height` and `bottom` are heights above the ground, not a size, because the pivot is at y 0. The
// sign of `width` says on which side of the hinge the leaf lies. `glass` must come in empty, since
// the alpha is set from its first vertex on.
MeshData doorLeafMesh(const Design& d, float height, float width, float bottom, Rgb frame, MeshData& glass) {
    // Drawn from the hinge: x from -0.05 (inside) to 0 (the skin), z from 0 to `width` (signed).
    MeshData m;
    ShapeBuilder b(m), g(glass);
    glass.material = MeshMaterial::Glass;
    // Puts the edges in ascending order: a width of -0.6 gives -0.6 to 0, so the boxes below are
    // the same for both leaves.
    const float z0 = std::min(0.0f, width), z1 = std::max(0.0f, width);
    const float t = 0.05f;
    b.block({-t, bottom, z0}, {0, bottom + 0.55f, z1}, frame, ShapeBuilder::kAllFaces);
    b.block({-t, height - 0.1f, z0}, {0, height, z1}, frame, ShapeBuilder::kAllFaces);
    b.block({-t, bottom + 0.55f, z0}, {0, height - 0.1f, z0 + 0.07f}, frame, ShapeBuilder::kAllFaces);
    b.block({-t, bottom + 0.55f, z1 - 0.07f}, {0, height - 0.1f, z1}, frame, ShapeBuilder::kAllFaces);
    b.panelX(0.004f, z0, z1, bottom, bottom + 0.06f, kRubber, 1);
    g.panelX(-t * 0.5f, z0 + 0.07f, z1 - 0.07f, bottom + 0.55f, height - 0.1f, d.glass, 1);
    g.setAlphaFrom(0, 110);
    return m;
}

// Builds the full set for one bus. After build() the shell's meshes are moved out, and only its
// dimensions are read from there on.
std::unique_ptr<BusMeshes> buildMeshes(int n) {
    const Design d = design(n);
    BusShell shell(d);
    shell.build();
    auto out = std::make_unique<BusMeshes>();
    out->body = finish(std::move(shell.bodyMesh_));
    out->glass = finish(std::move(shell.glassMesh_));
    out->interior = finish(std::move(shell.insideMesh_));

    const float W = d.halfWidth, zF = shell.zF, zR = shell.zR;
    out->length = d.length;
    out->width = W * 2;
    out->height = d.roofTop;
    out->wheelRadius = BusShell::kWheelR;
    const float wx = W - 0.26f;
    // Same order as the wheel names in buildBus: left before right, front before rear.
    out->wheelCentres = {glm::vec3{-wx, BusShell::kWheelR, shell.frontAxle}, {wx, BusShell::kWheelR, shell.frontAxle},
                         {-wx, BusShell::kWheelR, shell.rearAxle}, {wx, BusShell::kWheelR, shell.rearAxle}};
    {
        MeshData m;
        ShapeBuilder(m).wheel({0, 0, 0}, BusShell::kWheelR, 0.16f, Rgb{30, 30, 32}, Rgb{200, 202, 206}, 12);
        out->wheel = finish(std::move(m));
    }
    {
        // Lit lenses just proud of the housings; drawn from the front centre at lamp height.
        out->headLightsAt = {0.0f, 0.73f, zF - 0.02f};
        MeshData m;
        ShapeBuilder b(m);
        for (float s : {-1.0f, 1.0f}) {
            const float x0 = s < 0 ? -W + 0.14f : W - 0.56f, x1 = s < 0 ? -W + 0.56f : W - 0.14f;
            // Local to `headLightsAt` at height 0.73, so -0.09 to 0.09 covers the housing's lens
            // from 0.64 to 0.82. Its z, zF - 0.021, is 6 mm ahead of that lens. Two lenses of 0.19
            // in a width of 0.42 leave a bar of 0.04 between them.
            b.panelZ(-0.001f, x0, x0 + 0.19f, -0.09f, 0.09f, Rgb{255, 250, 232}, -1, 255);
            b.panelZ(-0.001f, x1 - 0.19f, x1, -0.09f, 0.09f, Rgb{255, 250, 232}, -1, 255);
        }
        out->headLights = finish(std::move(m));
    }
    for (int side = 0; side < 2; ++side) {
        // Corner lamps front and back and a repeater on the flank, unlit and lit.
        const float s = side == 0 ? -1.0f : 1.0f;
        // Two versions of the same lamps. The lit one glows and stands 4 mm further out (0.012
        // against 0.008), so it covers the unlit one while both are drawn.
        for (int lit = 0; lit < 2; ++lit) {
            MeshData m;
            ShapeBuilder b(m);
            const Rgb c = lit ? kAmber : kAmberDim;
            const std::uint8_t e = lit ? 255 : 0;
            const float d0 = lit ? 0.012f : 0.008f;
            const float xa = s < 0 ? -W + 0.02f : W - 0.12f, xb = xa + 0.1f;
            b.panelZ(zF - d0, xa, xb, 0.6f, 0.86f, c, -1, e);
            b.panelZ(zR + d0, s < 0 ? -W + 0.06f : W - 0.3f, s < 0 ? -W + 0.3f : W - 0.06f, 1.0f, 1.1f, c, 1, e);
            // On the second band, 0.15 behind the front door: on bus 0 at z -4.41, from 1.14 to
            // 1.22 high. A thinner second band would let the lamp, 0.08 high, run over its edge.
            const float zr = shell.frontDoor.y + 0.15f, yr = d.bands[1].y0 + 0.02f;
            b.panelX(s * (W + d0), zr, zr + 0.16f, yr, yr + 0.08f, c, s, e);
            (lit ? out->indicatorLit : out->indicator)[side] = finish(std::move(m));
        }
    }
    {
        // Over the white lower lenses of the rear clusters, just proud of them.
        MeshData m;
        ShapeBuilder b(m);
        for (float s : {-1.0f, 1.0f}) {
            const float x0 = s < 0 ? -W + 0.06f : W - 0.3f, x1 = s < 0 ? -W + 0.3f : W - 0.06f;
            // At zR + 0.02, 6 mm behind the white lens of rear() at zR + 0.014, and with the same
            // limits.
            b.panelZ(zR + 0.02f, x0, x1, 0.62f, 0.72f, Rgb{255, 255, 250}, 1, 255);
        }
        out->reverseLit = finish(std::move(m));
    }
    {
        const float height = shell.doorTop, bottom = d.bottom + 0.02f;
        const float d0 = shell.frontDoor.x, d1 = shell.frontDoor.y, mid = (d0 + d1) * 0.5f;
        if (d.slidingDoor) {
            MeshData glass;
            out->doorLeaves[0].mesh = finish(doorLeafMesh(d, height, d1 - d0, bottom, kBlack, glass));
            out->doorLeaves[0].glass = finish(std::move(glass));
            out->doorLeaves[0].pivot = {W, 0, d0};
            // Moves the leaf out by 0.12, clear of the side, and back by its own width plus 0.04,
            // 1.24 in all, so the whole opening is free.
            out->doorLeaves[0].openOffset = {0.12f, 0, d1 - d0 + 0.04f};
            out->doorLeafCount = 1;
        } else {
            for (int i = 0; i < 2; ++i) {
                MeshData glass;
                // The front leaf hinges at the front edge and extends backwards, the rear one at
                // the rear edge and extends forwards. On bus 0 the widths are 0.6 and -0.6,
                // meeting at z -5.16.
                const float w = i == 0 ? mid - d0 : -(d1 - mid);
                out->doorLeaves[i].mesh = finish(doorLeafMesh(d, height, w, bottom, d.pillar, glass));
                out->doorLeaves[i].glass = finish(std::move(glass));
                out->doorLeaves[i].pivot = {W, 0, i == 0 ? d0 : d1};
                // Opposite signs because the hinges are at opposite ends; the same sign would turn
                // one leaf outwards and the other inwards.
                out->doorLeaves[i].openYaw = i == 0 ? 84.0f : -84.0f;
            }
            out->doorLeafCount = 2;
        }
        out->doorVolume = {W + 0.7f, 0.9f, mid};
        out->pickUpCamera = {{W + 5.5f, 2.4f, zF - 4.5f}, {W, 1.2f, mid}};
        // Looks from behind at the front edge of the middle door. Bus 2 has none, its `midDoor` is
        // zero, and the camera aims at mid-length.
        out->dropOffCamera = {{W + 6.0f, 2.0f, zR + 3.0f}, {W, 1.2f, shell.midDoor.x}};
        out->levelEndCamera = {{-W - 7.0f, 4.5f, zF - 7.0f}, {0, 1.4f, 0}};
    }
    {
        // A ring on two spokes, seen from both sides.
        MeshData m;
        ShapeBuilder b(m);
        const Rgb rim{40, 42, 46};
        constexpr int kSeg = 14;
        constexpr float kOuter = 0.25f, kInner = 0.21f;
        for (int k = 0; k < kSeg; ++k) {
            const float a0 = 6.2831853f * k / kSeg, a1 = 6.2831853f * (k + 1) / kSeg;
            // The ring lies flat in the local xy plane around the origin, so it turns about local
            // z. Each piece is drawn twice with opposite facing, to be seen from both sides.
            const glm::vec3 o0{kOuter * std::cos(a0), kOuter * std::sin(a0), 0}, o1{kOuter * std::cos(a1), kOuter * std::sin(a1), 0};
            const glm::vec3 i0 = o0 * (kInner / kOuter), i1 = o1 * (kInner / kOuter);
            for (float f : {1.0f, -1.0f}) b.quad(i0, o0, o1, i1, rim, {0, 0, f});
        }
        for (float f : {1.0f, -1.0f}) {
            b.quad({-kInner, -0.02f, 0}, {kInner, -0.02f, 0}, {kInner, 0.02f, 0}, {-kInner, 0.02f, 0}, rim, {0, 0, f});
            b.quad({-0.025f, -kInner, 0}, {0.025f, -kInner, 0}, {0.025f, 0, 0}, {-0.025f, 0, 0}, rim, {0, 0, f});
        }
        b.disc({0, 0, 0.01f}, {0, 0, 1}, 0.06f, 8, Rgb{70, 72, 78});
        out->steeringWheel = finish(std::move(m));
        const float dash = shell.firstWindowBand().y0;
        // Mounts in the cockpit are measured from the windscreen's lower edge and the nose. On bus
        // 0 the wheel is at height 1.46 and the eye at 1.90, 0.63 behind it, so a change of design
        // carries both along.
        out->steeringWheelAt = {-0.72f, dash + 0.2f, zF + 0.92f};
        out->steeringWheelTilt = 60.0f;
        out->driverEye = {-0.72f, dash + 0.64f, zF + 1.55f};
        out->rearEye = {0.0f, d.roofTop + 0.6f, zR + 0.4f};
    }
    // Same x and height as the tail pipe drawn in rear(), just behind the body.
    out->exhaust = {-W + 0.4f, d.bottom - 0.05f, zR + 0.12f};
    out->passengers = {0, d.floor, 0};
    return out;
}

}  // namespace

std::unique_ptr<BusMeshes> BusMeshes::build(int busNumber) {
    // Needed because design() would quietly turn any other number into bus 3.
    if (busNumber < 0 || busNumber > 3) throw std::out_of_range("bus number " + std::to_string(busNumber));
    return buildMeshes(busNumber);
}

// Returns the shared set, built on the first request. Sets are never replaced or dropped while the
// program runs, so the reference stays valid for the objects that use it.
const BusMeshes& BusMeshes::forBus(int busNumber) {
    // Checked before `built` is indexed; the check in build() would come too late for that.
    if (busNumber < 0 || busNumber > 3) throw std::out_of_range("bus number " + std::to_string(busNumber));
    static std::mutex lock;
    static std::unique_ptr<BusMeshes> built[4];
    // Held during the build as well, so two threads cannot build the same bus twice; a request for
    // another bus waits too. If the build throws, the lock is released and the slot stays empty,
    // so a later call tries again.
    std::lock_guard<std::mutex> guard(lock);
    if (!built[busNumber]) built[busNumber] = build(busNumber);
    return *built[busNumber];
}

// Counts the whole bus as if everything were shown at once, including lamps that start hidden and
// both versions of the indicators.
std::size_t BusMeshes::triangleCount() const {
    std::size_t n = 0;
    // A missing mesh in this list counts as zero; the wheel, indicators and door leaves below must
    // exist.
    for (const auto& m : {body, glass, interior, headLights, steeringWheel, reverseLit}) n += m ? m->triangleCount() : 0;
    // One mesh, drawn at four places.
    n += 4 * wheel->triangleCount();
    for (int i = 0; i < 2; ++i) n += indicator[i]->triangleCount() + indicatorLit[i]->triangleCount();
    // Goes by `doorLeafCount`, since the sliding door of bus 3 fills only the first entry and the
    // second has no mesh to read.
    for (int i = 0; i < doorLeafCount; ++i)
        n += doorLeaves[i].mesh->triangleCount() + doorLeaves[i].glass->triangleCount();
    return n;
}

}  // namespace cb::models
