/*
 * Puts an audio source into a world and checks that the backend mirrors it as a mixer voice.
 * Changes to the source or listener are made first and reach the mixer with the next frame().
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerBackend.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"

using namespace cb;

TEST(MixerBackend, SourcesDriveVoices) {
    Mixer mixer;
    MixerBackend backend(mixer);
    MemoryPreferenceStore prefs;
    World world(prefs);
    world.addModule(std::make_unique<AudioSystem>(&backend));
    auto clip = std::make_shared<AudioClip>();
    // One second of a constant level, so any sound left over shows as a sample other than zero.
    clip->samples.assign(44100, 0.5f);

    GameObject& o = world.createObject("Horn");
    auto& src = o.addComponent<AudioSource>();
    src.clip = clip;
    src.volume = 0.4f;
    src.play();
    world.frame(1 / 60.f);
    ASSERT_EQ(mixer.voiceCount(), 1);

    world.audio().listenerVolume = 0.25f;
    src.stop();
    world.frame(1 / 60.f);
    EXPECT_FLOAT_EQ(mixer.masterVolume(), 0.25f);
    std::vector<float> out(2 * 256);
    mixer.mix(out.data(), 256);
    mixer.mix(out.data(), 256);  // past the stop's short fade
    // Index 510 is the left sample of the block's last frame.
    EXPECT_FLOAT_EQ(out[2 * 255], 0.0f);

    o.setActive(false);  // an inactive source is not reported: its voice goes
    world.frame(1 / 60.f);
    EXPECT_EQ(mixer.voiceCount(), 0);
}
