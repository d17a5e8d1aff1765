// Save file benchmark: load and save a profile with 20 painted vehicles (paint jobs of
// 512 × 256 pixels as Base64 PNG) with the game's save code, against a raw nlohmann parse and
// dump of the same JSON in the same run. Goal: the game's load and save each ≤ 2× the raw ones.
// BM_ReaderMemory/<shape> measures the heap the reader holds at its peak per MB of file (counter
// "peak_MB_per_file_MB"), for the real profile and for hostile shapes of about 20 MB.
//
//   build/release/bench/save_bench --benchmark_min_time=1
//   build/release/bench/save_bench --benchmark_filter=Memory
#include <benchmark/benchmark.h>
#include <spng.h>
#include <stdlib.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/SaveJson.h"
#include "game/core/SaveStore.h"

// Heap accounting for the memory benchmark: every allocation is counted with its size.
namespace heap {
// Bytes requested through operator new and not yet deleted. Memory taken straight from malloc,
// such as inside a C library, does not appear here.
std::atomic<std::int64_t> live{0};
std::atomic<std::int64_t> peak{0};
// Takes a negative n for a release. With 100 live and a peak of 120, adding 50 gives 150 and
// raises the peak to 150. If another thread changes the peak first, the failed exchange reloads p,
// and the loop ends once the stored peak is at least as high as now.
void Add(std::int64_t n) {
  const std::int64_t now = live.fetch_add(n) + n;
  std::int64_t p = peak.load();
  while (now > p && !peak.compare_exchange_weak(p, now)) {
  }
}
}  // namespace heap

// Puts the size in a 16-byte header in front of the block, so that delete can subtract the right
// amount. The header is 16 bytes and not 8 so that the returned pointer keeps malloc's usual
// 16-byte alignment. Only the n bytes asked for are counted, not the header.
void* operator new(std::size_t n) {
  void* p = std::malloc(n + 16);
  if (p == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  heap::Add(static_cast<std::int64_t>(n));
  return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  // Steps back to the pointer malloc returned. The size has to be read before the block is freed.
  void* base = static_cast<char*>(p) - 16;
  heap::Add(-static_cast<std::int64_t>(*static_cast<std::size_t*>(base)));
  std::free(base);
}
// The compiler may call this form when it knows the size. It must be replaced too, so that both
// forms go through the header.
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace {

// A paint job as the painter makes one: a base coat, soft brush strokes, stickers with hard edges.
std::vector<std::uint8_t> PaintPixels(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  const std::uint8_t base[3] = {static_cast<std::uint8_t>(rng() % 256),
                                static_cast<std::uint8_t>(rng() % 256),
                                static_cast<std::uint8_t>(rng() % 256)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = base[0];
      // Green grows by one every four rows and wraps at 256: a base of 250 at row 100 gives 275,
      // stored as 19.
      p[1] = static_cast<std::uint8_t>(base[1] + y / 4);
      p[2] = base[2];
      p[3] = 255;
    }
  for (int stroke = 0; stroke < 60; ++stroke) {
    float cx = static_cast<float>(rng() % w), cy = static_cast<float>(rng() % h);
    const float r = 4.0f + static_cast<float>(rng() % 20);
    const std::uint8_t col[3] = {static_cast<std::uint8_t>(rng() % 256),
                                 static_cast<std::uint8_t>(rng() % 256),
                                 static_cast<std::uint8_t>(rng() % 256)};
    // The step between two stamps of the brush, from -4 to 4 pixels on each axis.
    const float dx = static_cast<float>(static_cast<int>(rng() % 9) - 4);
    const float dy = static_cast<float>(static_cast<int>(rng() % 9) - 4);
    for (int step = 0; step < 40; ++step, cx += dx, cy += dy)
      for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
          // Strokes can start near an edge and run out of the picture, so every pixel is checked
          // before it is addressed.
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
          if (d > r) continue;
          // 1 at the centre and 0 at the rim. With r 10 and d 5 it is 0.5, so a channel of 200
          // under a colour of 100 becomes 150. The check above keeps it from going negative, and r
          // is at least 4, so the division is defined.
          const float a = 1.0f - d / r;  // soft edge
          std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
          for (int c = 0; c < 3; ++c)
            p[c] = static_cast<std::uint8_t>(static_cast<float>(p[c]) * (1 - a) +
                                             static_cast<float>(col[c]) * a);
        }
  }
  return px;
}

// Encodes 8-bit RGBA into memory. An encoding error gives an empty string.
std::string EncodePng(const std::vector<std::uint8_t>& px, int w, int h) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  // Must be set before encoding, since it tells libspng to keep the output in a buffer of its own
  // for spng_get_png_buffer to hand over.
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(w);
  ihdr.height = static_cast<std::uint32_t>(h);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx, &ihdr);
  int err = spng_encode_image(ctx, px.data(), px.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  std::size_t size = 0;
  void* png = err == 0 ? spng_get_png_buffer(ctx, &size, &err) : nullptr;
  std::string out(static_cast<const char*>(png), png ? size : 0);
  // The caller owns the buffer libspng returns and releases it with free; it came from malloc, not
  // from operator new.
  std::free(png);
  spng_ctx_free(ctx);
  return out;
}

