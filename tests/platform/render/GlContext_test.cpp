#include "platform/render/GlContext.h"

#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/RenderTestContext.h"

namespace cb {
namespace {

// A video driver without GL must give a clean failure with a reason, not a crash; run in a
// child process so that SDL starts afresh with that driver.
TEST(GlContextDeathTest, FailsCleanlyWhenTheVideoDriverHasNoGl) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            std::string error;
            GlContextOptions options;
            options.hidden = true;
            auto context = GlContext::create(options, error);
            std::exit(!context && !error.empty() ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST(GlContext, DrawableFollowsTheWindowSize) {
    std::string error;
    GlContextOptions options;
    options.width = 320;
    options.height = 200;
    options.hidden = true;
    options.vsync = false;
    auto context = GlContext::create(options, error);
    if (!context) GTEST_SKIP() << "no GL context: " << error;
    glm::ivec2 win = context->windowSize(), px = context->drawableSize();
    EXPECT_EQ(win, glm::ivec2(320, 200));
    EXPECT_EQ(px, glm::ivec2(glm::vec2(win) * context->pixelScale()));
    SDL_SetWindowSize(context->window(), 400, 240);
    SDL_PumpEvents();
    EXPECT_EQ(context->windowSize(), glm::ivec2(400, 240));
    EXPECT_EQ(context->drawableSize().x, int(400 * context->pixelScale()));
    EXPECT_FALSE(context->rendererName().empty());
}

}  // namespace
}  // namespace cb
