/*
 * Follows the ad service from the first request to the coins paid, mostly against a fake provider
 * that logs each load with the configuration in force and lets the test end an ad by hand. The
 * fake answers through the main-thread queue, so a test has to run frames before an ad is ready.
 * Offers go through RewardAdPanel, which opens on a due ask with an ad ready; otherwise the
 * continuation runs at once. Two AdsTest cases use the shipped house provider instead, and the
 * last fixture writes screenshots when an environment variable names a folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/HouseAdProvider.h"
#include "engine/platform/MainThread.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameConfigData.h"
#include "game/core/PlayerData.h"
#include "game/services/AdManager.h"
#include "game/services/NativeAdBillboard.h"
#include "game/services/NativeAdInstance.h"
#include "game/services/RewardAdInstance.h"
#include "game/services/RewardAdPanel.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace zk {
namespace {

// A rewarded ad the test plays: to the end, or closed early.
class FakeRewardedAd : public engine::IRewardedAd {
 public:
  bool CanShowAd() const override { return !shown; }
  // Only keeps the two callbacks; nothing comes back to the game until the test calls
  // WatchToTheEnd or CloseEarly.
  void Show(std::function<void(const engine::AdReward&)> onEarned,
            std::function<void()> onClosed) override {
    shown = true;
    earned = std::move(onEarned);
    closed = std::move(onClosed);
  }
  // Done is set before the callbacks run, so Playing() no longer finds this ad from inside them.
  // The reward goes out before the close; CloseEarly sends the close alone.
  void WatchToTheEnd() {
    done = true;
    if (earned) earned({"coins", 1});
    if (closed) closed();
  }
  void CloseEarly() {
    done = true;
    if (closed) closed();
  }
  bool shown = false;
  bool done = false;
  std::function<void(const engine::AdReward&)> earned;
  std::function<void()> closed;
};

class FakeNativeAd : public engine::ICustomNativeAd {
 public:
  std::shared_ptr<engine::Texture2D> GetImage(const std::string& name) const override {
    return name == "MainImage" ? image : nullptr;
  }
  void RecordImpression() override { ++impressions; }
  std::shared_ptr<engine::Texture2D> image = engine::Texture2D::Create(128, 64);
  int impressions = 0;
};

// Keeps every request and the configuration in force; answers on the next frame.
class FakeAdProvider : public engine::IAdProvider {
 public:
  struct Seen {
    std::string kind;
    engine::AdRequest request;
    engine::AdRequestConfiguration applied;
  };
  void SetRequestConfiguration(const engine::AdRequestConfiguration& c) override {
    applied = c;
    // Written on each call, so a configuration set again after Initialize would turn this back to
    // false.
    configuredBeforeInit = !initialised;
  }
  void Initialize(std::function<void()> done) override {
    initialised = true;
    engine::MainThread::Post(std::move(done));
  }
  void LoadRewardedAd(
      const engine::AdRequest& r,
      std::function<void(std::shared_ptr<engine::IRewardedAd>, const std::string&)> done) override {
    // Logged before the outcome is chosen, so a load that fails is checked for its audience tags
    // as well.
    seen.push_back({"rewarded", r, applied});
    std::shared_ptr<FakeRewardedAd> ad;
    // Counts down over the coming rewarded loads of either unit: with 1, the next load gets a null
    // ad and "no fill", and the one after it succeeds.
    if (failRewarded > 0) {
      --failRewarded;
    } else {
      ad = std::make_shared<FakeRewardedAd>();
      rewarded.push_back(ad);
    }
    engine::MainThread::Post([done, ad] { done(ad, ad ? "" : "no fill"); });
  }
  void LoadCustomNativeAd(
      const engine::AdRequest& r,
      std::function<void(std::shared_ptr<engine::ICustomNativeAd>, const std::string&)> done)
      override {
    seen.push_back({"native", r, applied});
    auto ad = std::make_shared<FakeNativeAd>();
    native.push_back(ad);
    engine::MainThread::Post([done, ad] { done(ad, ""); });
  }
  // The ad on screen now.
  FakeRewardedAd* Playing() const {
    // An ad counts as playing from Show until one of its two endings. The rewarded list keeps
    // ownership and is never trimmed, so the pointer stays good while the provider lives.
    for (auto& ad : rewarded)
      if (ad->shown && !ad->done) return ad.get();
    return nullptr;
  }
  engine::AdRequestConfiguration applied;
  bool initialised = false;
  bool configuredBeforeInit = false;
  int failRewarded = 0;
  std::vector<Seen> seen;
  std::vector<std::shared_ptr<FakeRewardedAd>> rewarded;
  std::vector<std::shared_ptr<FakeNativeAd>> native;
};

class AdsTest : public testing_support::EngineTest {
 protected:
  // The folders are set before the base SetUp because the engine starts there. A fatal assertion
  // here keeps the test body from running, so tests use player without a check.
  void SetUp() override {
    assetsDir = ZK_ASSETS_DIR;
    generatedDir = ZK_GENERATED_DIR;
    dataDir = data.path();
    drawHeadless = false;
    EngineTest::SetUp();
    ASSERT_TRUE(initialised);
    player = engine::AssetDatabase::Get<PlayerData>("PlayerData");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->GameConfigData(), nullptr);
    // Fixed here so the counts in the tests do not depend on the shipped data: a race offer is due
    // on every third ask, a make offer on every second.
    player->GameConfigData()->raceAdFrequency = 3;
    player->GameConfigData()->makeAdFrequency = 2;
  }
  void TearDown() override {
    EngineTest::TearDown();
    // The provider choice is static and would carry over to the next test in the same process.
    // Tests that call Instance() without UseProvider rely on getting the house provider.
    AdManager::UseProvider(nullptr);
  }
  // The ad service on the fake provider, its first ads loaded.
  AdManager* StartAds() {
    // The fake goes in before Instance(), so that the first loads reach it. Three frames then
    // cover the posted answer to Initialize and the posted answers to the loads.
    AdManager::UseProvider(fake);
    AdManager* ads = AdManager::Instance();
    Frames(3);
    return ads;
  }
  // The offer made, answered when the panel has gone.
  RewardAdPanel* Offer(AdLocation where) {
    // Reset on each ask, so the count belongs to the latest offer alone. When null is returned no
    // panel opened, and the continuation has already run.
    continued = 0;
    return RewardAdPanel::Offer(where, [this] { ++continued; });
  }
  // Adds a half to round to the nearest frame. With a frame time of 0.02, one second may divide to
  // 49.99999 and would be cut to 49 frames instead of 50.
  void Seconds(float s) { Frames(static_cast<int>(s / frameTime + 0.5f)); }

  testing_support::TempDir data;
  std::shared_ptr<FakeAdProvider> fake = std::make_shared<FakeAdProvider>();
  PlayerData* player = nullptr;
  int continued = 0;
};

// Walks the paths that ask for an ad: the failed first load, its retry, the reloads after each
// show and the billboard's request land in fake->seen, and the loop at the end checks them
// together.
TEST_F(AdsTest, EveryRequestOnEveryPathIsForAChildAudience) {
  fake->failRewarded = 1;  // the first load fails and is tried again later
  AdManager* ads = StartAds();
  ASSERT_TRUE(fake->configuredBeforeInit);
  // Reward watched (reload), ad closed early (reload), billboard gone (reload), load retried.
  Seconds(RewardAdInstance::kRetrySeconds + 1);
  ASSERT_TRUE(ads->IsMakeRewardAdReady());
  ASSERT_TRUE(ads->IsRaceRewardAdReady());
  ASSERT_TRUE(ads->ShowRaceRewardAd({}, {}));
  ASSERT_NE(fake->Playing(), nullptr);
  fake->Playing()->WatchToTheEnd();
  ASSERT_TRUE(ads->ShowMakeRewardAd({}, {}));
  ASSERT_NE(fake->Playing(), nullptr);
  fake->Playing()->CloseEarly();
  Frames(2);
  ads->NativeAdFinished();
  Frames(3);

  std::set<std::string> units;
  for (const auto& s : fake->seen) {
    const auto& r = s.request;
    units.insert(s.kind + ":" + r.adUnitId);
    EXPECT_EQ(r.extras.at("npa"), "1") << r.adUnitId;
    // The tags are checked twice per load: on the request itself and on the configuration the
    // provider had been given by then.
    for (const engine::AdRequestConfiguration* c : {&r.configuration, &s.applied}) {
      EXPECT_TRUE(c->tagForChildDirectedTreatment) << r.adUnitId;
      EXPECT_TRUE(c->tagForUnderAgeOfConsent) << r.adUnitId;
      EXPECT_EQ(c->maxAdContentRating, "G") << r.adUnitId;
    }
  }
  EXPECT_EQ(units, (std::set<std::string>{"rewarded:house-make-reward",
                                          "rewarded:house-race-reward", "native:house-native"}));
  EXPECT_GE(fake->seen.size(), 7u);  // 3 first loads, the retry, two reloads, the billboard's
  EXPECT_EQ(fake->seen.back().request.formatId, "house-billboard");
}

// Starts from a request that passes and spoils one field of a fresh copy each time, so a refusal
// can be put down to that field alone. An empty answer means accepted.
TEST(HouseAdProvider, RefusesRequestsNotMadeForAChildAudience) {
  engine::AdRequest ok;
  ok.extras["npa"] = "1";
  ok.configuration = {true, true, "G", {}};
  EXPECT_EQ(engine::HouseAdProvider::CheckChildDirected(ok), "");
  struct Case {
    const char* what;
    std::function<void(engine::AdRequest&)> spoil;
  };
  for (const Case& c :
       std::vector<Case>{{"not child-directed",
                          [](auto& r) { r.configuration.tagForChildDirectedTreatment = false; }},
                         {"over the age of consent",
                          [](auto& r) { r.configuration.tagForUnderAgeOfConsent = false; }},
                         {"rating PG", [](auto& r) { r.configuration.maxAdContentRating = "PG"; }},
                         {"personalised", [](auto& r) { r.extras.erase("npa"); }},
                         {"npa 0", [](auto& r) { r.extras["npa"] = "0"; }}}) {
    engine::AdRequest r = ok;
    c.spoil(r);
    EXPECT_NE(engine::HouseAdProvider::CheckChildDirected(r), "") << c.what;
  }
}

// Asks 1, 2, 4 and 5 pass the flow straight on; asks 3 and 6 open the panel, and there the
// continuation waits until it has left.
TEST_F(AdsTest, TheRaceOfferIsMadeOnEveryThirdAskAndOnlyWithAnAdReady) {
  StartAds();
  std::vector<bool> opened;
  for (int i = 0; i < 6; ++i) {
    RewardAdPanel* panel = Offer(AdLocation::Race);
    opened.push_back(panel != nullptr);
    if (panel) {
      // No: the flow continues once the panel has gone.
      panel->noBtn->onClick.Invoke();
      Seconds(1.0f);
    }
    EXPECT_EQ(continued, 1) << i;
  }
  EXPECT_EQ(opened, (std::vector<bool>{false, false, true, false, false, true}));

  // Due, but no ad ready: the flow continues at once and the count starts again.
  for (auto& ad : fake->rewarded) ad->shown = true;  // every loaded ad spent
  std::vector<bool> later;
  int continuedTotal = 0;
  for (int i = 0; i < 3; ++i) {
    later.push_back(Offer(AdLocation::Race) != nullptr);
    continuedTotal += continued;
  }
  EXPECT_EQ(later, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(continuedTotal, 3);
  EXPECT_EQ(player->raceAdCount, 0);
}

// Music starts muted and effects do not, which tells restoring apart from plain unmuting: during
// the ad both are muted, afterwards music must still be muted and effects heard again.
TEST_F(AdsTest, WatchedToTheEndPaysOnceThenThanksAndClosesAfterTwoSeconds) {
  StartAds();
  SoundManager::SetMusicMute(true);  // the player's own choice, kept
  SoundManager::SetSFXMute(false);
  player->SetNumCoins(100);
  Offer(AdLocation::Make);
  RewardAdPanel* panel = Offer(AdLocation::Make);  // make frequency 2
  ASSERT_NE(panel, nullptr);
  const int reward = panel->rewardAmount;  // the panel removes itself at the end
  Seconds(1.0f);
  panel->yesBtn->onClick.Invoke();
  panel->yesBtn->onClick.Invoke();  // a second tap changes nothing
  EXPECT_TRUE(SoundManager::GetMusicMute());
  EXPECT_TRUE(SoundManager::GetSFXMute());
  FakeRewardedAd* playing = fake->Playing();
  ASSERT_NE(playing, nullptr);
  playing->WatchToTheEnd();
  Frames(2);
  EXPECT_EQ(player->NumCoins(), 100 + reward);
  EXPECT_TRUE(panel->after->activeSelf());
  EXPECT_FALSE(panel->before->activeSelf());
  EXPECT_TRUE(SoundManager::GetMusicMute());
  EXPECT_FALSE(SoundManager::GetSFXMute());
  // The thanks last two seconds, so at about 1.8 the flow must still wait; 1.2 more passes the two
  // seconds and leaves time for the panel to go.
  Seconds(1.8f);
  EXPECT_EQ(continued, 0);  // still thanking
  Seconds(1.2f);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(player->NumCoins(), 100 + reward);
}

// The ad is accepted and then closed before its end, so the earned callback never runs and the 10
// coins stay. Both mutes start off and must be off again afterwards.
TEST_F(AdsTest, ClosedEarlyOrNoPaysNothingAndTheFlowContinues) {
  StartAds();
  player->SetNumCoins(10);
  SoundManager::SetMusicMute(false);
  SoundManager::SetSFXMute(false);
  Offer(AdLocation::Make);
  RewardAdPanel* panel = Offer(AdLocation::Make);
  ASSERT_NE(panel, nullptr);
  panel->yesBtn->onClick.Invoke();
  ASSERT_NE(fake->Playing(), nullptr);
  fake->Playing()->CloseEarly();
  Seconds(1.0f);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(player->NumCoins(), 10);
  EXPECT_FALSE(SoundManager::GetMusicMute());
  EXPECT_FALSE(SoundManager::GetSFXMute());
  // The unit loads a fresh ad for the next offer.
  Frames(2);
  EXPECT_TRUE(AdManager::Instance()->IsMakeRewardAdReady());
}

// Middle of the rectangle from two opposite corners: (100, 200) and (300, 260) give (200, 230).
// Call it only for a component on a RectTransform whose world positions are screen pixels, as the
// result goes to Tap unchanged.
glm::vec2 ScreenCentre(engine::Component* c) {
  auto* rt = dynamic_cast<engine::RectTransform*>(c->transform());
  const auto corners = rt->GetWorldCorners();
  return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

// Two rounds with injected taps: the first ad runs to its end, the second is closed by its button.
// At frequency 3 each round needs three asks to get a panel.
TEST_F(AdsTest, TheHouseAdPlaysForRealTappedThroughThePointerPath) {
  AdManager* ads = AdManager::Instance();  // the shipped house provider
  Frames(3);
  ASSERT_TRUE(ads->IsRaceRewardAdReady());
  player->SetNumCoins(0);
  for (int round = 0; round < 2; ++round) {
    Offer(AdLocation::Race);
    Offer(AdLocation::Race);
    RewardAdPanel* panel = Offer(AdLocation::Race);
    ASSERT_NE(panel, nullptr);
    const int reward = panel->rewardAmount;
    Seconds(1.2f);  // slid in
    engine::InputInjector::Tap(ScreenCentre(panel->yesBtn));
    Frames(3);
    engine::GameObject* house = engine::GameObject::Find("HouseRewardedAd");
    ASSERT_NE(house, nullptr) << round;
    if (round == 0) {
      Seconds(ads->houseAdSeconds + 0.5f);  // watched to the end
      EXPECT_EQ(player->NumCoins(), reward);
    } else {
      engine::Transform* close = house->transform()->Find("CloseButton");
      ASSERT_NE(close, nullptr);
      engine::InputInjector::Tap(ScreenCentre(close->gameObject()->GetComponent<engine::Button>()));
      Frames(4);
      EXPECT_EQ(engine::GameObject::Find("HouseRewardedAd"), nullptr);
      EXPECT_EQ(player->NumCoins(), reward);  // nothing more for the early close
    }
    Seconds(3.5f);
    EXPECT_EQ(continued, 1) << round;
    Frames(3);
  }
}

TEST_F(AdsTest, TheBillboardShowsAHousePictureAndAskForTheNextWhenItGoes) {
  AdManager* ads = AdManager::Instance();
  Frames(3);
  // Every level carries the billboard with its picture holder.
  engine::GameObject* level =
      engine::Instantiate(engine::AssetDatabase::GetTemplate("LevelForest1"));
  ASSERT_NE(level, nullptr);
  engine::Transform* board = level->transform()->Find("NativeAdBillboard");
  ASSERT_NE(board, nullptr);
  auto* billboard = board->gameObject()->GetComponent<NativeAdBillboard>();
  ASSERT_NE(billboard, nullptr);
  ASSERT_NE(billboard->adImage, nullptr);
  Frames(2);
  ASSERT_TRUE(billboard->HasAd());
  engine::Sprite* shown = billboard->adImage->sprite();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->pixelsPerUnit(), NativeAdBillboard::kPixelsPerUnit);
  EXPECT_EQ(shown->pivot(), glm::vec2(0.5f, 0.5f));
  ASSERT_NE(shown->texture(), nullptr);
  EXPECT_EQ(shown->texture()->width(), 272);
  auto* house = dynamic_cast<engine::HouseAdProvider*>(ads->Provider());
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->impressions(), 1);

  engine::Destroy(level);
  Frames(1);
  // Losing the billboard starts the next load. After a single frame the answer may or may not be
  // in, so both states pass; two frames later the ad must be ready.
  EXPECT_TRUE(ads->NativeAd()->IsLoading() || ads->NativeAd()->IsLoaded());
  Frames(2);
  EXPECT_TRUE(ads->IsNativeAdReady());
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// Pictures of the offer, the house ad and a level's billboard, for looking at.
class AdsScreenshots : public ::testing::Test {
 protected:
  // The test starts the engine itself, twice per window size. A frame is 0.02 seconds, so the
  // frame counts below are fiftieths of a second.
  void Start(int width, int height) {
    engine::ApplicationOptions options;
    options.headless = true;
    options.frameTime = 0.02f;
    options.assetsDir = ZK_ASSETS_DIR;
    options.generatedDir = ZK_GENERATED_DIR;
    options.dataDir = data.path();
    options.windowWidth = width;
    options.windowHeight = height;
    ASSERT_TRUE(engine::Application::Init(options));
  }
  void TearDown() override { engine::Application::Shutdown(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Application::Step();
  }
  void Shot(const std::string& path) {
    engine::RenderSystem::instance()->RequestScreenshot(path);
    Frames(2);
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
  testing_support::TempDir data;
};

TEST_F(AdsScreenshots, OfferHouseAdAndBillboard) {
  const char* dir = std::getenv("ZK_SHOT_DIR");
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set ZK_SHOT_DIR to write the pictures";
  struct Size {
    int w, h;
  };
  for (Size size : {Size{1280, 720}, Size{1024, 768}}) {
    const std::string tag = std::to_string(size.w) + "x" + std::to_string(size.h);
    Start(size.w, size.h);
    auto* player = engine::AssetDatabase::Get<PlayerData>("PlayerData");
    player->GameConfigData()->raceAdFrequency = 1;
    player->GameConfigData()->makeAdFrequency = 1;
    AdManager* ads = AdManager::Instance();
    engine::SceneManager::LoadScene("2_GarageScene");
    Frames(40);
    for (AdLocation where : {AdLocation::Make, AdLocation::Race}) {
      RewardAdPanel* panel = RewardAdPanel::Offer(where, [] {});
      ASSERT_NE(panel, nullptr);
      Frames(60);
      const std::string name = where == AdLocation::Make ? "make" : "race";
      Shot(std::string(dir) + "/ad-offer-" + name + "-" + tag + ".png");
      if (where == AdLocation::Race) {
        panel->yesBtn->onClick.Invoke();
        Frames(120);
        Shot(std::string(dir) + "/ad-house-" + tag + ".png");
        // The 120 frames above used 2.4 seconds of the ad; this runs the rest and 0.8 more, inside
        // the two seconds of thanks. If houseAdSeconds were 5, that is 3.4 seconds or about 170
        // frames.
        Frames(static_cast<int>((ads->houseAdSeconds - 2.4f + 0.8f) * 50));  // thanking
        Shot(std::string(dir) + "/ad-thanks-" + tag + ".png");
      } else {
        panel->noBtn->onClick.Invoke();
      }
      Frames(200);
    }
    // The billboard of a level, seen through a camera of its own.
    engine::Application::Shutdown();
    Start(size.w, size.h);
    // Called for its effect: it starts the service, so a native ad is loaded before the level's
    // billboard looks for one.
    AdManager::Instance();
    Frames(3);
    engine::GameObject* level =
        engine::Instantiate(engine::AssetDatabase::GetTemplate("LevelForest1"));
    engine::Transform* board = level->transform()->Find("NativeAdBillboard");
    engine::GameObject* cam = engine::GameObject::Create("ShotCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 14.0f;
    const glm::vec3 at = board->position();
    cam->transform()->SetPosition({at.x, at.y + 8.0f, -10.0f});
    Frames(5);
    Shot(std::string(dir) + "/ad-billboard-" + tag + ".png");
    engine::Application::Shutdown();
  }
}

}  // namespace
}  // namespace zk
