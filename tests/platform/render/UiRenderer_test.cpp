/*
 * Draws 2D shapes, text and icons onto a black frame and checks them by counting lit pixels and
 * probing single ones. A drawing test calls the fixture's begin(), issues its draws, closes with
 * ui->end() and then reads the pixels back or asks for the draw call count. The frame is as large
 * as the drawable, so one UI unit is one pixel and expected areas can be worked out by hand, with
 * y pointing down. Most draws are pure green because litCount() looks at the green channel alone.
 */
#include "platform/render/UiRenderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "platform/render/RenderTestContext.h"
#include "platform/render/TestIcons.h"

namespace cb {
namespace {

using test::RenderTestContext;

class UiRendererTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ctx = std::make_unique<RenderTestContext>(GetParam());
        if (!ctx->ok()) GTEST_SKIP() << "no GL context: " << ctx->error;
        std::string error;
        ui = UiRenderer::create(*ctx->context, error, {}, test::testIcons());
        ASSERT_TRUE(ui) << error;
        // Text could not be tested without a font, so a font problem ends the test here with its
        // message.
        ASSERT_EQ(ui->fontError(), "");
    }
    // The window is shared between tests, so the frame is cleared first; otherwise pixels of an
    // earlier frame would be counted too.
    void begin() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui->begin(ctx->size().x, ctx->size().y);
    }
    // Pixels of the last frame brighter than half in the green channel, inside a box.
    int litCount(const std::vector<std::uint8_t>& px, int x0, int y0, int x1, int y1) {
        int n = 0;
        // The right and bottom edges are excluded, so a box from 40 to 120 covers exactly 80
        // columns.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += ctx->pixel(px, x, y).g > 127;
        return n;
    }
    std::unique_ptr<RenderTestContext> ctx;
    // Declared after ctx, so it is destroyed first, while the test context still exists.
    std::unique_ptr<UiRenderer> ui;
};

TEST_P(UiRendererTest, FillAmountDrawsItsShareOfTheShape) {
    struct Case {
        UiFill fill;
        glm::ivec2 litPoint, darkPoint;  // offsets inside the 80x80 shape
    };
    // A horizontal 0.3 of 80 pixels lights the first 24 columns, or the last 24 when reversed. The
    // vertical fill rises from the bottom. A radial fill starts at the top and runs clockwise, so
    // 0.25 lights the top right quarter, and the top left one when reversed; a start of 0.5 moves
    // it to the bottom, which lights the bottom left.
    const Case cases[] = {
        {{UiFill::Mode::Horizontal, 0.3f}, {10, 40}, {40, 40}},
        {{UiFill::Mode::Horizontal, 0.3f, true}, {70, 40}, {40, 40}},
        {{UiFill::Mode::Vertical, 0.5f}, {40, 60}, {40, 20}},
        {{UiFill::Mode::Radial, 0.25f}, {60, 20}, {20, 20}},
        {{UiFill::Mode::Radial, 0.25f, true}, {20, 20}, {60, 20}},
        {{UiFill::Mode::Radial, 0.75f}, {20, 60}, {20, 20}},
        {{UiFill::Mode::Radial, 0.25f, false, 0.5f}, {20, 60}, {60, 60}},  // from the bottom
    };
    const UiRect r{40, 20, 80, 80};
    for (const Case& c : cases) {
        begin();
        ui->rect(r, {0, 1, 0, 1}, c.fill);
        ui->end();
        auto px = ctx->pixels();
        float share = float(litCount(px, 40, 20, 120, 100)) / (80.0f * 80.0f);
        // The tolerance of 0.02 is 128 of the 6400 pixels, enough for soft edges but not for a
        // wrong share.
        EXPECT_NEAR(share, c.fill.amount, 0.02f) << int(c.fill.mode) << " " << c.fill.reversed;
        EXPECT_GT(ctx->pixel(px, 40 + c.litPoint.x, 20 + c.litPoint.y).g, 200);
        EXPECT_LT(ctx->pixel(px, 40 + c.darkPoint.x, 20 + c.darkPoint.y).g, 30);
    }
    // An empty fill must leave no trace, not even a thin edge, so the whole frame is counted.
    begin();
    ui->rect(r, {0, 1, 0, 1}, {UiFill::Mode::Horizontal, 0.0f});
    ui->end();
    EXPECT_EQ(litCount(ctx->pixels(), 0, 0, ctx->size().x, ctx->size().y), 0);
}

