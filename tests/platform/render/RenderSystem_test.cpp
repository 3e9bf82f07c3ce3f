#include "platform/render/RenderSystem.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderTestContext.h"
#include "platform/minimap/Minimap.h"
#include "platform/render/StaticGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace cb {
namespace {

constexpr int kW = 160, kH = 120;

bool isRed(glm::ivec3 c) { return c.r > 150 && c.g < 70 && c.b < 70; }
bool isGreen(glm::ivec3 c) { return c.g > 150 && c.r < 70 && c.b < 70; }
bool isMagenta(glm::ivec3 c) { return c.r > 180 && c.b > 180 && c.g < 70; }

// A camera at the origin looking down -z at a plain blue sky, lit evenly so that vertex
// colours come through unchanged.
struct SceneRender : ::testing::Test {
    MemoryPreferenceStore prefs;
    std::unique_ptr<World> world;
    GlContext* gl = nullptr;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
    bool gles = false;

    void SetUp() override {
        std::string error;
        gl = test::sharedGlContext(gles, kW, kH, error);
        if (!gl) GTEST_SKIP() << "no GL context: " << error;
        gl->makeCurrent();
        world = std::make_unique<World>(prefs);
        auto rs = RenderSystem::create(*gl, error);
        ASSERT_TRUE(rs) << error;
        world->addModule(std::make_unique<UiSystem>(*world)).setViewport(kW, kH);
        render = &world->addModule(std::move(rs));

        auto sky = std::make_shared<SkyMaterial>();
        sky->top = sky->horizon = sky->ground = Color{0.1f, 0.3f, 0.9f, 1};
        sky->fogStart = sky->fogEnd = 0;  // no fog
        world->renderSettings().skybox = sky;
        world->renderSettings().ambientLight = Color::white();
        world->createObject("Directional Light").addComponent<Light>().intensity = 0;
        camera = &world->createObject("Main Camera").addComponent<Camera>();
        camera->farClip = 500;
    }

    GameObject& box(const char* name, glm::vec3 at, float half, test::Rgb colour, bool isStatic,
                    GameObject* parent = nullptr) {
        GameObject& o = world->createObject(name, parent);
        o.transform().setPosition(at);
        auto& mr = o.addComponent<MeshRenderer>();
        mr.mesh = std::make_shared<MeshData>(test::box(glm::vec3(-half), glm::vec3(half), colour));
        mr.isStatic = isStatic;
        mr.castShadows = false;
        return o;
    }