// Turns each 3 bytes into 4 characters of 6 bits: "Man" becomes "TWFu". The casts to unsigned char
// keep bytes above 127 from being sign-extended into the other bits.
std::string Base64(const std::string& bytes) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // The exact output length, rounded up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One or two bytes are left over. They are padded with zero bits and "=" fills the group, so "M"
  // becomes "TQ==".
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Builds the same profile on each call. The order matters: vehicles come first, then Repair, then
// the unlocks, stats, inventory and events, which are dereferenced here without being created in
// this function.
zk::GameSave4 Profile() {
  zk::GameSave4 g;
  g.saveVersion = 4;
  g.selectedLanguage = "en";
  g.hasAgreedToTerms = true;
  g.selectedVehiclePosition = 3;
  g.coinCount = 12345;
  g.lastLaunchTimestamp = 1712345678;
  g.vehicles.emplace();
  for (int i = 0; i < 20; ++i) {
    zk::VehicleDNA v;
    v.saveSlotPosition = i;
    v.teamId = "Team_" + std::to_string(i % 6);
    v.bodyId = "Body_" + std::to_string(i % 9);
    v.wheelFrontId = "Wheel_" + std::to_string(i % 7);
    v.wheelBackId = "Wheel_" + std::to_string((i + 3) % 7);
    for (int s = 0; s < 4; ++s) v.parts.push_back({s, "Part_" + std::to_string((i + s) % 12)});
    v.helmetId = "Helmet_" + std::to_string(i % 5);
    // A different seed, 1 to 20, for each vehicle, so no two vehicles share a generator sequence
    // for their paint job.
    v.skinB64 = Base64(EncodePng(PaintPixels(512, 256, static_cast<unsigned>(i + 1)), 512, 256));
    g.vehicles->push_back(std::move(v));
  }
  // Has to stay ahead of the code below, which relies on the nested records being present.
  zk::SaveStore::Repair(g);
  for (int l = 0; l < 30; ++l) {
    // Six levels to a group: l = 7 gives "Level_2_2", and the 30 names run from "Level_1_1" to
    // "Level_5_6".
    const std::string name = "Level_" + std::to_string(l / 6 + 1) + "_" + std::to_string(l % 6 + 1);
    g.unlocks->unlockedSingleRaceLevels->push_back(name);
    g.stats->levelStats.Set(name, zk::LevelStats{l + 3, l + 2, l % 4, l % 5 + 1,
                                                 30.0f + static_cast<float>(l) * 1.37f, l * 2});
  }
  for (const char* cup : {"Cup_Sunny", "Cup_Snowy", "Cup_Spooky", "Cup_Space"}) {
    g.unlocks->unlockedCups->push_back(cup);
    g.stats->cupStats.Set(cup, zk::CupStats{4, 2});
  }
  for (int i = 0; i < 20; ++i) {
    zk::VehicleStats vs;
    vs.cupStats.Set("Cup_Sunny", zk::CupStats{2, 1});
    vs.hasChanged = i % 3 == 0;
    g.stats->vehicleStats.Set("Vehicle_Slot_" + std::to_string(i), vs);
  }
  for (int i = 0; i < 12; ++i) {
    g.inventory->ownedParts->push_back("Part_" + std::to_string(i));
    g.inventory->ownedBodies->push_back("Body_" + std::to_string(i % 9));
  }
  g.inventory->ownedSlots = 6;
  g.seasonalEvents->viewedEventKeys = {"halloween2024", "winter2024"};
  return g;
}

// Built on the first call and then shared by the benchmarks. It is const because they all have to
// measure the same data.
const zk::GameSave4& TheProfile() {
  static const zk::GameSave4 profile = Profile();
  return profile;
}

// Serialises the shared profile once. Being a static initialiser, the lambda also prints its size
// line only once, and to stderr, so it stays out of the results on stdout.
const std::string& TheText() {
  static const std::string text = [] {
    std::string t = zk::SaveJson::Write(TheProfile());
    std::size_t skin = TheProfile().vehicles->front().skinB64->size();
    std::fprintf(stderr, "profile: %zu bytes of JSON; a paint job is %zu bytes of Base64\n",
                 t.size(), skin);
    return t;
  }();
  return text;
}

// Uses the length of the JSON text for loading and saving alike, so the throughput figures compare
// directly between the game's code and the raw library.
void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(TheText().size()));
}

// The game's load: parse, read the records, repair, (no migration for version 4).
void BM_GameLoad(benchmark::State& state) {
  const zk::SaveStore store;
  const std::string& text = TheText();
  // The result is destroyed at the end of each pass, so the time includes freeing it. The raw
  // parse benchmarks do the same with their tree.
  for (auto _ : state) {
    zk::SaveLoadResult r = store.ReadSave(text);
    benchmark::DoNotOptimize(r);
  }
  SetBytes(state);
}

