/*
 * Builds a small town in code as a scene the world can load: a loop road, buildings, a park,
 * lamps, a bus, cars and the interface. Helpers at the bottom layer add coloured quads and boxes
 * to a mesh, the mesh functions above them shape each thing, and the build function wraps the
 * meshes in objects. It finishes by handing references to the moving and changing parts to a
 * driver component, which animates them from then on. The same loop points shape the road, set the
 * lamps and guide the vehicles, so a change to the path carries through to all three.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <random>

#include "app/DemoDriver.h"
#include "platform/core/World.h"
#include "platform/drive/SteeringWheel.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/StaticGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cb {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// A quad wound counter-clockwise around `normal` whatever order the corners come in.
void quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal,
          Rgb col, std::uint8_t glow = 0) {
    // Corners must go round the edge in one direction or the other. Swapping b and d reverses that
    // direction and keeps the outline; swapping neighbours would fold the quad over itself.
    if (glm::dot(glm::cross(b - a, c - a), normal) < 0) std::swap(b, d);
    // Taken before the new corners are added, so that the indices point at them in a mesh that
    // already holds other quads.
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (glm::vec3 p : {a, b, c, d}) {
        Vertex v;
        v.position = p;
        // No corner is shared between quads, so each face keeps its own normal and box edges stay
        // sharp.
        v.normal = glm::normalize(normal);
        v.r = col.r, v.g = col.g, v.b = col.b;
        v.emissive = glow;
        m.vertices.push_back(v);
    }
    // Two triangles share the diagonal from a to c: with a base of 4 they are 4, 5, 6 and 4, 6, 7.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// `lo` must be below `hi` on each axis, or the faces' normals point into the box. Corners 0 to 3
// lie at lo.z and 4 to 7 at hi.z in the same order. The underside is left out unless asked for, as
// it is hidden on a box that stands on something.
void box(MeshData& m, glm::vec3 lo, glm::vec3 hi, Rgb col, std::uint8_t glow = 0, bool bottom = false) {
    const glm::vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                            {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    quad(m, p[4], p[5], p[6], p[7], {0, 0, 1}, col, glow);
    quad(m, p[1], p[0], p[3], p[2], {0, 0, -1}, col, glow);
    quad(m, p[5], p[1], p[2], p[6], {1, 0, 0}, col, glow);
    quad(m, p[0], p[4], p[7], p[3], {-1, 0, 0}, col, glow);
    quad(m, p[3], p[7], p[6], p[2], {0, 1, 0}, col, glow);
    if (bottom) quad(m, p[0], p[1], p[5], p[4], {0, -1, 0}, col, glow);
}

void flat(MeshData& m, float x0, float z0, float x1, float z1, float y, Rgb col) {
    quad(m, {x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {0, 1, 0}, col);
}

std::shared_ptr<MeshData> shared(MeshData m) { return std::make_shared<MeshData>(std::move(m)); }

// The mesh is held by shared pointer, so many objects can use one, as the lamps do. Bus and cars
// pass false for `isStatic` because they are moved every frame.
GameObject& meshObject(World& w, const char* name, GameObject* parent, std::shared_ptr<const MeshData> mesh,
                       bool isStatic, glm::vec3 at = glm::vec3(0.0f)) {
    GameObject& o = w.createObject(name, parent);
    o.transform().setPosition(at);
    auto& mr = o.addComponent<MeshRenderer>();
    mr.mesh = std::move(mesh);
    mr.isStatic = isStatic;
    return o;
}

// A stadium-shaped loop: two straights joined by half circles.
std::vector<glm::vec2> loopPath(float halfStraight, float radius) {
    // Two half circles of 19 points each; the straights have no points of their own but come from
    // joining one arc's end to the next one's start. With 70 and 34 the path goes from (34, 70)
    // round to (-34, 70), straight to (-34, -70), round to (34, -70), and closes back to the first
    // point. No point is repeated, which matters to code that normalizes the step between
    // neighbours.
    std::vector<glm::vec2> pts;
    const int arc = 18;
    for (int i = 0; i <= arc; ++i) {
        float a = glm::pi<float>() * float(i) / float(arc);
        pts.push_back({radius * std::cos(a), halfStraight + radius * std::sin(a)});
    }
    for (int i = 0; i <= arc; ++i) {
        float a = glm::pi<float>() + glm::pi<float>() * float(i) / float(arc);
        pts.push_back({radius * std::cos(a), -halfStraight + radius * std::sin(a)});
    }
    return pts;
}

MeshData roadMesh(const std::vector<glm::vec2>& loop, float width) {
    MeshData m;
    const Rgb asphalt{84, 86, 94}, kerb{196, 192, 184}, paint{238, 236, 226};
    for (std::size_t i = 0; i < loop.size(); ++i) {
        glm::vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
        // `n` is the segment's direction turned a quarter, so strips can be given as offsets from
        // the centre line. Two equal neighbouring points would make the direction NaN.
        glm::vec2 d = glm::normalize(b - a), n{-d.y, d.x};
        // Overlap the segments a little so the joints of the curves leave no gaps.
        glm::vec2 a0 = a - d * 1.2f, b0 = b + d * 1.2f;
        // Lays a band along the segment between two offsets across it; the order of the offsets
        // doesn't matter, since quad() settles the winding.
        auto strip = [&](float from, float to, float y, Rgb c) {
            quad(m, {a0.x + n.x * from, y, a0.y + n.y * from}, {b0.x + n.x * from, y, b0.y + n.y * from},
                 {b0.x + n.x * to, y, b0.y + n.y * to}, {a0.x + n.x * to, y, a0.y + n.y * to}, {0, 1, 0}, c);
        };
        // The layers sit at different heights so that they don't flicker against each other: grass
        // at 0, asphalt at 0.02, paint at 0.04 and kerbs at 0.15. A width of 9 puts the asphalt
        // within 4.5 m of the centre and the kerbs from there to 7.5.
        strip(-width * 0.5f, width * 0.5f, 0.02f, asphalt);
        strip(width * 0.5f, width * 0.5f + 3.0f, 0.15f, kerb);
        strip(-width * 0.5f - 3.0f, -width * 0.5f, 0.15f, kerb);
        // Painting every second segment makes dashes round the curves.
        if (i % 2 == 0) strip(-0.15f, 0.15f, 0.04f, paint);
    }
    return m;
}

// The nose is at -z, the way the driver component faces its objects, and the wheels reach down to
// y = 0, the height at which it places them.
MeshData busMesh() {
    MeshData m;
    const Rgb body{250, 186, 40}, stripe{220, 60, 40}, glass{40, 60, 90}, tyre{30, 30, 34}, roof{235, 235, 230};
    box(m, {-1.25f, 0.45f, -5.5f}, {1.25f, 1.3f, 5.5f}, body);
    box(m, {-1.27f, 1.3f, -5.4f}, {1.27f, 2.4f, 5.3f}, glass, 30);
    box(m, {-1.25f, 2.4f, -5.5f}, {1.25f, 3.0f, 5.5f}, body);
    box(m, {-1.1f, 3.0f, -4.8f}, {1.1f, 3.15f, 4.6f}, roof);
    // Stands 0.02 proud of the body on all four sides; at the same depth the two surfaces would
    // flicker.
    box(m, {-1.27f, 0.85f, -5.52f}, {1.27f, 1.05f, 5.52f}, stripe);
    for (float z : {-3.8f, 3.6f})
        for (float x : {-1.05f, 1.05f})
            box(m, {x - 0.32f, 0.0f, z - 0.5f}, {x + 0.32f, 0.95f, z + 0.5f}, tyre);
    // Headlamps glow at night.
    for (float x : {-0.85f, 0.85f}) box(m, {x - 0.25f, 0.6f, -5.56f}, {x + 0.25f, 0.85f, -5.5f}, {255, 250, 220}, 255);
    return m;
}

MeshData carMesh(Rgb paint) {
    MeshData m;
    box(m, {-0.9f, 0.3f, -2.1f}, {0.9f, 1.0f, 2.1f}, paint);
    box(m, {-0.8f, 1.0f, -1.0f}, {0.8f, 1.55f, 1.2f}, {50, 70, 100}, 20);
    for (float z : {-1.4f, 1.4f})
        for (float x : {-0.8f, 0.8f}) box(m, {x - 0.2f, 0.0f, z - 0.35f}, {x + 0.2f, 0.65f, z + 0.35f}, {30, 30, 34});
    return m;
}

// Each random draw moves the generator on, so adding or reordering one changes every building
// after it, and the park's trees too, since they use the same generator next.
MeshData townMesh(std::mt19937& rng, float halfStraight, float radius) {
    MeshData m;
    static const Rgb walls[] = {{236, 214, 170}, {200, 120, 100}, {150, 180, 200}, {230, 230, 220},
                                {240, 180, 120}, {170, 200, 160}, {210, 160, 170}, {190, 190, 200}};
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    auto building = [&](float cx, float cz, float w, float d) {
        // Between 8 and 30 m.
        const float h = 8.0f + u(rng) * 22.0f;
        const Rgb wall = walls[rng() % 8];
        box(m, {cx - w / 2, 0, cz - d / 2}, {cx + w / 2, h, cz + d / 2}, wall);
        box(m, {cx - w / 2 - 0.3f, h, cz - d / 2 - 0.3f}, {cx + w / 2 + 0.3f, h + 0.6f, cz + d / 2 + 0.3f},
            {120, 118, 116});
        // Rows of windows on all four faces; they light up at night.
        for (float y = 3.0f; y + 1.6f < h; y += 3.2f) {
            // One draw for each floor, shared by both boxes below, so a floor is lit or dark all
            // round; about two in three are lit. Rows stop short of the roof: a building 8 m high
            // gets them at 3.0 and 6.2, while the next at 9.4 would not fit.
            const std::uint8_t glow = (rng() % 3) ? 200 : 0;
            const Rgb pane = glow ? Rgb{255, 226, 150} : Rgb{70, 90, 120};
            // A single box runs right through the building and shows 0.05 beyond two opposite
            // walls, and the next one does the same for the other two. Being 0.8 shorter than the
            // wall at each end, the bands leave the corners plain.
            box(m, {cx - w / 2 - 0.05f, y, cz - d / 2 + 0.8f}, {cx + w / 2 + 0.05f, y + 1.4f, cz + d / 2 - 0.8f}, pane, glow);
            box(m, {cx - w / 2 + 0.8f, y, cz - d / 2 - 0.05f}, {cx + w / 2 - 0.8f, y + 1.4f, cz + d / 2 + 0.05f}, pane, glow);
        }
    };
    const float outer = radius + 12.0f;
    for (float z = -halfStraight - radius; z <= halfStraight + radius; z += 22.0f)
        for (float side : {-1.0f, 1.0f}) {
            float w = 12.0f + u(rng) * 6.0f, d = 14.0f + u(rng) * 5.0f;
            // Half the width is added to the centre, so the walls facing the road line up whatever
            // the width: with a radius of 34 they stand 48 m from the middle. Depths of at most 19
            // leave gaps in the 22 m spacing.
            building(side * (outer + w / 2 + 2.0f), z, w, d);
        }
    // Closes the view beyond the two curves with a row at each end.
    for (float x = -outer; x <= outer; x += 24.0f)
        for (float side : {-1.0f, 1.0f}) building(x, side * (halfStraight + outer + 12.0f), 16.0f, 14.0f);
    return m;
}

MeshData parkMesh(std::mt19937& rng, float halfStraight, float radius) {
    MeshData m;
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    // The kerb's inner edge is 7.5 m inside the path, so the lawn ends 1.5 m short of it: 25
    // against 26.5 for a radius of 34.
    const float inner = radius - 9.0f;
    flat(m, -inner, -halfStraight, inner, halfStraight, 0.05f, {96, 170, 76});
    for (int i = 0; i < 26; ++i) {
        // Values in braces are evaluated from left to right, so x is drawn before z on any
        // compiler; function arguments would not promise that.
        glm::vec3 at{u(rng) * (inner - 6.0f), 0.0f, u(rng) * (halfStraight - 4.0f)};
        // Keeps trunks out of the pond, which reaches 8 by 24 from the centre. A skipped tree is
        // not replaced, so 26 is the most there can be.
        if (std::abs(at.x) < 9.0f && std::abs(at.z) < 26.0f) continue;
        // Gives 3.5 to 7.5 m, of which the trunk takes the lower 40 percent: a tree of 5 m has its
        // leaves from 2 to 5.
        const float h = 3.5f + (u(rng) + 1.0f) * 2.0f;
        box(m, at + glm::vec3(-0.25f, 0, -0.25f), at + glm::vec3(0.25f, h * 0.4f, 0.25f), {110, 80, 60});
        const Rgb leaf = (i % 3) ? Rgb{70, 150, 64} : Rgb{106, 176, 72};
        box(m, at + glm::vec3(-1.5f, h * 0.4f, -1.5f), at + glm::vec3(1.5f, h, 1.5f), leaf);
    }
    return m;
}

// Water is a material of the whole mesh, so the pond can't be part of the park's. Its surface at
// 0.12 lies above the lawn at 0.05.
MeshData pondMesh() {
    MeshData m;
    m.material = MeshMaterial::Water;
    flat(m, -8.0f, -24.0f, 8.0f, 24.0f, 0.12f, {60, 120, 170});
    return m;
}

MeshData lampMesh() {
    MeshData m;
    box(m, {-0.12f, 0, -0.12f}, {0.12f, 6.0f, 0.12f}, {60, 62, 70});
    box(m, {-0.5f, 6.0f, -0.3f}, {0.5f, 6.35f, 0.3f}, {255, 236, 180}, 255);
    return m;
}

SkyMaterialPtr daySky() {
    auto s = std::make_shared<SkyMaterial>();
    s->name = "Day";
    // The same vector turns the directional light in build(); change both together, or the light
    // will no longer come from the sun in the sky.
    s->sunDirection = glm::normalize(glm::vec3(-0.45f, -0.75f, -0.35f));
    s->fogStart = 140;
    s->fogEnd = 420;
    return s;
}

SkyMaterialPtr nightSky() {
    auto s = std::make_shared<SkyMaterial>();
    s->name = "Night";
    s->top = Color::bytes(8, 12, 32);
    s->horizon = Color::bytes(30, 40, 72);
    s->ground = Color::bytes(14, 16, 24);
    s->sunDirection = glm::normalize(glm::vec3(0.3f, -0.6f, 0.5f));
    s->sunColor = Color{0.85f, 0.9f, 1.0f, 1};
    s->moon = true;
    s->stars = 1;
    s->night = 1;
    s->fogColor = Color::bytes(22, 28, 50);
    s->fogStart = 90;
    s->fogEnd = 320;
    return s;
}

// The anchor is a fraction of the parent, from 0 to 1, and the offset is counted from there. An
// anchor of 1 therefore takes a negative offset to move inward, as the night button does with {1,
// 0} and {-24, 24}.
GameObject& uiNode(World& w, const char* name, GameObject& parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    GameObject& o = w.createObject(name, &parent);
    o.addComponent<RectTransform>().place(anchor, pos, size);
    return o;
}

// Returns the text itself, so that a caller can keep it for later changes or set one more
// property, as the time bar's label does with its shadow.
Text& label(World& w, const char* name, GameObject& parent, const std::string& text, glm::vec2 anchor,
            glm::vec2 pos, glm::vec2 size, float fontSize, Color colour, bool bold,
            Text::Align align = Text::Align::Left) {
    auto& t = uiNode(w, name, parent, anchor, pos, size).addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = colour;
    t.bold = bold;
    t.align = align;
    return t;
}

void build(World& w, Scene& scene) {
    // A fixed seed gives the same town at each load.
    std::mt19937 rng(7);
    const float halfStraight = 70.0f, radius = 34.0f;
    auto loop = loopPath(halfStraight, radius);

    scene.renderSettings.skybox = daySky();
    GameObject& sun = w.createObject("Directional Light");
    sun.addComponent<Light>();
    // The light shines along its own -z, so it is turned to look the way the rays travel.
    sun.transform().setRotation(glm::quatLookAt(glm::normalize(glm::vec3(-0.45f, -0.75f, -0.35f)), glm::vec3(0, 1, 0)));

    GameObject& ground = w.createObject("Ground");
    {
        MeshData g;
        flat(g, -400, -400, 400, 400, 0.0f, {118, 168, 92});
        meshObject(w, "Grass", &ground, shared(std::move(g)), true);
        meshObject(w, "Road", &ground, shared(roadMesh(loop, 9.0f)), true);
    }
    GameObject& town = w.createObject("Town");
    town.addComponent<StaticGroup>().cellSize = 60;
    // Buildings come before the park because both draw from `rng`; the other order would give a
    // different town.
    meshObject(w, "Buildings", &town, shared(townMesh(rng, halfStraight, radius)), true);
    meshObject(w, "Park", &town, shared(parkMesh(rng, halfStraight, radius)), true);
    meshObject(w, "Pond", &town, shared(pondMesh()), true);

    // A parent of their own lets the driver component show or hide all the lamps with one switch.
    GameObject& lamps = w.createObject("NightDressing");
    lamps.addComponent<StaticGroup>();
    auto lamp = shared(lampMesh());
    // Every third of the 38 points gets a lamp, 13 in all, sharing one mesh.
    for (std::size_t i = 0; i < loop.size(); i += 3) {
        glm::vec2 p = loop[i] * (1.0f + 7.5f / radius);
        meshObject(w, "Lamp", &lamps, lamp, true, {p.x, 0, p.y});
    }

    GameObject& bus = meshObject(w, "DemoBus", nullptr, shared(busMesh()), false);
    for (float x : {-0.85f, 0.85f}) {
        // As children of the bus the lights move with it. They sit just in front of the nose,
        // whose lamp boxes end at -5.56.
        GameObject& h = w.createObject("Headlight", &bus);
        h.transform().localPosition = {x, 0.8f, -5.6f};
        h.transform().setLocalEulerAngles({-8.0f, 0.0f, 0.0f});
        auto& l = h.addComponent<Light>();
        l.type = Light::Type::Spot;
        l.range = 32;
        l.spotAngle = 55;
        l.intensity = 2.2f;
        l.color = Color{1.0f, 0.95f, 0.8f, 1};
    }
    GameObject& exhaust = w.createObject("Exhaust", &bus);
    // At +z, behind the tail at 5.5.
    exhaust.transform().localPosition = {0.8f, 0.4f, 5.7f};
    auto& pe = exhaust.addComponent<ParticleEmitter>();
    pe.startSize = 0.9f;
    pe.rate = 18;
    pe.lifetime = 1.8f;
    pe.color = Color{0.3f, 0.3f, 0.33f, 0.7f};

    std::vector<Ref<GameObject>> cars;
    const Rgb paints[] = {{200, 40, 50}, {40, 110, 200}, {235, 235, 240}};
    // A car's place in this list decides where it drives: the driver component starts them 25, 85
    // and 145 m along the loop.
    for (const Rgb& p : paints) cars.push_back(&meshObject(w, "Car", nullptr, shared(carMesh(p)), false));

    GameObject& stop = w.createObject("BusStop");
    {
        MeshData s;
        box(s, {-2.0f, 0, -0.6f}, {2.0f, 0.15f, 0.6f}, {150, 150, 160});
        box(s, {-2.0f, 2.5f, -0.8f}, {2.0f, 2.65f, 0.8f}, {40, 150, 90});
        box(s, {-1.9f, 0, 0.5f}, {-1.75f, 2.5f, 0.65f}, {60, 62, 70});
        box(s, {1.75f, 0, 0.5f}, {1.9f, 2.5f, 0.65f}, {60, 62, 70});
        meshObject(w, "Shelter", &stop, shared(std::move(s)), true);
    }
    // The shelter is modelled round the origin and the stop is moved afterwards, taking it along.
    // Moving the stop first would not work, since meshObject() sets a position in the world and
    // would leave the shelter at the origin.
    stop.transform().setPosition({radius + 8.0f, 0, 10.0f});
    stop.transform().setEulerAngles({0, 90, 0});
    auto& marker = stop.addComponent<MinimapMarker>();
    marker.icon = "bus";

    GameObject& camera = w.createObject("Main Camera");
    auto& cam = camera.addComponent<Camera>();
    // Further than the fog's end in either sky, 420 by day and 320 by night, so distant things
    // fade before they are cut off.
    cam.farClip = 600;
    cam.layerCullDistances[8] = 120;

    // The interface.
    GameObject& canvas = w.createObject("DemoCanvas");
    canvas.addComponent<Canvas>();
    GameObject& panel = uiNode(w, "Panel", canvas, {0, 0}, {24, 24}, {440, 112});
    auto& bg = panel.addComponent<Image>();
    bg.color = Color{0.07f, 0.09f, 0.13f, 0.8f};
    bg.cornerRadius = 18;
    bg.shadow = true;
    label(w, "Title", panel, "City Bus", {0, 0}, {24, 16}, {400, 48}, 40, Color::white(), true);
    label(w, "Note", panel, "A stand-in scene until the city is in", {0, 0}, {24, 66}, {400, 30}, 20,
          Color{0.75f, 0.8f, 0.88f, 1}, false);

    GameObject& nightButton = uiNode(w, "NightButton", canvas, {1, 0}, {-24, 24}, {210, 64});
    auto& nbImg = nightButton.addComponent<Image>();
    nbImg.color = Color::bytes(255, 190, 40);
    nbImg.cornerRadius = 22;
    nbImg.shadow = true;
    auto& nb = nightButton.addComponent<Button>();
    auto& icon = uiNode(w, "Icon", nightButton, {0, 0.5f}, {18, 0}, {40, 40}).addComponent<Image>();
    icon.sprite = "headlight";
    icon.color = Color::bytes(30, 30, 40);
    // Keeps the icon from catching a press meant for the button beneath it.
    icon.raycastTarget = false;
    Text& nightLabel = label(w, "Label", nightButton, "Night", {0.5f, 0.5f}, {22, 0}, {130, 60}, 28,
                             Color::bytes(30, 30, 40), true, Text::Align::Center);

    GameObject& timeBox = uiNode(w, "TimeBar", canvas, {0.5f, 0}, {0, 30}, {360, 26});
    auto& tbBg = timeBox.addComponent<Image>();
    tbBg.color = Color{0, 0, 0, 0.45f};
    tbBg.cornerRadius = 13;
    // Smaller than its box by 8 each way, which leaves an even margin of 4 around it.
    GameObject& timeFill = uiNode(w, "Fill", timeBox, {0.5f, 0.5f}, {0, 0}, {352, 18});
    auto& tf = timeFill.addComponent<Image>();
    // The driver component shortens the bar through its fill amount, so the object keeps its size.
    tf.fill = Image::Fill::Horizontal;
    tf.cornerRadius = 9;
    tf.raycastTarget = false;
    label(w, "Time", timeBox, "Time", {0.5f, 1}, {0, 18}, {200, 26}, 18, Color::white(), true, Text::Align::Center)
        .shadow = true;

    GameObject& speedBox = uiNode(w, "Speed", canvas, {0.5f, 1}, {0, -24}, {200, 62});
    auto& sb = speedBox.addComponent<Image>();
    sb.color = Color{0.07f, 0.09f, 0.13f, 0.8f};
    sb.cornerRadius = 31;
    Text& speed = label(w, "Value", speedBox, "0 km/h", {0.5f, 0.5f}, {0, 0}, {190, 56}, 30, Color::white(), true,
                        Text::Align::Center);

    GameObject& wheelObj = uiNode(w, "SteeringWheel", canvas, {0, 1}, {40, -40}, {190, 190});
    auto& wheel = wheelObj.addComponent<SteeringWheel>();
    wheelObj.addComponent<Image>().color = Color{1, 1, 1, 0.9f};

    GameObject& mapObj = uiNode(w, "Minimap", canvas, {1, 1}, {-24, -24}, {280, 210});
    auto& mapBg = mapObj.addComponent<Image>();
    mapBg.color = Color{0.07f, 0.09f, 0.13f, 0.9f};
    mapBg.shape = Image::Shape::Rect;
    auto& map = mapObj.addComponent<Minimap>();
    map.target = &bus;
    // Half the 160 m of route drawn ahead of the bus, so the line runs on to the map's edge when
    // the road is straight.
    map.radius = 80;
    GameObject& frame = uiNode(w, "Frame", mapObj, {0.5f, 0.5f}, {0, 0}, {284, 214});
    auto& fr = frame.addComponent<Image>();
    // Only the border is drawn, with the map showing through. The frame is 2 larger than the map
    // on each side and its line is 3 wide, so it covers the map's edge.
    fr.color = Color::clear();
    fr.shape = Image::Shape::Rect;
    fr.borderColor = Color::white();
    fr.borderWidth = 3;
    fr.raycastTarget = false;

    // Made last, because it takes references to objects and components created above.
    GameObject& director = w.createObject("Demo");
    auto& d = director.addComponent<DemoDriver>();
    d.loop = loop;
    d.bus = &bus;
    d.camera = &camera;
    d.cars = cars;
    // Any light on a direct child of the bus counts as a headlight and will be switched with the
    // night; the exhaust has none and is passed over.
    for (std::size_t i = 0; i < bus.childCount(); ++i)
        if (auto* l = bus.child(static_cast<long long>(i)).getComponent<Light>()) d.headlights.push_back(l);
    d.nightDressing = &lamps;
    d.sun = &sun;
    d.speedText = &speed;
    d.nightLabel = &nightLabel;
    d.timeBar = &tf;
    d.minimap = &map;
    d.wheel = &wheel;
    // The sky already in the scene is used again, so going back to day restores the very same one.
    d.daySky = scene.renderSettings.skybox;
    d.nightSky = nightSky();
    // Bound by the name the driver component registers, so a renamed method would not be caught by
    // the compiler here.
    nb.onClick.bind(d, "toggleNight");
}

}  // namespace

// Hands over the builder without running it; the town is made when the world loads the scene at
// this index.
void DemoScene::registerIn(World& world, int buildIndex) { world.registerScene(buildIndex, "Demo", build); }

}  // namespace cb
