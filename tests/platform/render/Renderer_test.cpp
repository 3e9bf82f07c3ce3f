/*
 * Draws small scenes through a real renderer and judges them by the pixels read back and by the
 * renderer's own counters. A typical test uploads meshes, fills a frame that starts as
 * plainFrame(), renders it into the fixture's viewport and only then reads pixels and stats, which
 * describe the latest render. Sample points follow from plain perspective, so moving a box, the
 * camera or the field of view means working them out again. Colours are mainly judged by wide
 * thresholds, which leaves room for rounding differences between GL dialects.
 */
#include "platform/render/Renderer.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/render/StaticBatch.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderTestContext.h"

namespace cb {
namespace {

using test::RenderTestContext;

// A frame with a plain sky and no fog, shadows or lights that could shift colours.
RenderFrame plainFrame() {
    RenderFrame f;
    // The camera sits at the origin looking along +z, so an object's z is its depth. With the 60
    // degree field of view, half the view's height at depth 10 is 10 * tan(30) = 5.8 m, and at 160
    // x 120 half its width is 7.7 m.
    f.camera = CameraView::lookAt({0, 0, 0}, {0, 0, 10});
    f.camera.fovY = 60.0f;
    f.camera.farPlane = 500.0f;
    // The three sky colours are equal, so a background pixel has the same colour wherever it is
    // sampled.
    f.sky.topColour = {0.1f, 0.3f, 0.9f};
    f.sky.horizonColour = {0.1f, 0.3f, 0.9f};
    f.sky.groundColour = {0.1f, 0.3f, 0.9f};
    f.sky.sunSize = 0.0f;
    f.fog.enabled = false;
    f.shadow.enabled = false;
    f.sun.intensity = 0.0f;
    // Full white ambient with the sun at zero leaves a surface at its vertex colour whichever way
    // it faces. Tests about light lower this first.
    f.ambient = {1.0f, 1.0f, 1.0f};
    return f;
}

// The thresholds sit far from both colours in play: the sky of plainFrame() is about (26, 77, 230)
// in bytes and the boxes are (255, 0, 0), so a pixel cannot pass both checks.
bool isRed(glm::ivec3 c) { return c.r > 150 && c.g < 60 && c.b < 60; }
bool isSky(glm::ivec3 c) { return c.b > 180 && c.r < 60; }

// The bool parameter is handed on as the gles flag, so a test body runs once per dialect with a
// renderer of its own.
class RendererTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ctx = std::make_unique<RenderTestContext>(GetParam());
        // A skip raised in SetUp keeps the test body from running, which is why the bodies use
        // ctx->renderer without checking it.
        if (!ctx->ok()) GTEST_SKIP() << "no GL context: " << ctx->error;
    }
    std::unique_ptr<RenderTestContext> ctx;
};

TEST_P(RendererTest, SkyFillsTheTopAndARedBoxShowsWhereItStands) {
    Renderer& r = *ctx->renderer;
    MeshHandle red = r.upload(test::box({-1, -1, -1}, {1, 1, 1}, {255, 0, 0}));
    RenderFrame f = plainFrame();
    // Left of centre from the camera looking along +z is world +x (right-handed view).
    f.draws.push_back({red, glm::translate(glm::mat4(1.0f), {3.0f, 0.0f, 10.0f})});
    r.render(f, ctx->viewport());
    auto px = ctx->pixels();
    glm::ivec2 s = ctx->size();
    EXPECT_TRUE(isSky(ctx->pixel(px, s.x / 2, 2)));
    EXPECT_TRUE(isSky(ctx->pixel(px, s.x / 2, s.y / 2)));  // centre is empty
    // The front face is at depth 9 and spans x 2 to 4, where half the view is 6.9 m wide. At 160
    // pixels the offset is int(41.6) = 41, which is 3.6 m at that depth and so lands on the face.
    int boxX = s.x / 2 - int(float(s.x) * 0.26f);
    EXPECT_TRUE(isRed(ctx->pixel(px, boxX, s.y / 2)))
        << ctx->pixel(px, boxX, s.y / 2).r << "," << ctx->pixel(px, boxX, s.y / 2).g;
    // The mirrored column must stay free of red, which catches a view flipped left to right.
    EXPECT_FALSE(isRed(ctx->pixel(px, s.x - 1 - boxX, s.y / 2)));
    // A box has six faces of two triangles. The exact 12 also means that the sky adds nothing to
    // this counter.
    EXPECT_EQ(r.stats().triangles, 12u);
}

