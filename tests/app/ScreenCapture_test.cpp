/*
 * Renders a small scene with a red box in front of the camera, lets a script run by ScenarioRunner
 * save a screenshot, then decodes the PNG and checks its size and two of its pixels.
 */
#include "app/ScreenCapture.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "app/ScenarioRunner.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"

namespace cb {
namespace {

TEST(ScreenCapture, TheScreenshotCommandWritesThePictureOfTheFrame) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    auto sky = std::make_shared<SkyMaterial>();
    sky->fogStart = sky->fogEnd = 0;
    world.renderSettings().skybox = sky;
    // With the only light at zero intensity, the white ambient colour lights the box, so its red
    // does not hang on a light angle.
    world.renderSettings().ambientLight = Color::white();
    world.createObject("Directional Light").addComponent<Light>().intensity = 0;
    world.createObject("Main Camera").addComponent<Camera>();
    GameObject& box = world.createObject("Box");
    box.transform().setPosition({0, 0, -6});
    box.addComponent<MeshRenderer>().mesh =
        std::make_shared<MeshData>(test::box(glm::vec3(-1), glm::vec3(1), {255, 0, 0}));

    // The process id keeps runs side by side apart. Neither this folder nor "sub" is made here, so
    // the capture has to create missing parents itself.
    const auto dir = std::filesystem::temp_directory_path() / ("cb-shot-" + std::to_string(::getpid()));
    const auto file = dir / "sub" / "frame.png";
    std::stringstream script("run 0.1\nscreenshot \"" + file.string() + "\"\n"), out, err;
    ScenarioRunner runner(world, out, err);
    const int code = runner.runStream(script, "test");
    // Code 2 alone does not skip: the message must also name the missing GL, so other failures
    // still reach the assertion.
    if (code == 2 && err.str().find("no offscreen GL") != std::string::npos)
        GTEST_SKIP() << err.str();
    ASSERT_EQ(code, 0) << err.str();

    int w = 0, h = 0, n = 0;
    // The final 3 forces three bytes per pixel whatever the file holds, which the indexing in at()
    // relies on.
    unsigned char* px = stbi_load(file.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    auto at = [&](int x, int y) { return glm::ivec3(px[(y * w + x) * 3], px[(y * w + x) * 3 + 1], px[(y * w + x) * 3 + 2]); };
    const glm::ivec3 centre = at(w / 2, h / 2), corner = at(20, 20);
    EXPECT_TRUE(centre.r > 150 && centre.g < 70) << centre.r << "," << centre.g << "," << centre.b;
    EXPECT_FALSE(corner.r > 150 && corner.g < 70);
    stbi_image_free(px);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cb
