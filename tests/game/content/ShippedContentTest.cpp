// The shipped data with the art and sound made from it at build time: everything the data names
// resolves to something that loads, so no screen ever meets a missing picture, pose or sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/AssetDatabase.h"
#include "game/catalogue/BrushData.h"
#include "game/catalogue/HelmetData.h"
#include "game/catalogue/MakeData.h"
#include "game/catalogue/PartData.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/catalogue/WheelData.h"
#include "game/results/CupData.h"
#include "game/results/WorldData.h"
#include "game/workshop/CharacterSplashData.h"
#include "game/workshop/TeamMakeData.h"
#include "game/workshop/TeamMenuData.h"
#include "game/workshop/TeamRaceData.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetDatabase;
using engine::SkeletonData;
using engine::Sprite;

// The shipped data with the generated output, where the art and sound live.
class ShippedContentTest : public testing_support::EngineTest {
 protected:
  // Set in the constructor because gtest calls SetUp after it, and the inherited SetUp loads the
  // data from these directories.
  ShippedContentTest() {
    assetsDir = ZK_ASSETS_DIR;
    generatedDir = ZK_GENERATED_DIR;
  }

  // Needs at least one loaded MakeData, since front() requires a non-empty list;
  // ShippedDataLoadsWithoutErrors asserts that there is exactly one. The reference is to the asset
  // itself, not to the temporary list.
  const zk::MakeData& Make() { return *AssetDatabase::GetAll<zk::MakeData>().front(); }
};

