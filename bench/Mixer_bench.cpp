#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

// One device buffer (1024 frames, 23 ms of sound) with N voices at odd pitches; the audio
// callback must stay far below the buffer's duration.
static void BM_MixBuffer(benchmark::State& state) {
    cb::Mixer mixer;
    const auto engine = cb::Synth::engine();
    for (int i = 0; i < state.range(0); ++i) {
        const cb::VoiceId v = mixer.createVoice();
        mixer.setClip(v, engine);
        mixer.setLoop(v, true);
        mixer.setPitch(v, 0.65f + 0.03f * i);
        mixer.setVolume(v, 0.2f);
        mixer.play(v);
    }
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
