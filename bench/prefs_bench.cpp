#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/SqlitePreferenceStore.h"

// Targets: a read (getInt of a stored key) at most 100 ns median; a write (setInt, through to
// the file) at most 0.1 ms median.

namespace fs = std::filesystem;

namespace {

// A file-backed store in a fresh temporary folder, filled with the game's usual key count.
struct BenchStore {
    BenchStore() {
        std::string tmpl = (fs::temp_directory_path() / "citybus-prefs-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        store = std::make_unique<cb::SqlitePreferenceStore>(dir / "prefs.db", nullptr);
        for (int i = 0; i < 40; ++i) store->setInt("Key" + std::to_string(i), i);
        store->setInt("TotalCash", 2999);
    }
    ~BenchStore() {
        store.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::unique_ptr<cb::SqlitePreferenceStore> store;
};

void BM_PrefsRead(benchmark::State& state) {
    BenchStore b;
    if (!b.store->savesToFile()) state.SkipWithError("store is not file-backed");
    for (auto _ : state) benchmark::DoNotOptimize(b.store->getInt("TotalCash"));
}
BENCHMARK(BM_PrefsRead);

// Times each write on its own, so the median and the tail of single writes are reported.
void BM_PrefsWrite(benchmark::State& state) {
    BenchStore b;
    if (!b.store->savesToFile()) state.SkipWithError("store is not file-backed");
    std::vector<double> us;
    us.reserve(1 << 16);
    std::int32_t v = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        b.store->setInt("TotalCash", ++v);
        auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["p50_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[us.size() * 99 / 100];
        state.counters["max_us"] = us.back();
    }
}
BENCHMARK(BM_PrefsWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