TEST_P(RendererTest, LayerCullDistanceHidesOnlyObjectsBeyondIt) {
    Renderer& r = *ctx->renderer;
    MeshHandle red = r.upload(test::box({-1, -1, -1}, {1, 1, 1}, {255, 0, 0}));
    RenderFrame f = plainFrame();
    // Only layer 5 gets a distance. The near box is about 15.5 m away and stays, the far one about
    // 62 m and goes.
    f.camera.layerCullDistances[5] = 30.0f;
    // Same layer: one near box on the left, one far box on the right; a far box on a layer
    // without a distance stays (cut only by the far plane).
    f.draws.push_back({red, glm::translate(glm::mat4(1.0f), {4.0f, 0.0f, 15.0f}), 5});
    f.draws.push_back({red, glm::scale(glm::translate(glm::mat4(1.0f), {-16.0f, 0.0f, 60.0f}),
                                       glm::vec3(4.0f)), 5});
    f.draws.push_back({red, glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, 12.0f, 60.0f}),
                                       glm::vec3(4.0f)), 6});
    r.render(f, ctx->viewport());
    auto px = ctx->pixels();
    glm::ivec2 s = ctx->size();
    // Maps a world point to the pixel it covers, with the same camera and aspect as the render.
    // Clip space has y up while pixel rows count down from the top, hence the minus on y; the
    // middle of the view, ndc (0, 0), gives (80, 60) at 160 x 120.
    auto project = [&](glm::vec3 p) {
        glm::vec4 c = f.camera.projection(float(s.x) / float(s.y)) * f.camera.viewMatrix() *
                      glm::vec4(p, 1.0f);
        glm::vec2 ndc = glm::vec2(c) / c.w;
        return glm::ivec2(int((ndc.x * 0.5f + 0.5f) * float(s.x)),
                          int((0.5f - ndc.y * 0.5f) * float(s.y)));
    };
    glm::ivec2 nearPx = project({4, 0, 15}), farPx = project({-16, 0, 60}),
               otherPx = project({0, 12, 60});
    EXPECT_TRUE(isRed(ctx->pixel(px, nearPx.x, nearPx.y)));
    // Sky at the spot where the far box would stand shows that it was really left out; the counter
    // below shows that it was the only one.
    EXPECT_TRUE(isSky(ctx->pixel(px, farPx.x, farPx.y)));
    EXPECT_TRUE(isRed(ctx->pixel(px, otherPx.x, otherPx.y)));
    EXPECT_EQ(r.stats().drawsCulled, 1);
}

TEST_P(RendererTest, BatchedChunksOutsideTheViewAreCulled) {
    Renderer& r = *ctx->renderer;
    StaticBatch batch(50.0f);
    MeshData cube = test::box({-1, -1, -1}, {1, 1, 1}, {255, 0, 0});
    batch.add(cube, glm::translate(glm::mat4(1.0f), {0, 0, 20}));    // ahead
    batch.add(cube, glm::translate(glm::mat4(1.0f), {3, 0, 22}));    // ahead, same cell
    batch.add(cube, glm::translate(glm::mat4(1.0f), {0, 0, -120}));  // behind
    // With 50 m cells, the cubes at z 20 and 22 share a chunk and the one at -120 gets its own.
    // This is an ASSERT because the drawn and culled counts below rest on that split.
    ASSERT_EQ(batch.chunks().size(), 2u);
    BatchHandle h = r.upload(batch);
    RenderFrame f = plainFrame();
    f.batches.push_back(h);
    r.render(f, ctx->viewport());
    EXPECT_EQ(r.stats().chunksDrawn, 1);
    EXPECT_EQ(r.stats().chunksCulled, 1);
    // Two cubes of 12 triangles: the chunk ahead is drawn whole and the one behind adds nothing.
    EXPECT_EQ(r.stats().triangles, 24u);
    auto px = ctx->pixels();
    EXPECT_TRUE(isRed(ctx->pixel(px, ctx->size().x / 2, ctx->size().y / 2)));

    r.release(h);
    // The frame still lists the released handle, so this render checks that a stale batch handle
    // is passed over and draws nothing.
    r.render(f, ctx->viewport());
    EXPECT_EQ(r.stats().triangles, 0u);
}

