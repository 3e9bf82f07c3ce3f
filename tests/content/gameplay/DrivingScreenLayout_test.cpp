/*
 * Loads a real level for each pairing of drive side and steering mode, resizes the viewport to
 * each window shape and collects the canvas rectangles of what is on screen. The readouts under
 * test are marked as ours, and no rectangle may overlap one of them. With four layouts and four
 * windows, that makes 16 arrangements.
 */
#include <gtest/gtest.h>

#include "app/GameHarness.h"
#include "common/PrefKeys.h"
#include "content/BannerSlots.h"
#include "level/GameManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

using namespace cb;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The speed, gear, camera and distance readouts lie clear of every control and gauge of the
// driving screen, in each of the four control layouts and at the window shapes a desktop
// player has (a wide window leaves the least height).
TEST(DrivingScreenLayout, TheSpeedCameraAndDistanceReadoutsKeepClearOfTheControls) {
    const glm::ivec2 windows[] = {{1280, 720}, {1024, 768}, {1440, 900}, {2560, 1080}};
    for (int drive = 0; drive < 2; ++drive)
        for (int steering = 0; steering < 2; ++steering) {
            SCOPED_TRACE("drive side " + std::to_string(drive) + ", steering " + std::to_string(steering));
            auto game = test::quietGame();
            World& world = game->world();
            // Both preferences are set before the scene loads, and each pairing gets its own game,
            // so no layout carries over from the one before.
            world.prefs().setInt(keys::DriveModeToPlay, drive);
            world.prefs().setInt(keys::SteeringModeToPlay, steering);
            world.loadSceneNow(2);
            for (int i = 0; i < 10; ++i) world.frame(kFrame);
            GameManager::instance->onStartGameObjectiveOkButtonClick();
            GameObject& hud = *world.findPath("GameplayCanvas/HUD");
            GameObject& controls = *world.findPath("GameplayCanvas/VehicleControls");
            for (glm::ivec2 win : windows) {
                world.module<UiSystem>()->setViewport(win.x, win.y);
                // A frame has to run after the resize so that the rectangles read below belong to
                // this window.
                world.frame(kFrame);
                struct Part {
                    std::string name;
                    Rect rect;
                    bool ours;
                };
                std::vector<Part> parts;
                auto add = [&](GameObject& o, bool ours = false) {
                    // Hidden objects are left out, so the controls of a layout that is not in use
                    // cannot cause an overlap.
                    if (o.activeInHierarchy())
                        if (auto* rt = o.getComponent<RectTransform>()) parts.push_back({o.name(), rt->canvasRect(), ours});
                };
                for (const char* name : {"CompleteMiniMap", "TimerPanel", "PauseButton", "FuelGauge"}) add(*hud.findChild(name));
                for (const char* name : {"Speedometer", "CameraButton"}) add(*hud.findChild(name), true);
                add(*hud.findChild("CompleteMiniMap")->findChild("DistancePanel"), true);
                GameObject& dash = *hud.findChild("Dashboard");
                for (std::size_t i = 0; i < dash.childCount(); ++i) add(dash.child(static_cast<long long>(i)));
                // Every layout is walked, whichever is in play; the activity test in add picks out
                // the visible controls.
                for (std::size_t l = 0; l < controls.childCount(); ++l) {
                    GameObject& layout = controls.child(static_cast<long long>(l));
                    for (std::size_t i = 0; i < layout.childCount(); ++i) add(layout.child(static_cast<long long>(i)));
                }
                // Guards against passing on a nearly empty screen, where there would be nothing to
                // overlap.
                ASSERT_GE(parts.size(), 14u);
                for (std::size_t i = 0; i < parts.size(); ++i)
                    for (std::size_t j = i + 1; j < parts.size(); ++j) {
                        // Two parts that are both not ours are skipped, but two readouts are still
                        // compared with each other. With 14 parts, 3 of them ours, 36 of the 91
                        // pairs are checked.
                        if (!parts[i].ours && !parts[j].ours) continue;
                        EXPECT_FALSE(ui::intersects(parts[i].rect, parts[j].rect))
                            << win.x << "x" << win.y << ": " << parts[i].name << " and " << parts[j].name << " overlap";
                    }
            }
        }
}

}  // namespace
