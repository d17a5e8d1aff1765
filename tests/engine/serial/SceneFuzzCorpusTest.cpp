// Replays the scene and track data fuzz corpus (fuzz/corpus/scene) through the fuzz target's own
// entry function with the game's data, so that CI (g++, no libFuzzer) checks every seed and every
// finding kept there; plus truncations and byte flips of each seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/serial/SceneFuzz.h"
#include "tests/support/EngineFixture.h"

namespace {

std::vector<std::filesystem::path> CorpusFiles() {
  std::vector<std::filesystem::path> files;
  const auto corpus =
      std::filesystem::path(ZK_TEST_DATA_DIR) / ".." / ".." / "fuzz" / "corpus" / "scene";
  for (const auto& e : std::filesystem::directory_iterator(corpus))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string FuzzOnce(const std::string& bytes) {
  return engine::FuzzSceneReader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

class SceneFuzzCorpusTest : public testing_support::EngineTest {
 protected:
  SceneFuzzCorpusTest() {
    assetsDir = ZK_ASSETS_DIR;
    drawHeadless = false;
  }
};

TEST_F(SceneFuzzCorpusTest, EverySeedBuildsOrIsRefusedWithItsFile) {
  const auto files = CorpusFiles();
  ASSERT_GE(files.size(), 10u);
  for (const auto& f : files) EXPECT_EQ(FuzzOnce(Read(f)), "") << f;
}

TEST_F(SceneFuzzCorpusTest, TruncationsAndFlipsOfEverySeed) {
  std::mt19937 rng(2026);
  for (const auto& f : CorpusFiles()) {
    const std::string seed = Read(f);
    if (seed.size() > 4096) continue;  // the large track seed is covered whole above
    for (int k = 0; k < 8; ++k) {
      std::string m = seed.substr(0, rng() % (seed.size() + 1));
      if (!m.empty() && k % 2 == 1) m[rng() % m.size()] = static_cast<char>(rng() % 256);
      ASSERT_EQ(FuzzOnce(m), "") << f << " mutation " << k;
    }
  }
}

}  // namespace
