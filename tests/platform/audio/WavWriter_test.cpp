/*
 * Round-trips a short stereo clip through the writer and SDL's own loader, then checks that a path
 * in a missing folder is reported as a failed write.
 */
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdint>
#include <filesystem>

#include "platform/audio/WavWriter.h"

TEST(WavWriter, WritesPcmThatSdlReadsBack) {
    const auto path = (std::filesystem::temp_directory_path() / "citybus_wavwriter_test.wav").string();
    const float stereo[] = {0.0f, 0.5f, -0.5f, 1.0f, 1.5f, -2.0f};  // three frames; the last clamps
    ASSERT_TRUE(cb::WavWriter::write(path, stereo, 3, 2, 22050));

    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    ASSERT_NE(SDL_LoadWAV(path.c_str(), &format, &data, &bytes), nullptr) << SDL_GetError();
    EXPECT_EQ(format.freq, 22050);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.format, AUDIO_S16LSB);
    // Three frames of two channels at two bytes a sample: 3 * 2 * 2 = 12.
    ASSERT_EQ(bytes, 12u);
    const auto* s = reinterpret_cast<const std::int16_t*>(data);
    // 0.5 of 32767 is 16383.5, so the tolerance of 1 accepts either rounding.
    const int expected[] = {0, 16384, -16384, 32767, 32767, -32767};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(s[i], expected[i], 1) << i;
    SDL_FreeWAV(data);
    std::filesystem::remove(path);

    const auto missingDir = std::filesystem::temp_directory_path() / "citybus-no-such-dir" / "x.wav";
    EXPECT_FALSE(cb::WavWriter::write(missingDir.string(), stereo, 3, 2, 22050));
}