void BM_RawNlohmannParse(benchmark::State& state) {
  const std::string& text = TheText();
  for (auto _ : state) {
    nlohmann::json j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  SetBytes(state);
}

// The ordered variant keeps members in file order instead of sorting them by key, so its objects
// are stored differently from those of the plain parse.
void BM_RawNlohmannOrderedParse(benchmark::State& state) {
  const std::string& text = TheText();
  for (auto _ : state) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  SetBytes(state);
}

// The game's save text.
void BM_GameSave(benchmark::State& state) {
  const zk::GameSave4& g = TheProfile();
  for (auto _ : state) {
    std::string t = zk::SaveJson::Write(g);
    benchmark::DoNotOptimize(t);
  }
  SetBytes(state);
}

void BM_RawNlohmannDump(benchmark::State& state) {
  // Parsed before the loop, so only turning the finished tree into text is timed. The 2 in dump is
  // the indent width.
  const nlohmann::json j = nlohmann::json::parse(TheText());
  for (auto _ : state) {
    std::string t = j.dump(2);
    benchmark::DoNotOptimize(t);
  }
  SetBytes(state);
}

// Whole file operations as DataManager does them: read + load, and write atomically with fsync.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::string t = (std::filesystem::temp_directory_path() / "zk-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs the writable buffer of t.
    // Path is set only if the folder was created.
    if (::mkdtemp(t.data())) path = t;
  }
  ~TempFolder() {
    // With an error code remove_all reports failure through ec instead of throwing
    // filesystem_error, which would end the program if it left a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void BM_GameLoadFile(benchmark::State& state) {
  TempFolder dir;
  const zk::SaveStore store;
  // One save before the loop gives LoadSave a file to read; writing it is not timed.
  store.WriteSave(dir.path, TheProfile());
  for (auto _ : state) {
    zk::SaveLoadResult r = store.LoadSave(dir.path);
    benchmark::DoNotOptimize(r);
  }
  SetBytes(state);
}

void BM_GameSaveFile(benchmark::State& state) {
  TempFolder dir;
  const zk::SaveStore store;
  for (auto _ : state) benchmark::DoNotOptimize(store.WriteSave(dir.path, TheProfile()));
  SetBytes(state);
}

// Files for the memory benchmark: the real profile, and about 20 MB of the shapes that cost a tree
// reader most per byte.
std::string MemoryShape(int shape) {
  constexpr std::size_t kSize = 20u << 20;
  std::string t;
  switch (shape) {
    case 0:
      return TheText();
    case 1:  // many level records
      t = R"({"saveVersion": 4, "stats": {"levelStats": {)";
      // The number in the key makes each record distinct, so none replaces another. The first
      // record gets no comma.
      for (int i = 0; t.size() < kSize; ++i)
        t += (i ? "," : "") + std::string("\"L") + std::to_string(i) +
             R"(": {"numPlays": 3, "numFinishes": 2, "starCount": 1, "highestPosition": 2, )"
             R"("fastestTime": 41.5, "coinsCollected": 9})";
      return t + "}}}";
    case 2:  // a long array of small numbers in an unknown member
      t = R"({"saveVersion": 4, "junk": [0)";
      while (t.size() < kSize) t += ",0";
      return t + "]}";
    default:  // a long list of short owned ids
      t = R"({"saveVersion": 4, "inventory": {"ownedParts": ["a")";
      while (t.size() < kSize) t += ",\"a\"";
      return t + "]}}";
  }
}

void BM_ReaderMemory(benchmark::State& state) {
  const zk::SaveStore store;
  const std::string text = MemoryShape(static_cast<int>(state.range(0)));
  double perMb = 0;
  for (auto _ : state) {
    const std::int64_t before = heap::live.load();
    // Lowers the peak to the present level. Otherwise it would still hold the high point of
    // building the text or of an earlier run. The text itself is already live and so is not part
    // of the difference.
    heap::peak.store(before);
    {
      zk::SaveLoadResult r = store.ReadSave(text);
      benchmark::DoNotOptimize(r);
    }
    // The peak outlives r, so it can be read after the inner block has freed the result. Growth of
    // 60 MB on a 20 MB text gives 3.0.
    perMb = static_cast<double>(heap::peak.load() - before) / static_cast<double>(text.size());
  }
  state.counters["file_MB"] = static_cast<double>(text.size()) / (1 << 20);
  state.counters["peak_MB_per_file_MB"] = perMb;
}

BENCHMARK(BM_GameLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawNlohmannParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawNlohmannOrderedParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawNlohmannDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameLoadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSaveFile)->Unit(benchmark::kMillisecond);
// Arguments 0 to 3 select the four shapes. One iteration is enough, because the result is a peak
// and not an average of times.
BENCHMARK(BM_ReaderMemory)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
