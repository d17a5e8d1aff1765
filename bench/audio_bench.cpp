// Cost of mixing one device buffer (1024 frames, about 21 ms of sound) on the audio thread:
// the race keeps music, the engine and up to a dozen effects going, some of them pitched.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

void BM_MixBuffer(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const bool pitched = state.range(1) != 0;
  std::vector<std::int16_t> tone(48000 * 2);
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<std::int16_t>(12000 * std::sin(static_cast<double>(i / 2) * 0.03));
  engine::Mixer mixer(2);
  for (int i = 0; i < voices; ++i) {
    const int v = mixer.Play({tone.data(), tone.size() / 2}, true, 0.8f);
    if (pitched) mixer.SetRate(v, 1.0f + 0.1f * static_cast<float>(i % 7));
  }
  std::vector<std::int16_t> out(1024 * 2);
  for (auto _ : state) {
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBuffer)->Args({2, 0})->Args({14, 0})->Args({14, 1})->Args({64, 1});

}  // namespace

BENCHMARK_MAIN();