TEST_P(RendererTest, StaleHandlesStayInvalidAndBrokenMeshesAreRefused) {
    Renderer& r = *ctx->renderer;
    MeshHandle a = r.upload(test::box({0, 0, 0}, {1, 1, 1}, {255, 0, 0}));
    r.release(a);
    MeshHandle b = r.upload(test::box({0, 0, 0}, {1, 1, 1}, {0, 255, 0}));
    // The second upload takes over the freed slot, so the slot number alone cannot tell the two
    // handles apart. The next two checks need the old handle to stay invalid even though its slot
    // is in use again.
    EXPECT_EQ(a.slot, b.slot);
    EXPECT_FALSE(r.valid(a));
    EXPECT_TRUE(r.valid(b));
    EXPECT_FALSE(r.upload(MeshData{}));
    MeshData broken = test::box({0, 0, 0}, {1, 1, 1}, {255, 0, 0});
    // Valid indices run from 0 to size - 1, so this one points just past the last vertex. The
    // upload must refuse it rather than let the GPU read outside the vertex buffer.
    broken.indices.back() = std::uint32_t(broken.vertices.size());
    EXPECT_FALSE(r.upload(broken));
}

TEST_P(RendererTest, NightLightsEmissiveVerticesAndDaylightDoesNot) {
    Renderer& r = *ctx->renderer;
    MeshHandle window = r.upload(test::box({-2, -2, -1}, {2, 2, 1}, {255, 220, 120}, 255));
    RenderFrame f = plainFrame();
    // Ambient this low leaves the window's red at about 255 * 0.05 = 13, so a bright pixel later
    // on can only come from the emissive part.
    f.ambient = {0.05f, 0.05f, 0.08f};
    f.draws.push_back({window, glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 10.0f})});
    glm::ivec2 s = ctx->size();
    r.render(f, ctx->viewport());
    glm::ivec3 dark = ctx->pixel(ctx->pixels(), s.x / 2, s.y / 2);
    // Nothing but the night factor changes between the two renders, so the difference in
    // brightness is its doing.
    f.sky.nightFactor = 1.0f;
    r.render(f, ctx->viewport());
    glm::ivec3 lit = ctx->pixel(ctx->pixels(), s.x / 2, s.y / 2);
    EXPECT_LT(dark.r, 40);
    EXPECT_GT(lit.r, 200);
    // The window's own colour has more red than blue, and the glow has to keep that tint instead
    // of turning white.
    EXPECT_GT(lit.r, lit.b);
}

TEST_P(RendererTest, SpotLightBrightensOnlyTheGroundInsideItsConeAndRange) {
    Renderer& r = *ctx->renderer;
    MeshData groundMesh;
    test::addFlat(groundMesh, -50, -50, 50, 50, 0, {200, 200, 200});
    MeshHandle ground = r.upload(groundMesh);
    RenderFrame f = plainFrame();
    // The small z offset keeps the view direction from being exactly vertical, where it would be
    // parallel to a y up axis and leave the camera's roll undefined.
    f.camera = CameraView::lookAt({0, 40, 0}, {0, 0, 0.01f});  // straight down
    f.camera.fovY = 30.0f;
    f.ambient = {0.05f, 0.05f, 0.05f};
    f.draws.push_back({ground});
    // The lamp points straight down, so its height is also its distance to the ground at the
    // centre: 6 m is within the range, 24 m and 32 m are past it.
    const struct {
        float height;
        bool lit;
    } cases[] = {{6.0f, true}, {24.0f, false}, {32.0f, false}};  // the range is 20 m
    for (const auto& c : cases) {
        SpotLight spot;
        spot.position = {0, c.height, 0};
        spot.direction = {0, -1, 0};
        spot.angle = 40.0f;
        spot.range = 20.0f;
        spot.intensity = 2.0f;
        // Assigning the list replaces the lamp of the previous case, so the cases do not add up.
        f.spotLights = {spot};
        r.render(f, ctx->viewport());
        auto px = ctx->pixels();
        glm::ivec2 s = ctx->size();
        const int centre = ctx->pixel(px, s.x / 2, s.y / 2).r;
        if (c.lit)
            EXPECT_GT(centre, 120) << "spot at " << c.height << " m";
        else
            EXPECT_LT(centre, 40) << "spot at " << c.height << " m";
        // From 40 m up with a 30 degree view, this corner shows ground about 17 m from the centre.
        // That is outside the cone of the 6 m lamp and out of reach of the higher ones, so only
        // the ambient 200 * 0.05 = 10 is left.
        EXPECT_LT(ctx->pixel(px, 2, 2).r, 40) << "spot at " << c.height << " m";
    }
}

