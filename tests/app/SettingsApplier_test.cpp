/*
 * Runs a world with the UI, the settings applier and the captions as modules, changes the
 * preference store between frames and looks at what each next frame did. The store is the only
 * link between a test's change and its effect, so a frame has to run before a change can be
 * checked. Time moves by 1/60 s a frame, except where a test pushes the unscaled clock on by hand.
 */
#include "app/SettingsApplier.h"

#include <gtest/gtest.h>

#include "app/CaptionOverlay.h"
#include "common/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Captions.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/drive/FollowCamera.h"
#include "platform/ui/UiSystem.h"

namespace cb {
namespace {

// The settings as stored reach what they change from the next frame on, and follow a
// change made while the game runs.
struct Applying : ::testing::Test {
    // Declared before the world, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the store outlives the world.
    MemoryPreferenceStore prefs;
    World world{prefs};
    UiSystem* ui = nullptr;
    Captions* captions = nullptr;
    void SetUp() override {
        ui = &world.addModule(std::make_unique<UiSystem>(world));
        world.addModule(std::make_unique<SettingsApplier>());
        captions = &world.addModule(std::make_unique<Captions>());
    }
    void frame() { world.frame(1 / 60.f); }
};

TEST_F(Applying, InterfaceSizeAndSteadyCameraFollowTheStore) {
    FollowCamera& cam = world.createObject("Camera").addComponent<FollowCamera>();
    frame();
    EXPECT_FLOAT_EQ(ui->interfaceScale(), 1.0f);
    EXPECT_FALSE(cam.steady);
    prefs.setInt(keys::InterfaceScale, 130);
    prefs.setInt(keys::ReducedMotion, 1);
    frame();
    // The stored number is a percentage: 130 becomes a scale of 1.3.
    EXPECT_FLOAT_EQ(ui->interfaceScale(), 1.3f);
    EXPECT_TRUE(cam.steady);
    prefs.setInt(keys::ReducedMotion, 0);
    frame();
    EXPECT_FALSE(cam.steady);
}

TEST_F(Applying, AMeaningfulSoundIsCaptionedOnlyWhileCaptionsAreOn) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples = {0.0f};
    clip->caption = "[Horn behind you]";
    auto& horn = world.createObject("Horn").addComponent<AudioSource>();
    horn.clip = clip;
    auto plain = std::make_shared<AudioClip>();
    plain->samples = {0.0f};
    auto& engine = world.createObject("Engine").addComponent<AudioSource>();
    engine.clip = plain;

    horn.play();
    frame();
    EXPECT_EQ(CaptionOverlay::of(world).shown(), "") << "captions are off by default";
    prefs.setInt(keys::SoundCaptions, 1);
    // The horn started a frame earlier, so this frame has a caption to show only if old sounds
    // were kept back.
    frame();
    EXPECT_EQ(CaptionOverlay::of(world).shown(), "") << "a sound heard while they were off stays unshown";
    engine.play();
    frame();
    EXPECT_EQ(CaptionOverlay::of(world).shown(), "") << "a sound without meaning has no caption";
    horn.play();
    frame();
    EXPECT_EQ(CaptionOverlay::of(world).shown(), "[Horn behind you]");
    // Five frames alone add less than 0.1 s, so the clock is moved by hand to let about five
    // seconds pass.
    for (int i = 0; i < 5; ++i) {
        world.time().unscaledTime += 1.0;
        frame();
    }
    EXPECT_EQ(CaptionOverlay::of(world).shown(), "") << "and it goes after a few seconds";
}

}  // namespace
}  // namespace cb
