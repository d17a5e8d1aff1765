#include "engine/platform/RecordQueue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

std::string Rec(int n) {
  return "{\"seq\":" + std::to_string(n) + "}";
}

std::vector<std::string> FileLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST(RecordQueue, AFullQueueDropsTheOldestByCountAndByBytes) {
  testing_support::TempDir dir;
  const std::filesystem::path file = std::filesystem::path(dir.path()) / "q.jsonl";
  {
    engine::RecordQueue q(file, 3, 1 << 20);
    std::size_t dropped = 0, total = 0;
    for (int i = 1; i <= 5; ++i) {
      ASSERT_TRUE(q.Push(Rec(i), &dropped));
      total += dropped;
    }
    EXPECT_EQ(total, 2u);
    EXPECT_EQ(q.Front(10), (std::vector<std::string>{Rec(3), Rec(4), Rec(5)}));
    EXPECT_EQ(FileLines(file), q.Front(10));
  }
  {
    // Each record is 10 bytes with its newline: 25 bytes hold two.
    engine::RecordQueue q(std::filesystem::path(dir.path()) / "b.jsonl", 100, 25);
    for (int i = 1; i <= 4; ++i) ASSERT_TRUE(q.Push(Rec(i)));
    EXPECT_EQ(q.Front(10), (std::vector<std::string>{Rec(3), Rec(4)}));
    EXPECT_LE(q.bytes(), 25u);
    // Larger than the whole queue may be: refused, nothing lost.
    EXPECT_FALSE(q.Push("{\"text\":\"" + std::string(40, 'x') + "\"}"));
    EXPECT_EQ(q.size(), 2u);
  }
}

TEST(RecordQueue, SurvivesARestartAndDeliveredRecordsLeaveTheFile) {
  testing_support::TempDir dir;
  const std::filesystem::path file = std::filesystem::path(dir.path()) / "analytics" / "q.jsonl";
  {
    engine::RecordQueue q(file, 10, 1 << 20);
    q.Open();
    for (int i = 1; i <= 4; ++i) q.Push(Rec(i));
  }
  engine::RecordQueue again(file, 10, 1 << 20);
  EXPECT_EQ(again.Open(), 0u);
  EXPECT_EQ(again.Front(2), (std::vector<std::string>{Rec(1), Rec(2)}));
  again.PopFront(2);
  EXPECT_EQ(FileLines(file), (std::vector<std::string>{Rec(3), Rec(4)}));
}

TEST(RecordQueue, ADamagedFileKeepsEveryWholeRecord) {
  testing_support::TempDir dir;
  // Garbage, a non-object, and a last line torn off mid-write.
  const std::string text =
      Rec(1) + "\n" + "\x01\x02garbage\n" + "[1,2]\n" + Rec(2) + "\n" + "{\"seq\":3,\"na";
  const std::filesystem::path file = dir.Write("q.jsonl", text);
  engine::RecordQueue q(file, 10, 1 << 20);
  EXPECT_EQ(q.Open(), 3u);
  EXPECT_EQ(q.Front(10), (std::vector<std::string>{Rec(1), Rec(2)}));
  // Written back whole, so the next record starts on its own line.
  q.Push(Rec(4));
  EXPECT_EQ(FileLines(file), (std::vector<std::string>{Rec(1), Rec(2), Rec(4)}));
  // Lines that are not single JSON objects are refused.
  EXPECT_FALSE(q.Push("{\"a\":1}\n{\"b\":2}"));
  EXPECT_FALSE(q.Push("plain text"));
}

}  // namespace
