// Renders the demo town in each look with an interface on top and writes the pictures as PNG
// files into the working directory (the build tree), to be looked at by a person. The checks
// here only catch a picture that is plainly broken.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/DemoScene.h"
#include "platform/render/RenderTestContext.h"
#include "platform/render/TestIcons.h"
#include "platform/render/UiRenderer.h"

namespace cb {
namespace {

using namespace cb::test;

// The test set's icon of that name.
void icon(UiRenderer& ui, std::string_view name, const UiRect& r, const glm::vec4& colour) {
    // A name the set doesn't hold draws nothing and reports nothing, so a misspelt icon shows up
    // only as a gap in the picture.
    if (auto id = ui.findIcon(name)) ui.icon(*id, r, colour);
}

void drawOverlay(UiRenderer& ui, glm::ivec2 size, float timeLeft, float fuel) {
    // Each position, size and radius below is a length on a 720-high screen times s. At 640x360 s
    // is 0.5, so the 56-high coin box is 28 pixels high. Right and bottom anchors subtract scaled
    // lengths from the real size, which keeps the corners in place at other aspect ratios.
    float s = float(size.y) / 720.0f;  // reference height
    ui.begin(size.x, size.y);
    glm::vec4 panel{0.08f, 0.1f, 0.16f, 0.78f}, white{1, 1, 1, 1}, gold{1.0f, 0.8f, 0.2f, 1.0f};
    // Coins, top left.
    UiRect coins{20 * s, 18 * s, 220 * s, 56 * s};
    ui.shadow(coins, 28 * s, 10 * s, {0, 0, 0, 0.35f});
    ui.roundedRect(coins, {panel, 28 * s, 2 * s, {1, 1, 1, 0.25f}});
    icon(ui, "coin", {coins.x + 10 * s, coins.y + 8 * s, 40 * s, 40 * s}, gold);
    ui.text("12,450", {coins.x + 60 * s, coins.y, 150 * s, coins.h},
            {30 * s, white, true, UiTextStyle::Align::Left});
    // Time bar, top centre.
    UiRect bar{float(size.x) * 0.5f - 200 * s, 24 * s, 400 * s, 40 * s};
    ui.roundedRect(bar, {panel, 20 * s});
    // The inset of 6 leaves 388 x 28 units, so radius 14 is half the height and the fill keeps
    // round ends like the bar around it.
    UiRect inner{bar.x + 6 * s, bar.y + 6 * s, bar.w - 12 * s, bar.h - 12 * s};
    // timeLeft is the filled share of the width. The caller passes 0.62, while the clock text on
    // top is fixed and doesn't follow it.
    ui.roundedRect(inner, {{0.3f, 0.85f, 0.4f, 1.0f}, 14 * s, 0, {}, {UiFill::Mode::Horizontal, timeLeft}});
    ui.text("02:35", {bar.x, bar.y, bar.w, bar.h}, {24 * s, white, true, UiTextStyle::Align::Centre});
    // Pause and camera buttons, top right.
    glm::vec2 pause{float(size.x) - 56 * s, 46 * s};
    ui.circle(pause, 30 * s, {0.95f, 0.45f, 0.2f, 1.0f}, {}, 3 * s, white);
    icon(ui, "pause", {pause.x - 16 * s, pause.y - 16 * s, 32 * s, 32 * s}, white);
    glm::vec2 cam{pause.x - 72 * s, pause.y};
    ui.circle(cam, 30 * s, UiRenderer::pressed({0.2f, 0.55f, 0.95f, 1.0f}), {}, 3 * s, white);
    icon(ui, "coin", {cam.x - 17 * s, cam.y - 17 * s, 34 * s, 34 * s}, white);
    // Fuel gauge: radial fill.
    glm::vec2 gauge{float(size.x) - 80 * s, 150 * s};
    // Three discs stacked in drawing order make the gauge: the backing, the radial fill, then an
    // opaque centre that leaves a ring 34 - 24 = 10 units wide. Drawing the centre earlier would
    // let the fill cover it.
    ui.circle(gauge, 40 * s, panel);
    ui.circle(gauge, 34 * s, {1.0f, 0.6f, 0.15f, 1.0f}, {UiFill::Mode::Radial, fuel});
    ui.circle(gauge, 24 * s, {0.08f, 0.1f, 0.16f, 1.0f});
    icon(ui, "pedal", {gauge.x - 14 * s, gauge.y - 14 * s, 28 * s, 28 * s}, white);
    // Driving controls at the bottom.
    glm::vec4 control{1, 1, 1, 0.8f};
    // The disc and the wheel icon share the centre (130, 130) from the bottom left corner: the
    // icon starts at 40 and is 180 wide, so 40 + 90 = 130.
    ui.circle({130 * s, float(size.y) - 130 * s}, 100 * s, {0, 0, 0, 0.25f});
    icon(ui, "wheel", {40 * s, float(size.y) - 220 * s, 180 * s, 180 * s}, control);
    ui.roundedRect({float(size.x) - 130 * s, float(size.y) - 210 * s, 96 * s, 180 * s},
                   {{0, 0, 0, 0.25f}, 18 * s});
    icon(ui, "pedal", {float(size.x) - 130 * s, float(size.y) - 200 * s, 96 * s, 160 * s}, control);
    ui.roundedRect({float(size.x) - 280 * s, float(size.y) - 150 * s, 130 * s, 120 * s},
                   {{0, 0, 0, 0.25f}, 18 * s});
    icon(ui, "pedal", {float(size.x) - 275 * s, float(size.y) - 150 * s, 120 * s, 120 * s}, control);
    glm::vec4 green{0.35f, 0.9f, 0.35f, 1.0f};
    icon(ui, "arrow-right", {float(size.x) * 0.5f - 90 * s, float(size.y) - 80 * s, 50 * s, 50 * s}, green);
    // The same green goes through disabled(), so the two arrows show the normal and the disabled
    // state side by side.
    icon(ui, "arrow-right", {float(size.x) * 0.5f + 40 * s, float(size.y) - 80 * s, 50 * s, 50 * s},
            UiRenderer::disabled(green));
    icon(ui, "star", {float(size.x) * 0.5f - 25 * s, float(size.y) - 84 * s, 50 * s, 50 * s}, white);
    icon(ui, "star", {float(size.x) - 400 * s, float(size.y) - 90 * s, 56 * s, 56 * s}, white);
    // An objective panel with a button.
    UiRect box{float(size.x) * 0.5f - 230 * s, 110 * s, 460 * s, 150 * s};
    ui.shadow(box, 24 * s, 16 * s, {0, 0, 0, 0.4f});
    ui.roundedRect(box, {{0.98f, 0.97f, 0.94f, 0.96f}, 24 * s, 3 * s, {1.0f, 0.72f, 0.2f, 1.0f}});
    ui.text("Pick up the passengers", {box.x, box.y + 12 * s, box.w, 40 * s},
            {28 * s, {0.15f, 0.17f, 0.25f, 1.0f}, true, UiTextStyle::Align::Centre});
    ui.text("at the blue stop — Level 7", {box.x, box.y + 48 * s, box.w, 30 * s},
            {20 * s, {0.3f, 0.32f, 0.4f, 1.0f}, false, UiTextStyle::Align::Centre});
    for (int i = 0; i < 3; ++i)
        icon(ui, "star", {box.x + 24 * s + float(i) * 30 * s, box.y + 96 * s, 28 * s, 28 * s},
                i < 2 ? gold : glm::vec4(0.75f, 0.75f, 0.75f, 1.0f));
    UiRect ok{box.x + box.w - 170 * s, box.y + 88 * s, 150 * s, 46 * s};
    ui.shadow({ok.x, ok.y + 3 * s, ok.w, ok.h}, 23 * s, 6 * s, {0, 0, 0, 0.35f});
    ui.roundedRect(ok, {{0.25f, 0.75f, 0.3f, 1.0f}, 23 * s});
    icon(ui, "star", {ok.x + 14 * s, ok.y + 9 * s, 28 * s, 28 * s}, white);
    // The text box starts 30 units in, which moves the centred word from 75 to 90 and away from
    // the star on the left.
    ui.text("GO!", {ok.x + 30 * s, ok.y, ok.w - 30 * s, ok.h}, {26 * s, white, true, UiTextStyle::Align::Centre});
    ui.end();
}

void drawIconSheet(UiRenderer& ui, glm::ivec2 size) {
    ui.begin(size.x, size.y);
    ui.rect({0, 0, float(size.x), float(size.y)}, {0.12f, 0.14f, 0.2f, 1.0f});
    // The smaller quotient keeps seven columns and four rows inside the picture: 640 / 7 is about
    // 91 and 360 / 4 is 90, so cells are 90 pixels.
    float cell = std::min(float(size.x) / 7.0f, float(size.y) / 4.0f);
    // The loop index is cast straight to an icon id, so this relies on ids being positions in the
    // test set, counted from 0.
    for (int i = 0; i < int(testIcons().size()); ++i) {
        float x = float(i % 7) * cell, y = float(i / 7) * cell;
        ui.roundedRect({x + 6, y + 6, cell - 12, cell - 12}, {{0.2f, 0.5f, 0.9f, 1.0f}, 18, 2, {1, 1, 1, 0.6f}});
        ui.icon(IconSet::Id(i), {x + cell * 0.2f, y + cell * 0.15f, cell * 0.6f, cell * 0.6f}, {1, 1, 1, 1});
    }
    // The clip covers the left half of the bottom 40 pixels; the line of text is meant to be cut
    // off there. It is popped before end() so that push and pop stay paired.
    ui.pushClip({0, float(size.y) - 40, float(size.x) * 0.5f, 40});
    ui.text("Clipped text: it runs past the half of the picture and stops there, ÄÖÜ ß € ✓ and on and on", glm::vec2(10, float(size.y) - 12),
            {22, {1, 1, 0.6f, 1}});
    ui.popClip();
    ui.end();
}

// Expects four bytes per pixel and skips the fourth. The weights add up to 1, so the result stays
// within 0 to 255: a pixel of 200, 100, 0 gives 60 + 59 = 119. There must be at least one pixel,
// because the sum is divided by their number.
double meanLuminance(const std::vector<std::uint8_t>& px) {
    double sum = 0.0;
    for (std::size_t i = 0; i < px.size(); i += 4) sum += 0.3 * px[i] + 0.59 * px[i + 1] + 0.11 * px[i + 2];
    return sum / double(px.size() / 4);
}

TEST(DemoPictures, FourLooksWithInterfaceAreWrittenAndDiffer) {
    const char* sizeEnv = std::getenv("CITYBUS_PICTURE_SIZE");  // e.g. 1280x720 to look closely
    int w = 640, h = 360;
    // Text that doesn't parse leaves the defaults. A lone "1280" changes only the width and gives
    // 1280x360.
    if (sizeEnv) std::sscanf(sizeEnv, "%dx%d", &w, &h);
    RenderTestContext ctx(false, w, h);
    if (!ctx.ok()) GTEST_SKIP() << "no GL context: " << ctx.error;
    std::string error;
    auto ui = UiRenderer::create(*ctx.context, error, {}, testIcons());
    ASSERT_TRUE(ui) << error;
    EXPECT_EQ(ui->fontError(), "");

    DemoCity city;
    city.blocks = 6;
    double luminance[4] = {};
    for (Look look : {Look::Day, Look::Autumn, Look::Snow, Look::Night}) {
        // Rebuilt for each look with the same default seed. The look changes colours but no random
        // draws, so the four towns have the same layout and their brightness can be compared.
        StaticBatch batch;
        buildTown(batch, city, look);
        BatchHandle town = ctx.renderer->upload(batch);
        MeshHandle bus = ctx.renderer->upload(busMesh());
        MeshHandle car = ctx.renderer->upload(carMesh({200, 40, 40}));
        ChaseShot shot = chaseShot(city);
        RenderFrame f;
        applyLook(f, look);
        f.camera = shot.camera;
        f.time = 3.0f;
        f.batches.push_back(town);
        f.draws.push_back({bus, glm::translate(glm::mat4(1.0f), shot.busPosition)});
        f.draws.push_back({car, glm::translate(glm::mat4(1.0f), shot.busPosition + glm::vec3(-6.5f, 0, 22))});
        f.draws.push_back({car, glm::translate(glm::mat4(1.0f), shot.busPosition + glm::vec3(0.5f, 0, 40)),
                           0, {0.3f, 0.5f, 1.0f, 1.0f}});
        // The shadows are centred 20 m ahead of the bus because the chase camera looks that way.
        f.shadow.focus = shot.busPosition + glm::vec3(0, 0, 20);
        for (int i = 0; i < 10; ++i) {
            float t = float(i) / 10.0f;
            // A trail of ten puffs behind the rear bumper. As t goes from 0 to 0.9 they rise, grow
            // from 0.4 to 1.57 and fade from alpha 0.55 to 0.055.
            f.particles.push_back({shot.busPosition + glm::vec3(0.8f + t * 0.4f, 0.4f + t * 1.2f, -6.3f - t * 3.0f),
                                   0.4f + t * 1.3f, {0.55f, 0.55f, 0.58f, 0.55f * (1.0f - t)}});
        }
        if (look == Look::Night) {
            for (float x : {-0.8f, 0.8f}) {
                SpotLight s;
                // The offsets match the headlight boxes of busMesh(), centred at x = 0.8 on either
                // side, and sit just in front of their faces at z = 6.1.
                s.position = shot.busPosition + glm::vec3(x, 1.2f, 6.2f);
                s.direction = glm::normalize(glm::vec3(0, -0.18f, 1));
                s.range = 40.0f;
                s.angle = 45.0f;
                s.intensity = 2.2f;
                f.spotLights.push_back(s);
            }
        }
        ctx.renderer->render(f, ctx.viewport());
        // A minimap: the same town from straight above into a corner of the screen.
        float sc = float(ctx.size().y) / 720.0f;
        int mapSize = int(170 * sc);
        RenderFrame map = f;
        // Looking straight down, the view direction is parallel to y, so +z has to serve as the up
        // vector. The bus's driving direction therefore points up on the map.
        map.camera = CameraView::lookAt(shot.busPosition + glm::vec3(0, 150, 0), shot.busPosition,
                                        {0, 0, 1});
        map.camera.orthographicHeight = 120.0f;
        map.camera.farPlane = 400.0f;
        map.drawSky = false;
        map.shadow.enabled = false;
        // The camera hangs 150 m up, beyond the distance where the fog of each look begins, so fog
        // would tint the whole map.
        map.fog.enabled = false;
        map.particles.clear();
        map.sky.snowAmount = 0.0f;
        // The viewport counts y from the bottom and the interface from the top. At a height of 360
        // the map is 85 pixels high and starts at 360 - 45 - 85 = 230, which puts its top edge 45
        // pixels down, where the frame below is drawn.
        ctx.renderer->render(map, {int(20 * sc), ctx.size().y - int(90 * sc) - mapSize, mapSize, mapSize});
        drawOverlay(*ui, ctx.size(), 0.62f, 0.7f);
        ui->begin(ctx.size().x, ctx.size().y);
        UiRect frame{20 * sc, 90 * sc, float(mapSize), float(mapSize)};
        // The fill has alpha 0, so only the border is drawn and the map stays visible inside it.
        ui->roundedRect(frame, {{0, 0, 0, 0}, 6 * sc, 4 * sc, {1, 1, 1, 0.9f}});
        icon(*ui, "coin", {frame.centre().x - 12 * sc, frame.centre().y - 12 * sc, 24 * sc, 24 * sc},
                 {1.0f, 0.3f, 0.2f, 1.0f});
        ui->end();
        std::string name = std::string("render_") + lookName(look) + ".png";
        EXPECT_TRUE(ctx.context->writePng(name));
        // Measured with the interface included, and before the overview render below draws over
        // the picture. The index is the value of the Look enumerator.
        luminance[int(look)] = meanLuminance(ctx.pixels());
        EXPECT_GT(ctx.renderer->stats().triangles, 1000u);
        if (look == Look::Day || look == Look::Night) {
            // From above the lake, to see the water and the lit town.
            RenderFrame over = f;
            // The target is the middle of the lake for six blocks: it spans x 64 to 104 and z -92
            // to -52. Changing city.blocks moves the lake, and these fixed coordinates have to
            // follow.
            over.camera = CameraView::lookAt({60, 45, -150}, {84, 0, -72});
            over.camera.farPlane = 600.0f;
            over.shadow.focus = {84, 0, -72};
            over.shadow.radius = 70.0f;
            ctx.renderer->render(over, ctx.viewport());
            EXPECT_TRUE(ctx.context->writePng(std::string("render_overview_") + lookName(look) + ".png"));
        }
        // The handles are released only after the last frame that refers to them; f, map and over
        // all hold copies of the same ones.
        ctx.renderer->release(town);
        ctx.renderer->release(bus);
        ctx.renderer->release(car);
    }
    // The margins are loose on purpose of a plain sanity check: with a day mean of 120, night has
    // to stay below 60, and snow merely has to be brighter than day.
    EXPECT_LT(luminance[int(Look::Night)] * 2.0, luminance[int(Look::Day)]);
    EXPECT_GT(luminance[int(Look::Snow)], luminance[int(Look::Day)]);

    drawIconSheet(*ui, ctx.size());
    EXPECT_TRUE(ctx.context->writePng("render_icons.png"));
}

}  // namespace
}  // namespace cb
