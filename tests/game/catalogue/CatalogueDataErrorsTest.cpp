// Broken catalogue files are reported and what can be read still works.
#include <gtest/gtest.h>

#include <string>

#include "engine/serial/AssetDatabase.h"
#include "game/catalogue/BrushData.h"
#include "game/catalogue/MakeData.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/workshop/CharacterSplashData.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AssetDatabase;

// Writes one clean file and five with problems into a temporary folder. They are written in the
// constructor so that they exist before SetUp runs.
class CatalogueDataErrorsTest : public testing_support::EngineTest {
 protected:
  CatalogueDataErrorsTest() {
    dir.Write("data/VehicleBodyData/Good.json", R"({"type": "VehicleBody", "cost": 10})");
    dir.Write("data/VehicleBodyData/BadKind.json", R"({"type": "Banana", "cost": 5})");
    dir.Write("data/VehicleBodyData/BadNumber.json", R"({"type": 42, "cost": -5})");
    dir.Write("data/BrushData/OddBrush.json",
              R"({"type": "Sticker", "brushType": 7, "colour": "#12345"})");
    dir.Write("data/CharacterSplashData/Lost.json", R"({"entrancePos": 3})");
    // "Ghost" names no file and is placed first on purpose: a lookup that falls back to the first
    // entry then has to step over the gap it leaves.
    dir.Write("data/MakeData/Make.json",
              R"({"Bodies": ["Ghost", "Good", "BadKind"], "stickerBrushes": ["OddBrush"]})");
    assetsDir = dir.path();
  }
  testing_support::TempDir dir;
};

// Plain substring search: one error that contains the file name anywhere is enough.
bool Mentions(const std::vector<std::string>& errors, const std::string& file) {
  for (const auto& e : errors)
    if (e.find(file) != std::string::npos) return true;
  return false;
}

TEST_F(CatalogueDataErrorsTest, ProblemsAreReportedAndEveryAssetStillLoadsWithSafeValues) {
  for (const char* file :
       {"BadKind.json", "BadNumber.json", "OddBrush.json", "Lost.json", "Make.json"})
    EXPECT_TRUE(Mentions(errors, file)) << file;
  EXPECT_FALSE(Mentions(errors, "Good.json"));

  auto* badNumber = AssetDatabase::Get<zk::VehicleBodyData>("BadNumber");
  ASSERT_NE(badNumber, nullptr);
  EXPECT_EQ(badNumber->Type(), zk::ItemType::Helmet) << "an unknown kind falls back";
  EXPECT_EQ(badNumber->Cost(), 0) << "a negative price is never charged";
  auto* brush = AssetDatabase::Get<zk::BrushData>("OddBrush");
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->brushType, zk::BrushType::Paint);
  EXPECT_EQ(AssetDatabase::Get<zk::CharacterSplashData>("Lost")->entrancePos,
            zk::EntrancePosition::Left);

  // The unknown entry leaves a gap that lookups step over.
  auto* make = AssetDatabase::Get<zk::MakeData>("Make");
  ASSERT_NE(make, nullptr);
  // An unknown id keeps its slot as null instead of being dropped, so the list stays as long as in
  // the file and the later entries keep their positions.
  ASSERT_EQ(make->Bodies.size(), 3u);
  EXPECT_EQ(make->Bodies[0], nullptr);
  // The list is {null, Good, BadKind}. Nothing matches "Ghost", so the fallback is the first entry
  // that is not null, at index 1.
  EXPECT_EQ(make->GetBodyById("Ghost")->Id(), "Good");
  EXPECT_EQ(make->GetBodyById("BadKind")->Id(), "BadKind");
  // The lookup goes by list, not by brushType: this brush fell back to Paint, yet it is still
  // found among the stickers. As the sole entry it answers any id.
  EXPECT_EQ(make->GetStickerById("anything"), brush);
  EXPECT_EQ(make->GetWheelById("anything"), nullptr) << "an empty list yields nothing";
}

}  // namespace