TEST_P(UiRendererTest, RoundedCornersBordersAndClipping) {
    begin();
    ui->roundedRect({20, 20, 100, 60}, {{0, 1, 0, 1}, 20, 4, {1, 0, 0, 1}});
    ui->pushClip({0, 0, 80, 120});
    ui->rect({60, 90, 80, 20}, {0, 1, 0, 1});  // half inside the clip
    ui->popClip();
    ui->end();
    auto px = ctx->pixels();
    // The corner's arc has its centre at (40, 40) and a radius of 20. This pixel is about 25 away
    // from it, so it lies outside the shape.
    EXPECT_LT(ctx->pixel(px, 22, 22).g + ctx->pixel(px, 22, 22).r, 30);  // cut corner
    EXPECT_GT(ctx->pixel(px, 70, 50).g, 240);                             // fill
    glm::ivec3 edge = ctx->pixel(px, 21, 50);                             // border
    EXPECT_GT(edge.r, 150);
    EXPECT_LT(edge.g, 60);
    // The clip ends at x 80, which leaves columns 60 to 79 of the bar: 20 x 20 = 400 pixels.
    EXPECT_GT(litCount(px, 60, 90, 80, 110), 350);
    EXPECT_EQ(litCount(px, 80, 90, 140, 110), 0);
}

TEST_P(UiRendererTest, TextIsMeasuredAndAlignedWhereAsked) {
    glm::vec2 small = ui->measureText("Bus", 20);
    glm::vec2 longer = ui->measureText("Bus stop", 20);
    glm::vec2 bigger = ui->measureText("Bus", 40);
    EXPECT_GT(small.x, 20.0f);
    EXPECT_GT(longer.x, small.x * 2.0f);
    EXPECT_NEAR(bigger.x, small.x * 2.0f, 3.0f);
    // A line break must add a second line's height, so two lines measure about twice as tall as
    // one.
    EXPECT_NEAR(ui->measureText("Bus\nstop", 20).y, ui->measureText("Bus", 20).y * 2.0f, 8.0f);

    struct Case {
        UiTextStyle::Align align;
        float x;
    };
    for (Case c : {Case{UiTextStyle::Align::Left, 20.0f}, Case{UiTextStyle::Align::Centre, 80.0f},
                   Case{UiTextStyle::Align::Right, 140.0f}}) {
        begin();
        ui->text("HHHH", glm::vec2(c.x, 60.0f),
                 {20, {0, 1, 0, 1}, true, c.align, UiTextStyle::VAlign::Centre});
        ui->end();
        auto px = ctx->pixels();
        // The start values lie outside the frame, so a text that draws nothing fails the checks
        // below.
        int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
        for (int y = 0; y < ctx->size().y; ++y)
            for (int x = 0; x < ctx->size().x; ++x)
                if (ctx->pixel(px, x, y).g > 127) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        // Measured with the same size and flag as the drawn text, or the edges would not match.
        // The letter H has upright strokes at both ends, so its lit pixels reach nearly the full
        // measured width.
        float width = ui->measureText("HHHH", 20, true).x;
        float expectedLeft = c.align == UiTextStyle::Align::Left     ? c.x
                             : c.align == UiTextStyle::Align::Centre ? c.x - width / 2
                                                                     : c.x - width;
        EXPECT_NEAR(float(minX), expectedLeft, 4.0f) << int(c.align);
        EXPECT_NEAR(float(maxX), expectedLeft + width, 5.0f) << int(c.align);
        EXPECT_NEAR(float(minY + maxY) * 0.5f, 60.0f, 1.5f);  // capitals centred on y
    }
}

TEST_P(UiRendererTest, TextOfManySizesInOneFrameStillDraws) {
    begin();
    // 52 sizes of one letter in a single frame, from size 8 at x 16 to size 59 at x 118. Looking
    // at both ends catches glyphs lost early as well as late.
    for (int size = 8; size < 60; ++size) ui->text("H", glm::vec2(float(size * 2), 60.0f), {float(size), {0, 1, 0, 1}});
    ui->end();
    auto px = ctx->pixels();
    EXPECT_GT(litCount(px, 16, 40, 30, 70), 10);    // among the first sizes
    EXPECT_GT(litCount(px, 110, 20, 122, 70), 30);  // among the last
}