// A picture that is named and actually loads.
::testing::AssertionResult Drawable(const Sprite* s) {
  // The checks run from the outside in, because each one dereferences what the one before has
  // established. The first failure is returned with its reason, which EXPECT_TRUE then prints.
  if (!s) return ::testing::AssertionFailure() << "no sprite";
  if (!s->texture()) return ::testing::AssertionFailure() << s->name() << ": " << s->texturePath;
  const auto r = s->rect();
  // A rectangle may touch the edge but not cross it: in a picture 256 wide, x = 200 with width 56
  // passes and width 57 fails.
  if (r.width <= 0 || r.height <= 0 || r.x + r.width > s->texture()->width() ||
      r.y + r.height > s->texture()->height())
    return ::testing::AssertionFailure() << s->name() << ": rectangle outside its picture";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult HasAnimations(const SkeletonData* d,
                                         const std::vector<std::string>& names) {
  // A missing skeleton fails even for an empty list of names; otherwise the first animation not
  // found is the one reported.
  if (!d) return ::testing::AssertionFailure() << "no skeleton";
  for (const auto& n : names)
    if (!d->FindAnimation(n)) return ::testing::AssertionFailure() << d->name() << ": no " << n;
  return ::testing::AssertionSuccess();
}

// Takes its own copy to change. The lambda receives unsigned char because std::tolower is
// undefined for negative char values.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

TEST_F(ShippedContentTest, ShippedDataLoadsWithoutErrors) {
  EXPECT_TRUE(initialised);
  // The message is evaluated only when the check fails, so front() is not reached on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(AssetDatabase::GetAll<zk::MakeData>().size(), 1u);
}

TEST_F(ShippedContentTest, EverySpriteAndEverySkeletonPartPictureLoads) {
  for (const Sprite* s : AssetDatabase::GetAll<Sprite>()) EXPECT_TRUE(Drawable(s));
  for (const SkeletonData* d : AssetDatabase::GetAll<SkeletonData>()) {
    // A part without a sprite name has no picture to check and is passed over.
    for (const auto& p : d->parts)
      if (!p.sprite.empty()) {
        EXPECT_TRUE(Drawable(AssetDatabase::Get<Sprite>(p.sprite))) << d->name() << "/" << p.name;
      }
    for (const auto& skin : d->skins)
      for (const auto& p : skin.parts) {
        // A negative index cannot point at a part of the skeleton, so the message prints the part
        // name that goes with it.
        EXPECT_GE(p.partIndex, 0) << d->name() << "/" << skin.name << "/" << p.part;
        // The sprite of a skin part may be unset or empty; both count as nothing to load.
        if (p.sprite && !p.sprite->empty()) {
          EXPECT_TRUE(Drawable(AssetDatabase::Get<Sprite>(*p.sprite)))
              << d->name() << "/" << skin.name;
        }
      }
    // Timelines refer to parts in the same way, so an animation must not move a part that has no
    // index.
    for (const auto& a : d->animations)
      for (const auto& t : a.timelines)
        EXPECT_GE(t.partIndex, 0) << d->name() << "/" << a.name << "/" << t.part;
  }
  // Looked at again after the loops, so errors reported while the pictures were being requested
  // count as well.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShippedContentTest, EveryCatalogueItemHasItsPictures) {
  const zk::MakeData& m = Make();
  for (auto* w : m.Wheels) EXPECT_TRUE(Drawable(w->selectionImage)) << w->Id();
  for (auto* p : m.parts) EXPECT_TRUE(Drawable(p->selectionImage)) << p->Id();
  for (auto* h : m.Helmets) EXPECT_TRUE(Drawable(h->selectionImage)) << h->Id();
  // A copy, so that adding the sticker brushes leaves the asset's own list as it was.
  std::vector<zk::BrushData*> brushes = m.paintBrushes;
  brushes.insert(brushes.end(), m.stickerBrushes.begin(), m.stickerBrushes.end());
  for (auto* b : brushes) {
    EXPECT_TRUE(Drawable(b->brush)) << b->Id();
    ASSERT_FALSE(b->brushUI.layers.empty()) << b->Id();
    // Layers and tint entries must match in number, one entry for each layer.
    EXPECT_EQ(b->brushUI.layersToTint.size(), b->brushUI.layers.size()) << b->Id();
    for (auto* layer : b->brushUI.layers) EXPECT_TRUE(Drawable(layer)) << b->Id();
  }
  // Every body has its factory and blank finish for the vehicle templates to use.
  for (auto* b : m.Bodies) {
    // These sprites are found by a name built from the id: a body with the id Van needs VanBody
    // and VanBodyBlank.
    EXPECT_TRUE(Drawable(AssetDatabase::Get<Sprite>(b->Id() + "Body"))) << b->Id();
    EXPECT_TRUE(Drawable(AssetDatabase::Get<Sprite>(b->Id() + "BodyBlank"))) << b->Id();
  }
}

// The world screen, the unlock screen and the cup loading picture show these.
TEST_F(ShippedContentTest, EveryWorldAndCupHasItsPicture) {
  const auto worlds = AssetDatabase::GetAll<zk::WorldData>();
  // The number of worlds is fixed here, so adding or removing one means changing this line too.
  EXPECT_EQ(worlds.size(), 4u);
  for (const zk::WorldData* w : worlds) EXPECT_TRUE(Drawable(w->WorldSelectImage)) << w->name();
  for (const zk::CupData* c : AssetDatabase::GetAll<zk::CupData>())
    EXPECT_TRUE(Drawable(c->CupSprite())) << c->name();
}

TEST_F(ShippedContentTest, EveryTeamsCharactersPoseAsTheScreensAsk) {
  // Both characters of a team need the whole list, since left and right are checked against the
  // same names.
  const std::vector<std::string> menuPoses = {"idle",      "pose",          "pose_idle",
                                              "team_call", "team_response", "celebration",
                                              "lean_in",   "title_wave"};
  const zk::MakeData& m = Make();
  for (auto* menu : m.teamsMenuData) {
    EXPECT_TRUE(Drawable(menu->maskTeamSelect)) << menu->name();
    EXPECT_TRUE(HasAnimations(menu->charLeft, menuPoses)) << menu->name();
    EXPECT_TRUE(HasAnimations(menu->charRight, menuPoses)) << menu->name();
  }
  for (auto* make : m.teamsMakeData) {
    // The make data is held to only two of the menu poses.
    EXPECT_TRUE(HasAnimations(make->charLeft, {"idle", "lean_in"})) << make->name();
    EXPECT_TRUE(HasAnimations(make->charRight, {"idle", "lean_in"})) << make->name();
    // Each of the five tools is its own skeleton with an animation called anim.
    for (auto* tool :
         {make->sprayAnim, make->spannerAnim, make->polishAnim, make->leverAnim, make->blowerAnim})
      EXPECT_TRUE(HasAnimations(tool, {"anim"})) << make->name();
  }
  // Seated teams wear the chosen helmet: one skin per helmet, named by its id in lower case.
  for (auto* race : AssetDatabase::GetAll<zk::TeamRaceData>()) {
    // Has to stop the test on failure, because the skeleton is dereferenced for each helmet below.
    ASSERT_TRUE(HasAnimations(race->vehicleSkeleton, {"idle", "accelerate", "decelerate"}))
        << race->name();
    for (auto* h : m.Helmets)
      EXPECT_NE(race->vehicleSkeleton->FindSkin(Lower(h->Id())), nullptr)
          << race->name() << " " << h->Id();
  }
  for (auto* splash : AssetDatabase::GetAll<zk::CharacterSplashData>()) {
    // The animation name comes from the splash data itself, so this checks that the data agrees
    // with its own skeleton.
    const auto& ref = splash->referenceAnimation;
    EXPECT_TRUE(HasAnimations(ref.skeletonData, {ref.animationName})) << splash->name();
  }
}

TEST_F(ShippedContentTest, EverySoundPlayedByNameIsAClipWithSound) {
  // Names must match exactly, including the spaces in the two crash sounds.
  const char* ids[] = {// race, results, unlocks
                       "trophy", "unlock", "banana", "crate_collect", "chequered_flag",
                       "crowd_start", "crowd_end", "metal crash_1",
                       // the workshop
                       "drop_stickers", "arm_bodies", "arms_paint_cans", "arms_parts",
                       "arms_stickers", "arms_wheels_1", "arms_wheels_2", "horn", "cant_buy",
                       "drop_accessories_heavy", "drop_accessories_light",
                       "drop_accessories_medium", "drop_body", "drop_wheels", "select_paint",
                       "select_parts", "select_stickers", "select_wheels", "till",
                       // driving
                       "engine", "boost", "coin", "jump", "land", "log crash_1"};
  for (const char* id : ids) {
    auto* clip = AssetDatabase::Get<engine::AudioClip>(id);
    ASSERT_NE(clip, nullptr) << id;
    // Lengths are in seconds, and both limits are exclusive.
    EXPECT_GT(clip->length(), 0.05f) << id;
    EXPECT_LT(clip->length(), 3.0f) << id << ": effects stay short";
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Art or a recipe added without its data asset would never reach the game.
TEST_F(ShippedContentTest, EveryAuthoredSourceHasItsAsset) {
  // Collected once up front, so each source file below needs only a lookup.
  std::set<std::string> textures;
  for (const Sprite* s : AssetDatabase::GetAll<Sprite>()) textures.insert(s->texturePath);
  const fs::path art = fs::path(ZK_ASSETS_DIR) / "art";
  for (const auto& e : fs::recursive_directory_iterator(art)) {
    if (e.path().extension() != ".svg") continue;
    // Sources are drawings but sprites name the built picture: art/karts/wheel.svg becomes
    // karts/wheel.png, and is looked up as art/karts/wheel.png.
    const std::string rel = fs::relative(e.path(), art).replace_extension(".png").string();
    EXPECT_TRUE(textures.count("art/" + rel)) << rel << " has no Sprite asset";
  }
  std::ifstream recipes(fs::path(ZK_ASSETS_DIR) / "audio" / "recipes.txt");
  // Without this, an unreadable file would give no lines and the loop would pass without checking
  // anything.
  ASSERT_TRUE(recipes.good());
  for (std::string line; std::getline(recipes, line);) {
    if (line.empty() || line.front() == '#') continue;
    // The file name is the part before the first bar; without a bar, find returns npos and the
    // whole line is taken.
    std::string file = line.substr(0, line.find('|'));
    // Cuts the padding before the bar: in "boost.wav  " the last other character is at 8, so
    // everything from 9 on goes. A field of blanks gives npos, which wraps to 0 and empties the
    // string.
    file.erase(file.find_last_not_of(" \t") + 1);
    // The clip id is the bare name, without directory or extension, so boost.wav must have a clip
    // called boost.
    const std::string id = fs::path(file).stem().string();
    EXPECT_NE(AssetDatabase::Get<engine::AudioClip>(id), nullptr) << id << " has no AudioClip";
  }
}

}  // namespace
