/*
 * Builds a complete 16-bit WAV image in memory and then writes it to disk in one go. The helpers
 * append each number low byte first, as RIFF requires, whatever the machine's own byte order. The
 * clip overload only chooses the source of the samples; the checks and the conversion happen in
 * the pointer overload.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace cb {

namespace {

void put16(std::vector<char>& b, std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
}

void put32(std::vector<char>& b, std::uint32_t v) {
    put16(b, static_cast<std::uint16_t>(v & 0xffff));
    put16(b, static_cast<std::uint16_t>(v >> 16));
}

void putTag(std::vector<char>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

}  // namespace

bool WavWriter::write(const std::string& path, const float* samples, std::size_t frames,
                      int channels, int sampleRate) {
    if (channels <= 0 || sampleRate <= 0 || (frames > 0 && !samples)) return false;
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(frames) * channels * 2;
    // The RIFF size field has 32 bits and counts 36 header bytes plus the data, so longer sounds
    // are refused before any memory is reserved.
    if (dataBytes > 0xffffffffull - 36) return false;

    std::vector<char> b;
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    put32(b, static_cast<std::uint32_t>(36 + dataBytes));
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, static_cast<std::uint16_t>(channels));
    put32(b, static_cast<std::uint32_t>(sampleRate));
    put32(b, static_cast<std::uint32_t>(sampleRate * channels * 2));
    put16(b, static_cast<std::uint16_t>(channels * 2));
    put16(b, 16);
    putTag(b, "data");
    put32(b, static_cast<std::uint32_t>(dataBytes));
    const std::size_t count = frames * static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i < count; ++i) {
        // NaN would pass through clamp and has no defined rounding, so non-finite samples become
        // silence. Full scale maps to 32767 and -32767.
        const float v = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0f))));
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(b.data(), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(file);
}

bool WavWriter::write(const std::string& path, const AudioClip& clip) {
    // A clip held only as 16-bit samples is widened to floats first, because the other overload
    // reads nothing else.
    if (clip.samples.empty() && !clip.pcm16.empty()) {
        std::vector<float> f(clip.frames());
        for (std::size_t i = 0; i < f.size(); ++i) f[i] = clip.sample(i);
        return write(path, f.data(), f.size(), 1, clip.sampleRate);
    }
    return write(path, clip.samples.data(), clip.samples.size(), 1, clip.sampleRate);
}

}  // namespace cb
