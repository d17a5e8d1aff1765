// Sounds on skeletal animation events, with the shipped skeletons and banks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/serial/AssetDatabase.h"
#include "game/audio/AudioData.h"
#include "game/audio/HandleSkeletonAudioEvents.h"
#include "game/audio/SoundManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AssetDatabase;

class SkeletonAudioEventsTest : public testing_support::EngineTest {
 protected:
  // Set in the constructor, which gtest runs before SetUp, so both directories are known when the
  // engine starts.
  SkeletonAudioEventsTest() {
    assetsDir = ZK_ASSETS_DIR;
    generatedDir = ZK_GENERATED_DIR;
  }
  // Finds the sound by its object's name, "snd-" plus the clip's name. A sound that has ended and
  // one that never began both read as false, so ask while the clip should still be running.
  static bool Sounding(const std::string& clip) {
    engine::GameObject* go = engine::GameObject::Find("snd-" + clip);
    if (go == nullptr) return false;
    auto* s = go->GetComponent<engine::AudioSource>();
    return s != nullptr && s->isPlaying();
  }
};

TEST_F(SkeletonAudioEventsTest, ACharactersEventsPlayTheirClips) {
  auto* go = engine::GameObject::Create("BearsLeft");
  auto* graphic = go->AddComponent<engine::SkeletonGraphic>();
  graphic->SetSkeletonDataAsset(AssetDatabase::Get<engine::SkeletonData>("BearsLeft"));
  graphic->Initialize(true);
  auto* sounds = go->AddComponent<zk::HandleSkeletonAudioEvents>();
  sounds->audioBank = AssetDatabase::Get<zk::AudioData>("characters");
  ASSERT_NE(sounds->audioBank, nullptr);
  sounds->BindSkeletonAnimation(graphic);

  graphic->animationState()->SetAnimation(0, "team_call", false);
  Frames(10);
  EXPECT_TRUE(Sounding("team_call"));
  // Guards against a handler that plays more of the bank than the event names.
  EXPECT_FALSE(Sounding("team_response"));

  // Binding again moves the sounds; the first skeleton is silent from then on.
  auto* other = engine::GameObject::Create("BearsRight")->AddComponent<engine::SkeletonGraphic>();
  other->SetSkeletonDataAsset(AssetDatabase::Get<engine::SkeletonData>("BearsRight"));
  other->Initialize(true);
  sounds->BindSkeletonAnimation(other);
  // Both skeletons animate over the same ten frames, so silence from the first one shows that it
  // was unbound and not merely idle.
  graphic->animationState()->SetAnimation(0, "celebration", false);
  other->animationState()->SetAnimation(0, "team_response", false);
  Frames(10);
  EXPECT_TRUE(Sounding("team_response"));
  EXPECT_FALSE(Sounding("celebration"));

  // The skeleton going first leaves nothing dangling behind.
  engine::Destroy(other->gameObject());
  // This frame runs with the handler alive and its bound skeleton destroyed; destroying both
  // objects at once would skip that state.
  Frames(1);
  engine::Destroy(go);
  Frames(1);
}

TEST_F(SkeletonAudioEventsTest, AWorkshopToolInTheWorldSoundsAndABankWithoutTheClipIsQuiet) {
  auto* go = engine::GameObject::Create("Spanner");
  auto* anim = go->AddComponent<engine::SkeletonAnimation>();
  anim->SetSkeletonDataAsset(AssetDatabase::Get<engine::SkeletonData>("ToolSpanner"));
  anim->Initialize(true);
  auto* sounds = go->AddComponent<zk::GameSkeletonAudioEvents>();
  sounds->audioBank = AssetDatabase::Get<zk::AudioData>("characters");  // no spanner in it
  sounds->BindSkeletonAnimation(anim);
  // The same animation runs three times with a different bank each time, so the bank alone decides
  // whether a sound is heard.
  anim->animationState()->SetAnimation(0, "anim", false);
  Frames(5);
  EXPECT_FALSE(Sounding("spanner"));

  // The bank is swapped without binding again, so a sound here shows that the bank is looked up
  // when the event fires.
  sounds->audioBank = AssetDatabase::Get<zk::AudioData>("tools");
  anim->animationState()->SetAnimation(0, "anim", false);
  Frames(5);
  EXPECT_TRUE(Sounding("spanner"));

  sounds->audioBank = nullptr;
  anim->animationState()->SetAnimation(0, "anim", false);
  Frames(5);
  // The sound from the tools' bank is still playing and is counted; a second one let through by
  // the null bank would make it 2.
  EXPECT_EQ(zk::SoundManager::PlayingSFXCount(), 1);  // only the first spanner sound
}

// Every event a shipped skeleton fires names a clip of the characters' or the tools' bank.
TEST_F(SkeletonAudioEventsTest, EveryShippedAnimationEventHasAClip) {
  // Names from both banks go into one set, so an event passes if either bank has its clip,
  // whichever skeleton fires it.
  std::set<std::string> clips;
  for (const char* bank : {"characters", "tools"}) {
    const auto* data = AssetDatabase::Get<zk::AudioData>(bank);
    ASSERT_NE(data, nullptr) << bank;
    for (engine::AudioClip* clip : data->audioClips) {
      EXPECT_GT(clip->length(), 0.0f) << clip->name();
      clips.insert(clip->name());
    }
  }
  int events = 0;
  for (const engine::SkeletonData* skeleton : AssetDatabase::GetAll<engine::SkeletonData>())
    for (const auto& animation : skeleton->animations)
      for (const auto& event : animation.events) {
        ++events;
        // An expectation rather than an assertion, so one run lists every event without a clip.
        EXPECT_TRUE(clips.count(event.name))
            << skeleton->name() << "/" << animation.name << " fires " << event.name;
      }
  // Without this the test would pass when no skeletons were loaded, as the loops above would check
  // nothing.
  EXPECT_GT(events, 0);
}

}  // namespace