TEST_P(RendererTest, FogGrowsWithTheDistanceFromTheCameraNotTheDepth) {
    Renderer& r = *ctx->renderer;
    MeshHandle red = r.upload(test::box({-1, -1, -1}, {1, 1, 1}, {255, 0, 0}));
    RenderFrame f = plainFrame();
    f.fog.enabled = true;
    f.fog.colour = {0.1f, 0.3f, 0.9f};
    // On a straight ramp from 20 to 100, a face 59 m away is (59 - 20) / 80 = 0.49 into the fog.
    // Measured by its depth of 53 m, the box at the side would be only 0.42 in.
    f.fog.start = 20.0f;
    f.fog.end = 100.0f;
    // Faces about 59 m away: one straight ahead, one 25 degrees to the left (depth 53 m);
    // a third 10 m ahead and to the right, short of the fog.
    const float a = glm::radians(25.0f);
    f.draws.push_back({red, glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 60.0f})});
    f.draws.push_back({red, glm::translate(glm::mat4(1.0f), {std::sin(a) * 60.0f, 0.0f, std::cos(a) * 60.0f})});
    f.draws.push_back({red, glm::translate(glm::mat4(1.0f), {-4.0f, 0.0f, 10.0f})});
    r.render(f, ctx->viewport());
    auto px = ctx->pixels();
    glm::ivec2 s = ctx->size();
    // The tangent of half the horizontal field of view. A direction with tangent t lies t / tanX
    // of half the width from the centre: for 25 degrees, 0.466 / 0.770 * 80 = 48 pixels.
    const float tanX = std::tan(glm::radians(f.camera.fovY) * 0.5f) * float(s.x) / float(s.y);
    const glm::ivec3 ahead = ctx->pixel(px, s.x / 2, s.y / 2);
    const glm::ivec3 aside = ctx->pixel(px, s.x / 2 - int(std::tan(a) / tanX * float(s.x) * 0.5f), s.y / 2);
    // The tangent 0.4 meets the near face, at depth 9, at 3.6 m to the right, inside its span of 3
    // to 5 m.
    const glm::ivec3 clear = ctx->pixel(px, s.x / 2 + int(0.4f / tanX * float(s.x) * 0.5f), s.y / 2);
    EXPECT_TRUE(isRed(clear)) << clear.r << "," << clear.g << "," << clear.b;
    EXPECT_GT(ahead.b, clear.b + 60) << "half way into the fog";
    EXPECT_LT(ahead.r, clear.r - 40);
    // Fog by depth would set the two faces about 17 steps apart in blue, well past the tolerance
    // of 6.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(ahead[c], aside[c], 6) << "channel " << c;
}

TEST_P(RendererTest, DrawsSmallerThanTheViewAsksForAreSkipped) {
    Renderer& r = *ctx->renderer;
    MeshHandle red = r.upload(test::box({-1, -1, -1}, {1, 1, 1}, {255, 0, 0}));
    RenderFrame f = plainFrame();
    // A 0.4 m box on the left and a 2 m box on the right, both 10 m ahead.
    f.draws.push_back({red, glm::scale(glm::translate(glm::mat4(1.0f), {2.0f, 0.0f, 10.0f}),
                                       glm::vec3(0.2f))});
    f.draws.push_back({red, glm::translate(glm::mat4(1.0f), {-3.0f, 0.0f, 10.0f})});
    glm::ivec2 s = ctx->size();
    // The offsets aim at the front faces: 20 pixels left is on the small box, which is only about
    // 4 pixels wide, and 31 pixels right is on the big one.
    const int smallX = s.x / 2 - int(float(s.x) * 0.13f), bigX = s.x / 2 + int(float(s.x) * 0.195f);
    // At 0 neither box is skipped. At 1 the 0.4 m box goes and the 2 m box, at the same distance,
    // stays, so the limit depends on size and not on distance alone.
    for (float smallest : {0.0f, 1.0f}) {
        f.camera.smallestDrawn = smallest;
        r.render(f, ctx->viewport());
        auto px = ctx->pixels();
        EXPECT_EQ(isRed(ctx->pixel(px, smallX, s.y / 2)), smallest == 0.0f) << smallest;
        EXPECT_TRUE(isRed(ctx->pixel(px, bigX, s.y / 2))) << smallest;
        EXPECT_EQ(r.stats().drawsCulled, smallest == 0.0f ? 0 : 1);
    }
}