TEST_P(UiRendererTest, ShapesTextAndIconsShareAFewDrawCalls) {
    begin();
    for (int i = 0; i < 20; ++i) ui->roundedRect({float(i), 0, 10, 10}, {{1, 1, 1, 1}, 3});
    ui->text("abc", glm::vec2(10, 50), {18});
    ui->text("def", glm::vec2(10, 80), {18});
    // The result of findIcon() is used unchecked, so the names here must be among those in
    // testIcons().
    ui->icon(*ui->findIcon("star"), {0, 0, 20, 20}, {1, 1, 1, 1});
    ui->icon(*ui->findIcon("coin"), {20, 0, 20, 20}, {1, 1, 1, 1});
    ui->end();
    EXPECT_EQ(ui->drawCalls(), 3);  // shapes, one text atlas, the icon atlas
}

TEST_P(UiRendererTest, ATransformTurnsAndScalesShapesAboutItsPivotAndNests) {
    const glm::vec2 c{80, 60};
    const UiRect bar{c.x - 30, c.y - 5, 60, 10};  // a flat bar across the middle
    struct Case {
        float radians;
        float scale;
        glm::ivec4 box;  // where the bar lies now: x0, y0, x1, y1
    };
    // The boxes are the turned or scaled bar with about a pixel of slack where its edges fall
    // between pixels. For the eighth turn the half extent is (30 + 5) * 0.707 = 24.7 both ways,
    // which gives x 55.3 to 104.7 and y 35.3 to 84.7.
    const Case cases[] = {
        {0.0f, 1.0f, {50, 55, 110, 65}},
        {1.5707963f, 1.0f, {75, 30, 85, 90}},   // a quarter turn stands it up
        {0.0f, 1.5f, {34, 51, 126, 69}},        // grown about the centre
        {0.7853982f, 1.0f, {54, 34, 106, 86}},  // an eighth turn: a diagonal
    };
    for (const Case& k : cases) {
        begin();
        ui->pushTransform(c, k.radians, glm::vec2(k.scale));
        ui->rect(bar, {0, 1, 0, 1});
        ui->popTransform();
        ui->rect({0, 0, 4, 4}, {0, 1, 0, 1});  // after the pop, upright and in place again
        ui->end();
        auto px = ctx->pixels();
        // The 16 is the 4 x 4 mark drawn after the pop, taken off so that only the bar is left.
        const int lit = litCount(px, 0, 0, ctx->size().x, ctx->size().y) - 16;
        // The area grows with the square of the scale: 600 pixels become 1350 at 1.5.
        EXPECT_NEAR(lit, 600.0f * k.scale * k.scale, 60.0f * k.scale * k.scale) << k.radians;
        EXPECT_EQ(litCount(px, 0, 0, 4, 4), 16);
        const int inside = litCount(px, k.box.x, k.box.y, k.box.z, k.box.w);
        EXPECT_GT(inside, lit * 9 / 10) << k.radians << " " << k.scale;
    }
    // A clockwise eighth turn (y points down) puts the bar's right end below the centre.
    begin();
    ui->pushTransform(c, 0.7853982f);
    ui->rect(bar, {0, 1, 0, 1});
    ui->popTransform();
    ui->end();
    auto px = ctx->pixels();
    EXPECT_GT(litCount(px, 95, 70, 102, 78), 10);
    // The mirror image of the box above. A turn the other way would light this one instead.
    EXPECT_EQ(litCount(px, 95, 42, 102, 50), 0);

    // Nested: the child's turn is about its own pivot, carried by the parent's.
    begin();
    ui->pushTransform(c, 1.5707963f);                   // the parent stands up
    // The child applies first: it halves the square about (100, 60) to x 95 to 105, y 55 to 65.
    // The parent's quarter turn about (80, 60) then carries its centre from 20 right to 20 below,
    // to (80, 80).
    ui->pushTransform({c.x + 20, c.y}, 0.0f, glm::vec2(0.5f));  // a child right of the centre
    ui->rect({c.x + 10, c.y - 10, 20, 20}, {0, 1, 0, 1});
    ui->popTransform();
    ui->popTransform();
    ui->end();
    px = ctx->pixels();
    // Half size (10 x 10) and carried by the quarter turn to below the centre.
    EXPECT_NEAR(litCount(px, 0, 0, ctx->size().x, ctx->size().y), 100, 20);
    // The square should now fill 75 to 85 both ways, so nearly all of its 100 pixels lie in this
    // box.
    EXPECT_GT(litCount(px, 75, 75, 86, 86), 90);
}

INSTANTIATE_TEST_SUITE_P(Dialects, UiRendererTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Es300" : "Desktop330"; });

}  // namespace
}  // namespace cb
