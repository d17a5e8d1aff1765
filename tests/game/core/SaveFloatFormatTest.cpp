// Floats in the save file: the fewest digits that read back as the same single-precision value,
// ".0" after an integral value.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "game/core/SaveJson.h"
#include "game/core/SaveStore.h"

namespace zk {
namespace {

struct FloatCase {
  float value;
  const char* text;
};

TEST(SaveFloatFormat, Table) {
  const FloatCase cases[] = {
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {1.0f, "1.0"},
      {12.0f, "12.0"},
      {100.0f, "100.0"},
      {61.0f, "61.0"},
      {12.5f, "12.5"},
      {-2.5f, "-2.5"},
      {0.1f, "0.1"},
      {0.2f, "0.2"},
      {59.99f, "59.99"},
      {123.456f, "123.456"},
      {1.0f / 3.0f, "0.33333334"},
      {2.0f / 3.0f, "0.6666667"},
      {16777216.0f, "16777216.0"},
      {16777217.0f, "16777216.0"},  // not representable: the nearest float
      {1e7f, "10000000.0"},
      {1e20f, "100000000000000000000.0"},
      {1e21f, "1e+21"},
      {3.4028235e38f, "3.4028235e+38"},
      {0.000123f, "0.000123"},
      {1e-7f, "0.0000001"},
      {1.5e-8f, "1.5e-08"},
      {1.17549435e-38f, "1.1754944e-38"},
      {1e-45f, "1e-45"},
      {std::numeric_limits<float>::infinity(), "0.0"},
      {-std::numeric_limits<float>::infinity(), "0.0"},
      {std::numeric_limits<float>::quiet_NaN(), "0.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveJson::FormatFloat(c.value), c.text) << c.value;
}

int SignificantDigits(std::string_view s) {
  // Digits of the mantissa without leading and trailing zeros.
  std::string digits;
  for (char ch : s) {
    if (ch == 'e') break;
    if (ch >= '0' && ch <= '9') digits.push_back(ch);
  }
  const auto first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 1;
  const auto last = digits.find_last_not_of('0');
  return static_cast<int>(last - first + 1);
}

// Every finite float reads back bit for bit, with no more significant digits than the shortest
// round-trip text, and an integral value below 1e21 ends in ".0".
TEST(SaveFloatFormat, RoundTripsWithFewestDigits) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<std::uint32_t> bits;
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    const float v = std::bit_cast<float>(bits(rng));
    if (!std::isfinite(v)) continue;
    ++checked;
    const std::string text = SaveJson::FormatFloat(v);
    float back = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(r.ec, std::errc()) << text;
    ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v)) << text;
    char shortest[64];
    const auto s = std::to_chars(shortest, shortest + 64, v, std::chars_format::scientific);
    ASSERT_EQ(SignificantDigits(text), SignificantDigits(std::string_view(shortest, s.ptr)))
        << text;
    if (std::fabs(v) < 1e21f && v == std::trunc(v)) {
      ASSERT_TRUE(text.size() >= 2 && text.substr(text.size() - 2) == ".0") << text;
    }
    ASSERT_NE(text.find_first_of(".e"), std::string::npos) << text;  // always reads as a float
  }
  EXPECT_GT(checked, 190000);
}

// Through the whole writer and reader: a LevelStats time survives bit for bit.
TEST(SaveFloatFormat, SurvivesTheSaveFile) {
  std::mt19937 rng(777);
  std::uniform_int_distribution<std::uint32_t> bits;
  GameSave4 g;
  g.saveVersion = 4;
  SaveStore::Repair(g);  // every required member present, empty
  std::vector<float> values;
  for (int i = 0; i < 3000; ++i) {
    float v = std::bit_cast<float>(bits(rng));
    if (!std::isfinite(v)) continue;
    values.push_back(v);
    LevelStats ls;
    ls.fastestTime = v;
    g.stats->levelStats.Set("L" + std::to_string(i), ls);
  }
  const SaveStore store;
  const auto read = store.ReadSave(SaveJson::Write(g));
  ASSERT_TRUE(read.record);
  ASSERT_TRUE(read.report.problems.empty());
  std::size_t k = 0;
  for (const auto& [name, ls] : read.record->stats->levelStats)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ls.fastestTime),
              std::bit_cast<std::uint32_t>(values[k++]))
        << name;
  EXPECT_EQ(k, values.size());
}

// Numbers in a file that were not written by the game: integers, long digit strings, exponents,
// values just beyond float range.
TEST(SaveFloatFormat, ReadsAnyJsonNumber) {
  struct ReadCase {
    const char* text;
    float value;
    bool ok;
  };
  const ReadCase cases[] = {
      {"12", 12.0f, true},
      {"-3", -3.0f, true},
      {"12.50000000000000000001", 12.5f, true},
      {"0.1000000000000000055511151231257827", 0.1f, true},
      {"1E2", 100.0f, true},
      {"2.5e-3", 0.0025f, true},
      {"16777217", 16777216.0f, true},
      {"18446744073709551615", 1.8446744e19f, true},
      {"1e-50", 0.0f, true},
      {"3.40282356e38", 3.4028235e38f, true},  // rounds down to FLT_MAX
      {"3.4028236e38", 0.0f, false},           // rounds up to infinity
      {"-3.5e38", 0.0f, false},
  };
  const SaveStore store;
  for (const auto& c : cases) {
    const std::string text =
        std::string(R"({"saveVersion": 4, "stats": {"levelStats": {"L": {"fastestTime": )") +
        c.text + "}}}}";
    const auto read = store.ReadSave(text);
    ASSERT_TRUE(read.record) << c.text;
    const LevelStats* ls = read.record->stats->levelStats.Find("L");
    ASSERT_NE(ls, nullptr);
    bool wrongType = false;
    for (const auto& p : read.report.problems)
      wrongType = wrongType || (p.kind == SaveProblem::Kind::WrongType &&
                                p.path == "/stats/levelStats/L/fastestTime");
    EXPECT_EQ(wrongType, !c.ok) << c.text;
    EXPECT_EQ(ls->fastestTime, c.value) << c.text;
  }
}

}  // namespace
}  // namespace zk