TEST_P(RendererTest, SunShadowDarkensTheGroundBesideARaisedSlab) {
    Renderer& r = *ctx->renderer;
    MeshData groundMesh;
    test::addFlat(groundMesh, -50, -50, 50, 50, 0, {200, 200, 200});
    MeshHandle ground = r.upload(groundMesh);
    MeshHandle slab = r.upload(test::box({-3, 8, -3}, {3, 9, 3}, {200, 200, 200}));
    RenderFrame f = plainFrame();
    f.camera = CameraView::lookAt({0, 30, 0}, {0, 0, 0.01f});  // straight down
    f.ambient = {0.3f, 0.3f, 0.3f};
    // The light falls at 45 degrees, so a point at height h casts its shadow h metres towards +x.
    // The slab spans x -3 to 3 at heights 8 to 9, which shades the ground from x 5 to 12.
    f.sun.direction = glm::normalize(glm::vec3(1, -1, 0));  // the shadow falls 8 m towards +x
    f.sun.intensity = 1.0f;
    f.shadow.enabled = true;
    f.shadow.strength = 1.0f;
    f.shadow.radius = 30.0f;
    f.draws.push_back({ground, glm::mat4(1.0f), 0, glm::vec4(1.0f), false});
    f.draws.push_back({slab});
    r.render(f, ctx->viewport());
    EXPECT_GT(r.stats().shadowTriangles, 0u);
    auto px = ctx->pixels();
    glm::ivec2 s = ctx->size();
    auto project = [&](glm::vec3 p) {
        glm::vec4 c = f.camera.projection(float(s.x) / float(s.y)) * f.camera.viewMatrix() *
                      glm::vec4(p, 1.0f);
        glm::vec2 ndc = glm::vec2(c) / c.w;
        return glm::ivec2(int((ndc.x * 0.5f + 0.5f) * float(s.x)),
                          int((0.5f - ndc.y * 0.5f) * float(s.y)));
    };
    // Both points are equally far from the camera's axis and clear of the slab, whose edge hides
    // the ground only to about x 4.3. Only the one at +9 lies in the shadow.
    glm::ivec2 shaded = project({9.0f, 0.0f, 0.0f}), open = project({-9.0f, 0.0f, 0.0f});
    int dark = ctx->pixel(px, shaded.x, shaded.y).r, lit = ctx->pixel(px, open.x, open.y).r;
    EXPECT_GT(lit, 120);
    EXPECT_LT(dark + 40, lit);
    f.shadow.enabled = false;
    r.render(f, ctx->viewport());
    px = ctx->pixels();
    // With shadows off the same point must match the open ground, which shows that the darkness
    // came from the shadow and not from the angle or the place.
    EXPECT_NEAR(ctx->pixel(px, shaded.x, shaded.y).r, lit, 4);  // no shadow without the map
}

TEST_P(RendererTest, WaterShowsWhatIsBelowAndMovesWithTime) {
    Renderer& r = *ctx->renderer;
    MeshData lake;
    lake.material = MeshMaterial::Water;
    for (int i = -5; i < 5; ++i)
        for (int k = -5; k < 5; ++k)
            test::addFlat(lake, float(i) * 4, float(k) * 4, float(i + 1) * 4, float(k + 1) * 4, 0,
                          {30, 90, 160});
    // An alpha of 150 out of 255 lets about 40 percent of what is below come through, if blended
    // in the usual way.
    for (Vertex& v : lake.vertices) v.a = 150;
    MeshHandle water = r.upload(lake);
    MeshHandle red = r.upload(test::box({-1.5f, -3, -1.5f}, {1.5f, -1, 1.5f}, {255, 0, 0}));
    RenderFrame f = plainFrame();
    // The middle ray falls 12 m for each 10 m forward. It meets the surface at the origin and the
    // box's top, at y -1, at z 0.83, so the centre pixel looks at the box through the water.
    f.camera = CameraView::lookAt({0, 12, -10}, {0, 0, 0});
    f.sun.intensity = 1.0f;
    f.ambient = {0.4f, 0.4f, 0.4f};
    // The water is listed before the solid box, so getting the blending order right is left to the
    // renderer.
    f.draws.push_back({water});
    f.draws.push_back({red});  // under the surface
    r.render(f, ctx->viewport());
    auto before = ctx->pixels();
    glm::ivec2 s = ctx->size();
    glm::ivec3 centre = ctx->pixel(before, s.x / 2, s.y / 2);
    EXPECT_GT(centre.r, centre.b / 2 + 20);  // red shows through the blue
    // A point up and to the left of the box, where only water shows.
    glm::ivec3 open = ctx->pixel(before, s.x / 4, s.y / 2 - 10);
    EXPECT_GT(open.b, open.r);
    f.time = 1.3f;
    r.render(f, ctx->viewport());
    auto after = ctx->pixels();
    int changed = 0;
    // Pixels are four bytes, so i + 2 is the blue channel. A pixel counts once if its blue differs
    // at all; at 160 x 120 more than 1920 of them must.
    for (std::size_t i = 0; i < before.size(); i += 4) changed += before[i + 2] != after[i + 2];
    EXPECT_GT(changed, int(before.size() / 4) / 10);  // the surface moved
}

