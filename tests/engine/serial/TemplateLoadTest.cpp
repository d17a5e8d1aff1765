/*
 * Checks loading a template by an operation that Start returns unfinished and that one frame
 * completes, whether or not the template exists.
 */
#include "engine/serial/TemplateLoadOperation.h"

#include <gtest/gtest.h>

#include "engine/serial/AssetDatabase.h"
#include "engine/serial/Template.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

class TemplateLoadTest : public testing_support::EngineTest {
 protected:
  TemplateLoadTest() {
    dir.Write("templates/Track.json", R"({"name": "Track"})");
    assetsDir = dir.path();
  }
  testing_support::TempDir dir;
};

TEST_F(TemplateLoadTest, LoadsOnALaterFrameAndCanBeReleased) {
  auto op = engine::TemplateLoadOperation::Start("Track");
  EXPECT_FALSE(op->isDone());
  Frames(1);
  ASSERT_TRUE(op->isDone());
  ASSERT_TRUE(op->succeeded());
  // Kept across the release so that the second load can be compared with it by address, not by
  // content.
  engine::Template* t = op->result();
  EXPECT_TRUE(engine::AssetDatabase::IsTemplateLoaded("Track"));
  engine::AssetDatabase::ReleaseTemplate("Track");
  EXPECT_FALSE(engine::AssetDatabase::IsTemplateLoaded("Track"));
  // The same object comes back when it is read again, so held pointers stay valid.
  auto again = engine::TemplateLoadOperation::Start("Track");
  Frames(1);
  EXPECT_EQ(again->result(), t);
}

// A failed load still counts as done, so code that waits on isDone doesn't wait forever; success
// has to be asked for separately.
TEST_F(TemplateLoadTest, AMissingTemplateFails) {
  auto op = engine::TemplateLoadOperation::Start("Nope");
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->succeeded());
}

}  // namespace
