/*
 * Opens SDL audio output with a driver chosen through environment variables. The disk driver
 * writes the mix to a file, which is read back and measured; a driver name that SDL does not know
 * must fail with a single log line. The variables are set before the device opens, because SDL
 * looks at them when it starts its audio.
 */
#include <gtest/gtest.h>
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/Synth.h"

namespace {

/// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The value is copied because the pointer from getenv may not survive the setenv below.
        // had_ tells a variable that was unset from one that was set but empty.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

}  // namespace

TEST(SdlAudioDevice, DiskDriverReceivesTheMix) {
    const auto file = std::filesystem::temp_directory_path() / "citybus_disk_audio_test.raw";
    std::filesystem::remove(file);
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv target("SDL_DISKAUDIOFILE", file.string());

    cb::Mixer mixer;
    const cb::VoiceId v = mixer.createVoice();
    mixer.setClip(v, cb::Synth::timeOutWarning());
    mixer.setLoop(v, true);
    mixer.play(v);
    std::vector<std::string> log;
    {
        // Declared in an inner block so that the device is destroyed before the check that SDL
        // audio has been shut down.
        cb::SdlAudioDevice device([&](const std::string& line) { log.push_back(line); }, 512);
        ASSERT_TRUE(device.open(mixer)) << (log.empty() ? "" : log.back());
        EXPECT_EQ(device.driverName(), "disk");
        SDL_Delay(250);  // the disk driver runs in real time
        device.close();
        EXPECT_FALSE(device.isOpen());
    }
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));  // the subsystem it started is shut down again

    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    const std::size_t count = bytes.size() / sizeof(float);
    // Counts floats, two per frame, so this asks for more than one block of 512 stereo frames.
    ASSERT_GT(count, 2u * 512);
    const auto* samples = reinterpret_cast<const float*>(bytes.data());
    float peak = 0.0f;
    for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(samples[i]));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 1.0f);
}

TEST(SdlAudioDevice, NoDeviceIsReportedNotFatal) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    cb::Mixer mixer;
    std::vector<std::string> log;
    cb::SdlAudioDevice device([&](const std::string& line) { log.push_back(line); });
    EXPECT_FALSE(device.open(mixer));
    EXPECT_FALSE(device.isOpen());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("no sound"), std::string::npos) << log[0];
}
