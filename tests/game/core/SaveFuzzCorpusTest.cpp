// Replays the save reader's fuzz corpus (fuzz/corpus/save) through the fuzz target's own entry
// function, so that CI (g++, no libFuzzer) checks every seed and every finding kept there; plus a
// small deterministic mutation pass over the seeds.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/core/SaveFuzz.h"
#include "tests/game/core/SaveTestUtil.h"

namespace zk {
namespace {

// The hand-kept corpus and the ordinary save test files both serve as seeds; names starting with a
// dot are skipped. The list is sorted because directory iteration has no defined order, and the
// mutation test draws from one random stream across all files, so another order would give each
// seed other mutations.
std::vector<std::filesystem::path> CorpusFiles() {
  std::vector<std::filesystem::path> files;
  const auto corpus =
      std::filesystem::path(ZK_TEST_DATA_DIR) / ".." / ".." / "fuzz" / "corpus" / "save";
  for (const auto& dir : {corpus, test::SavesDataDir()})
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.is_regular_file() && e.path().filename().string().front() != '.')
        files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// An empty string means the properties held; anything else fails the caller's comparison and is
// printed by it.
std::string RunFuzz(const std::string& bytes) {
  return FuzzSaveReader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(SaveFuzzCorpus, EverySeedHoldsTheProperties) {
  const auto files = CorpusFiles();
  // Without this floor an empty directory would let the loop below pass without checking anything.
  ASSERT_GE(files.size(), 15u);
  for (const auto& f : files) EXPECT_EQ(RunFuzz(test::ReadBytes(f)), "") << f;
}

TEST(SaveFuzzCorpus, TruncationsAndMutationsOfEverySeed) {
  std::mt19937 rng(2024);
  const char interesting[] = {'{', '}', '[', ']', '"',  ',',    ':',    '\\', '0',
                              '9', '-', 'e', ' ', '\0', '\x80', '\xff', 'n',  't'};
  for (const auto& f : CorpusFiles()) {
    const std::string seed = test::ReadBytes(f);
    if (seed.empty()) continue;
    // Limits the cuts to 400 per seed: 1000 bytes give step 3 and 334 cuts, while 399 bytes are
    // cut at each position.
    const std::size_t step = seed.size() / 400 + 1;
    for (std::size_t n = 0; n < seed.size(); n += step)
      ASSERT_EQ(RunFuzz(seed.substr(0, n)), "") << f << " cut at " << n;
    for (int i = 0; i < 300; ++i) {
      std::string m = seed;
      const int edits = 1 + static_cast<int>(rng() % 3);
      for (int k = 0; k < edits; ++k) {
        const std::size_t at = rng() % m.size();
        switch (rng() % 3) {
          case 0:
            m[at] = interesting[rng() % sizeof interesting];
            break;
          case 1:
            m.erase(at, 1 + rng() % 8);
            break;
          default:
            m.insert(at, 1, interesting[rng() % sizeof interesting]);
            break;
        }
        // The next edit takes a remainder by m.size(), so m must not stay empty after an erase.
        if (m.empty()) m = "{";
      }
      ASSERT_EQ(RunFuzz(m), "") << f << " mutation " << i << ":\n" << m;
    }
  }
}

}  // namespace
}  // namespace zk
