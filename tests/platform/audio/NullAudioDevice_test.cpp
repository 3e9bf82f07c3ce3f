/*
 * Passes frame times to a mixer through a device without output and checks that a 0.2 s sound
 * still ends on time.
 */
#include <gtest/gtest.h>

#include "platform/audio/Mixer.h"
#include "platform/audio/NullAudioDevice.h"

TEST(NullAudioDevice, SoundsEndOnTimeWithoutAnyOutput) {
    auto clip = std::make_shared<cb::AudioClip>();
    clip->samples.assign(44100 / 5, 0.25f);  // 0.2 s
    cb::Mixer mixer;
    const cb::VoiceId v = mixer.createVoice();
    mixer.setClip(v, clip);
    mixer.play(v);

    cb::NullAudioDevice device;
    device.update(0.5);  // closed: nothing advances
    EXPECT_TRUE(mixer.isPlaying(v));
    ASSERT_TRUE(device.open(mixer));
    // 11 frames of 1/60 s make 0.183 s, just short of the end; two more make 0.217 s.
    for (int frame = 0; frame < 11; ++frame) device.update(1.0 / 60);
    EXPECT_TRUE(mixer.isPlaying(v));
    EXPECT_NEAR(mixer.position(v), 11.0 / 60, 0.03);
    for (int frame = 0; frame < 2; ++frame) device.update(1.0 / 60);
    EXPECT_FALSE(mixer.isPlaying(v));
}