// The first frame also makes the spot-light builds' code (drawn clipped to nothing, so that
// the first headlight does not stall a later frame): it must look and count like any other.
TEST_P(RendererTest, TheFirstFrameLooksAndCountsLikeTheNext) {
    Renderer& r = *ctx->renderer;
    MeshData lake;
    lake.material = MeshMaterial::Water;
    test::addFlat(lake, -20, -20, 20, 20, 0, {30, 90, 160});
    for (Vertex& v : lake.vertices) v.a = 150;
    MeshHandle water = r.upload(lake);
    MeshHandle red = r.upload(test::box({-1.5f, 0, -1.5f}, {1.5f, 3, 1.5f}, {255, 0, 0}));
    RenderFrame f = plainFrame();
    f.camera = CameraView::lookAt({0, 12, -10}, {0, 0, 0});
    f.sun.intensity = 1.0f;
    f.ambient = {0.4f, 0.4f, 0.4f};
    f.draws.push_back({water});
    f.draws.push_back({red});
    r.render(f, ctx->viewport());
    const auto first = ctx->pixels();
    // A copy, because the next render sets the counters anew and a reference could end up
    // comparing them with themselves.
    const RenderStats firstStats = r.stats();
    r.render(f, ctx->viewport());
    // The frame, its time included, is the same for both renders, so the pictures can be compared
    // byte for byte.
    EXPECT_EQ(ctx->pixels(), first);
    EXPECT_EQ(r.stats().drawCalls, firstStats.drawCalls);
    EXPECT_EQ(r.stats().triangles, firstStats.triangles);
    int reddish = 0;  // the box shows: not an empty picture
    for (std::size_t i = 0; i + 2 < first.size(); i += 4) reddish += first[i] > first[i + 1] + 40;
    EXPECT_GT(reddish, int(first.size() / 4) / 100);
}

TEST_P(RendererTest, ParticlesAndSnowDrawOverTheSky) {
    Renderer& r = *ctx->renderer;
    glm::ivec2 s = ctx->size();
    RenderFrame f = plainFrame();
    f.particles.push_back({{0, 0, 6}, 2.0f, {1.0f, 1.0f, 1.0f, 0.9f}});
    r.render(f, ctx->viewport());
    auto px = ctx->pixels();
    EXPECT_GT(ctx->pixel(px, s.x / 2, s.y / 2).r, 180);              // the puff's middle
    // 32 pixels to the side at depth 6 is about 1.85 m from the puff's middle.
    EXPECT_TRUE(isSky(ctx->pixel(px, s.x / 2 + s.x / 5, s.y / 2)));  // beside it

    // Counts pixels whose red is over 120. The plain sky has a red of about 26, so only snow can
    // be counted, and the fixed time leaves the amount as the one thing that differs between
    // calls.
    auto whitePixels = [&](float amount) {
        RenderFrame snowy = plainFrame();
        snowy.sky.snowAmount = amount;
        snowy.time = 2.0f;
        r.render(snowy, ctx->viewport());
        auto p = ctx->pixels();
        int n = 0;
        for (std::size_t i = 0; i < p.size(); i += 4) n += p[i] > 120;
        return n;
    };
    EXPECT_EQ(whitePixels(0.0f), 0);
    int some = whitePixels(0.3f), lots = whitePixels(1.0f);
    EXPECT_GT(some, 10);
    // More than twice as many, so the amount has to scale the snow and not just switch it on.
    EXPECT_GT(lots, some * 2);
}

// The parameter ends up in the test's name, so a failure tells which dialect it belongs to.
INSTANTIATE_TEST_SUITE_P(Dialects, RendererTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Es300" : "Desktop330"; });

}  // namespace
}  // namespace cb