    std::vector<std::uint8_t> frame() {
        world->frame(1.0f / 60.0f);
        return Screenshot::readPixels(kW, kH);
    }
    static glm::ivec3 at(const std::vector<std::uint8_t>& px, int x, int y) {
        std::size_t i = (std::size_t(y) * kW + std::size_t(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

TEST_F(SceneRender, ABoxShowsOnTheSideItStandsAndTheSkyElsewhere) {
    // World -x is the left of the picture for a camera looking down -z.
    box("Red", {-3, 0, -10}, 1, {255, 0, 0}, false);
    auto px = frame();
    EXPECT_TRUE(isRed(at(px, 48, kH / 2))) << at(px, 48, kH / 2).r;
    EXPECT_FALSE(isRed(at(px, kW - 48, kH / 2)));
    glm::ivec3 top = at(px, kW / 2, 2);
    EXPECT_TRUE(top.b > 150 && top.r < 80) << top.r << "," << top.g << "," << top.b;

    // Turning the camera half round leaves the box behind it.
    camera->transform().setEulerAngles({0, 180, 0});
    px = frame();
    for (int x = 0; x < kW; x += 4) ASSERT_FALSE(isRed(at(px, x, kH / 2))) << x;
}

// A huge puff round the camera (the engine starting) would grey out the whole view.
TEST_F(SceneRender, PuffsThinOutAsTheCameraComesInsideThem) {
    auto puffs = [&](const char* name, glm::vec3 at, float size) {
        GameObject& o = world->createObject(name);
        o.transform().setPosition(at);
        auto& e = o.addComponent<ParticleEmitter>();
        e.startSize = size;
        e.color = Color{0.4f, 0.4f, 0.4f, 0.6f};
    };
    puffs("Around", {0, -1, -2}, 20);
    puffs("Ahead", {0, -1, -40}, 3);
    for (int i = 0; i < 20; ++i) world->frame(1.0f / 60.0f);
    RenderFrame f;
    ASSERT_TRUE(render->buildFrame(*world, f));
    // The thickest puff of each (puffs thin with age anyway).
    float around = -1, ahead = -1;
    for (const Particle& p : f.particles) {
        float& thickest = p.position.z > -20 ? around : ahead;
        thickest = std::max(thickest, p.colour.a);
    }
    EXPECT_GE(around, 0.0f);
    EXPECT_LT(around, 0.01f) << "the camera is inside it";
    EXPECT_GT(ahead, 0.4f) << "seen from outside it is as thick as ever";
}

TEST_F(SceneRender, StaticMeshesShowOnlyWhileTheirGroupIsActive) {
    GameObject& level = world->createObject("Level");
    level.addComponent<StaticGroup>();
    box("Green", {3, 0, -10}, 1, {0, 255, 0}, true, &level);
    box("Red", {-3, 0, -10}, 1, {255, 0, 0}, true);  // its own root is its group
    auto px = frame();
    EXPECT_TRUE(isGreen(at(px, kW - 48, kH / 2)));
    EXPECT_TRUE(isRed(at(px, 48, kH / 2)));

    level.setActive(false);
    px = frame();
    EXPECT_FALSE(isGreen(at(px, kW - 48, kH / 2)));
    EXPECT_TRUE(isRed(at(px, 48, kH / 2)));
    EXPECT_EQ(render->stats().chunksDrawn, 1);

    level.setActive(true);
    px = frame();
    EXPECT_TRUE(isGreen(at(px, kW - 48, kH / 2)));
}

TEST_F(SceneRender, ALayerCullDistanceHidesWhatIsBeyondIt) {
    GameObject& far = box("Far", {0, 0, -30}, 3, {255, 0, 0}, false);
    far.setLayer(8);
    camera->layerCullDistances[8] = 20;
    EXPECT_FALSE(isRed(at(frame(), kW / 2, kH / 2)));
    camera->layerCullDistances[8] = 50;
    EXPECT_TRUE(isRed(at(frame(), kW / 2, kH / 2)));
    camera->layerCullDistances[8] = 0;  // 0: only the far plane applies
    EXPECT_TRUE(isRed(at(frame(), kW / 2, kH / 2)));
    camera->farClip = 20;
    EXPECT_FALSE(isRed(at(frame(), kW / 2, kH / 2)));
}

// The player's graphics settings: a shorter view distance drops what lies beyond it, fewer
// pixels still fill the window, and no shadows means no shadow map.
TEST_F(SceneRender, GraphicsSettingsShortenTheViewDrawFewerPixelsAndDropShadows) {
    GameObject& far = box("Far", {0, 0, -30}, 3, {255, 0, 0}, false);
    camera->farClip = 50;
    EXPECT_TRUE(isRed(at(frame(), kW / 2, kH / 2)));
    EXPECT_EQ(render->sceneSize(), glm::ivec2(kW, kH));
    RenderSystem::Graphics g;
    g.drawDistance = 0.5f;
    render->setGraphics(g);
    EXPECT_FALSE(isRed(at(frame(), kW / 2, kH / 2)));
    far.setLayer(8);
    camera->farClip = 500;
    camera->layerCullDistances[8] = 50;  // halved to 25 by the setting: still hidden
    EXPECT_FALSE(isRed(at(frame(), kW / 2, kH / 2)));

    g.drawDistance = 1;
    g.resolutionScale = 0.5f;
    render->setGraphics(g);
    auto px = frame();
    EXPECT_EQ(render->sceneSize(), glm::ivec2(kW / 2, kH / 2));
    EXPECT_TRUE(isRed(at(px, kW / 2, kH / 2))) << "the smaller view is stretched over the window";
    const glm::ivec3 corner = at(px, 2, 2);
    EXPECT_TRUE(corner.b > 150 && corner.r < 80) << "and fills it to the corners";

    RenderFrame shown;
    g.shadowMapSize = 0;
    render->setGraphics(g);
    world->frame(1.0f / 60.0f);
    ASSERT_TRUE(render->buildFrame(*world, shown));
    EXPECT_FALSE(shown.shadow.enabled);
    g.shadowMapSize = 2048;
    render->setGraphics(g);
    ASSERT_TRUE(render->buildFrame(*world, shown));
    EXPECT_TRUE(shown.shadow.enabled);
    EXPECT_EQ(render->renderer().shadowMapSize(), 2048);
}

TEST_F(SceneRender, AnImageFilledHalfwayCoversAboutHalfItsRectangle) {
    GameObject& canvas = world->createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& bar = world->createObject("Bar", &canvas);
    bar.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {700, 300});
    auto& img = bar.addComponent<Image>();
    img.shape = Image::Shape::Rect;
    img.color = Color{1, 0, 1, 1};
    img.fill = Image::Fill::Horizontal;

    auto count = [&](int& leftHalf) {
        auto px = frame();
        int n = 0;
        leftHalf = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (isMagenta(at(px, x, y))) {
                    ++n;
                    if (x < kW / 2) ++leftHalf;
                }
        return n;
    };
    int left = 0;
    const int full = count(left);
    ASSERT_GT(full, 1000);  // about 100 x 43 pixels at this window size
    img.setFillAmount(0.5f);
    const int half = count(left);
    EXPECT_NEAR(double(half) / full, 0.5, 0.06);
    EXPECT_GT(left, half * 9 / 10);  // a horizontal fill grows from the left
    img.setFillAmount(0);
    EXPECT_EQ(count(left), 0);
}

TEST_F(SceneRender, ATurnedImageDrawsTurnedAndCarriesItsChildren) {
    GameObject& canvas = world->createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& bar = world->createObject("Bar", &canvas);
    bar.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {640, 80});
    auto& img = bar.addComponent<Image>();
    img.shape = Image::Shape::Rect;
    img.color = Color{1, 0, 1, 1};
    GameObject& tip = world->createObject("Tip", &bar);
    tip.addComponent<RectTransform>().place({0.5f, 0.5f}, {240, 0}, {80, 80});  // right of the middle
    auto& tipImg = tip.addComponent<Image>();
    tipImg.shape = Image::Shape::Rect;
    tipImg.color = Color{1, 0, 0, 1};

    // Where the bar's pixels lie: its extent across and down the screen, and the tip's centre.
    struct Seen {
        int width = 0, height = 0;
        glm::vec2 tip{0};
    };
    auto look = [&] {
        auto px = frame();
        int x0 = kW, x1 = -1, y0 = kH, y1 = -1, n = 0;
        glm::vec2 sum{0};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                glm::ivec3 c = at(px, x, y);
                if (isMagenta(c)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                if (isRed(c)) sum += glm::vec2(x, y), ++n;
            }
        return Seen{x1 - x0 + 1, y1 - y0 + 1, n ? sum / float(n) : glm::vec2(-1)};
    };
    const Seen flat = look();
    ASSERT_GT(flat.width, flat.height * 4);
    EXPECT_GT(flat.tip.x, kW * 0.6f);
    EXPECT_NEAR(flat.tip.y, kH * 0.5f, 2.0f);

    // A quarter turn as a transform's z angle reads, counter-clockwise: the bar stands up and
    // the tip goes from the right of the middle to above it.
    bar.transform().setLocalEulerAngles({0, 0, 90});
    const Seen turned = look();
    EXPECT_GT(turned.height, turned.width * 4);
    EXPECT_NEAR(turned.height, flat.width, 2);
    EXPECT_NEAR(turned.tip.x, kW * 0.5f, 2.0f);
    EXPECT_LT(turned.tip.y, kH * 0.5f - (flat.tip.x - kW * 0.5f) + 2.0f);

    // A scale grows it about its pivot, the middle.
    bar.transform().setLocalEulerAngles({0, 0, 0});
    bar.transform().localScale = {0.5f, 0.5f, 1.0f};
    const Seen small = look();
    EXPECT_NEAR(small.width, flat.width / 2, 2);
    EXPECT_NEAR(small.tip.x - kW * 0.5f, (flat.tip.x - kW * 0.5f) * 0.5f, 1.5f);
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

TEST_F(SceneRender, AMinimapShowsTheGroundAroundItsTargetAndWhatIsDrawnAfterCoversIt) {
    // A red pad under the target, seen from above in the map's rectangle.
    GameObject& target = box("Bus", {50, 0, 50}, 0.5f, {0, 0, 255}, false);
    box("Pad", {50, -1, 50}, 8, {255, 0, 0}, true);
    GameObject& canvas = world->createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& mapObj = world->createObject("Map", &canvas);
    mapObj.addComponent<RectTransform>().place({0, 0}, {0, 0}, {500, 500});
    auto& map = mapObj.addComponent<Minimap>();
    map.target = &target;
    map.radius = 40;
    GameObject& cover = world->createObject("Cover", &canvas);
    cover.addComponent<RectTransform>().place({0, 0}, {0, 0}, {150, 150});
    auto& img = cover.addComponent<Image>();
    img.shape = Image::Shape::Rect;
    img.color = Color{0, 0, 0, 1};

    auto px = frame();
    // The map covers about 72 x 72 pixels at the top left; around its centre the pad is red,
    // the corner under the cover is black.
    EXPECT_TRUE(isRed(at(px, 40, 40))) << at(px, 40, 40).r << "," << at(px, 40, 40).g;
    glm::ivec3 covered = at(px, 10, 10);
    EXPECT_LT(covered.r + covered.g + covered.b, 30);
    EXPECT_FALSE(isRed(at(px, 100, 100)));  // outside the map: the camera's view of the sky
}

struct MinimapRender : SceneRender, ::testing::WithParamInterface<bool> {
    MinimapRender() { gles = GetParam(); }
};

// The map is drawn offscreen and only now and then: it must still follow its target within a
// few frames, and show a change to the city at once.
TEST_P(MinimapRender, AMinimapFollowsItsTargetWithinAFewFramesAndACityChangeAtOnce) {
    GameObject& target = box("Bus", {50, 0, 50}, 0.5f, {0, 0, 255}, false);
    box("Red pad", {50, -1, 50}, 8, {255, 0, 0}, true);
    GameObject& greenPad = box("Green pad", {250, -1, 50}, 8, {0, 255, 0}, true);
    GameObject& canvas = world->createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& mapObj = world->createObject("Map", &canvas);
    mapObj.addComponent<RectTransform>().place({0, 0}, {0, 0}, {500, 500});
    auto& map = mapObj.addComponent<Minimap>();
    map.target = &target;
    map.radius = 40;

    // About 72 x 72 pixels at the top left; the target's pad shows around its centre.
    EXPECT_TRUE(isRed(at(frame(), 40, 40)));
    target.transform().setPosition({250, 0, 50});
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 3; ++i) px = frame();
    EXPECT_TRUE(isGreen(at(px, 40, 40))) << at(px, 40, 40).r << "," << at(px, 40, 40).g;

    greenPad.setActive(false);
    px = frame();
    EXPECT_FALSE(isGreen(at(px, 40, 40)));
}

INSTANTIATE_TEST_SUITE_P(Dialects, MinimapRender, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles" : "Desktop"; });

}  // namespace
}  // namespace cb
