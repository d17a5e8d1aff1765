/*
 * Plays music, stings and effects through static functions that work on one process-wide state.
 * The component fills that state when it awakes, then follows scene loads: a load picks the scene
 * group, and Play starts that group's first clip. Music and stings pass through PlaySound like
 * effects, which creates the object, records the requested volume and applies the mute switch.
 * Destroyed sources stay in the shared list until Prune removes them, so code that dereferences
 * the list's entries unchecked must prune first.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioData.h"
#include "game/audio/GameAudioData.h"
#include "game/core/AppSession.h"
#include "game/core/DataManager.h"
#include "game/core/SettingsData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(SoundManager);

namespace {

// What the whole process shares, whichever instance (or none) is asked. It belongs to one run
// of the engine: a new run starts it afresh.
struct Shared {
  // The AppSession value this state belongs to; S() compares it to notice a new run.
  std::uint64_t session = 0;
  GameAudioData* gameAudioData = nullptr;
  const SceneAudioData* currentAudioData = nullptr;
  engine::Ref<engine::AudioSource> currentMusic;
  engine::Ref<engine::AudioSource> currentSting;
  bool sfxMuted = false;
  bool musicMuted = false;
  std::vector<engine::Ref<engine::AudioSource>> playingSFXSounds;
  // Requested volumes by source instance id, kept apart from the actual volume so that unmuting
  // can restore them.
  std::unordered_map<std::uint64_t, float> volumeLookup;
  // Music waiting for a sting to end. PlayMusic and StopMusic cancel it, so a superseded tune does
  // not start late.
  engine::Tween delayedMusicCall;
  std::vector<engine::AudioClip*> musicClips;  // every clip played as music this run
  SettingsData* settings = nullptr;
  int voicesPerFamily = 2;
  int maxEffects = 12;
};

// On a session change the state is replaced in place, so both mute switches are false again until
// OnAwake copies them from the settings.
Shared& S() {
  static Shared shared;
  if (shared.session != AppSession::Current()) {
    shared = Shared{};
    shared.session = AppSession::Current();
  }
  return shared;
}

// Forgets effects that are gone or about to be destroyed, then the volumes that belong neither to
// a remaining effect nor to the current music. The order matters: the second pass dereferences the
// list's entries without a null check.
void Prune() {
  Shared& s = S();
  auto& list = s.playingSFXSounds;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const engine::Ref<engine::AudioSource>& r) {
                              return r == nullptr || r->IsDestroyPending() ||
                                     r->gameObject()->IsDestroyPending();
                            }),
             list.end());
  for (auto it = s.volumeLookup.begin(); it != s.volumeLookup.end();) {
    const bool live = std::any_of(list.begin(), list.end(),
                                  [&](const engine::Ref<engine::AudioSource>& r) {
                                    return r->GetInstanceID() == it->first;
                                  }) ||
                      (s.currentMusic != nullptr && s.currentMusic->GetInstanceID() == it->first);
    it = live ? std::next(it) : s.volumeLookup.erase(it);
  }
}

// A source with no recorded volume counts as full volume, 1.0.
float Requested(const engine::AudioSource* source) {
  const auto& lookup = S().volumeLookup;
  auto it = lookup.find(source->GetInstanceID());
  return it == lookup.end() ? 1.0f : it->second;
}

void DestroySource(engine::AudioSource* source) {
  if (source == nullptr) return;
  source->Stop();
  engine::Destroy(source->gameObject());
}

// "metal crash_1" and "metal crash_2" are one family; so are "arms_wheels_1" and "_2".
std::string Family(const std::string& name) {
  // Walks back over the trailing digits and cuts them only when a separator precedes them:
  // "coin_12" gives "coin", while "level2", "42" and "crash_" stay whole.
  std::size_t end = name.size();
  while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
  if (end < name.size() && end > 0 && (name[end - 1] == '_' || name[end - 1] == ' '))
    return name.substr(0, end - 1);
  return name;
}

// Room for one more effect of this clip: the oldest of its family (then the oldest short one
// overall) gives way, with the mixer's fade, so a burst of pickups never piles up.
void MakeRoom(const engine::AudioClip* clip) {
  Shared& s = S();
  const std::string family = Family(clip->name());
  std::vector<engine::AudioSource*> same;
  std::vector<engine::AudioSource*> shortOnes;
  // Effects are appended as they start, so the front of both collected lists is the oldest. The
  // current sting is skipped: it neither counts towards a limit nor gives way.
  for (auto& r : s.playingSFXSounds) {
    engine::AudioSource* src = r.get();
    if (src == nullptr || src == s.currentSting.get() || !src->isPlaying()) continue;
    if (src->clip != nullptr && Family(src->clip->name()) == family) same.push_back(src);
    if (!src->loop) shortOnes.push_back(src);
  }
  // A limit of zero or less switches that check off. Looping effects count towards their family
  // but not towards maxEffects.
  if (s.voicesPerFamily > 0 && static_cast<int>(same.size()) >= s.voicesPerFamily) {
    DestroySource(same.front());
    // Without this the second check would still count the effect just removed: with 12 short
    // effects and a limit of 12, one family removal leaves 11, and no second sound is lost.
    shortOnes.erase(std::remove(shortOnes.begin(), shortOnes.end(), same.front()), shortOnes.end());
  }
  if (s.maxEffects > 0 && static_cast<int>(shortOnes.size()) >= s.maxEffects)
    DestroySource(shortOnes.front());
}

// A decoded tune is large (a minute and a half of stereo); the ones not playing are freed a
// second after another starts, well after its fade, and read again when next asked for.
void ReleaseOtherMusic(engine::AudioClip* playing) {
  Shared& s = S();
  if (std::find(s.musicClips.begin(), s.musicClips.end(), playing) == s.musicClips.end())
    s.musicClips.push_back(playing);
  // The callback looks up the current music when it fires instead of using `playing`, so a tune
  // that replaced it within the second is the one kept loaded.
  engine::Tweens::DelayedCall(
      1.0f,
      [] {
        Shared& now = S();
        engine::AudioSource* music = now.currentMusic.get();
        for (engine::AudioClip* clip : now.musicClips) {
          if (music != nullptr && music->clip == clip) continue;
          // A clip once played as music may also be sounding as an effect, and must then stay
          // loaded.
          const bool inUse = std::any_of(
              now.playingSFXSounds.begin(), now.playingSFXSounds.end(),
              [clip](const engine::Ref<engine::AudioSource>& r) { return r && r->clip == clip; });
          if (!inUse && clip->loaded()) clip->Unload();
        }
      },
      true);
}

// Keeps the switches in the settings and writes them to the save at once: a parent who
// silences the game expects it to stay silent next time.
void Persist() {
  Shared& s = S();
  if (s.settings == nullptr) return;
  // Only real differences are written. A change that began in the settings already matches here,
  // so it causes no further write, and the handlers set in OnAwake make the same comparison so the
  // two sides cannot call each other endlessly.
  bool changed = false;
  if (s.settings->IsMusicMuted() != s.musicMuted) {
    s.settings->SetIsMusicMuted(s.musicMuted);
    changed = true;
  }
  if (s.settings->IsSoundMuted() != s.sfxMuted) {
    s.settings->SetIsSoundMuted(s.sfxMuted);
    changed = true;
  }
  if (changed && DataManager::exists())
    if (DataManager* data = DataManager::Instance()) data->Save();
}

}  // namespace

void SoundManager::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "audioData", audioData);
  engine::Field(v, "settingsData", settingsData);
  engine::Field(v, "voicesPerFamily", voicesPerFamily);
  engine::Field(v, "maxEffects", maxEffects);
}

void SoundManager::OnAwake() {
  audioSource = gameObject()->GetComponent<engine::AudioSource>();
  if (audioSource == nullptr) audioSource = gameObject()->AddComponent<engine::AudioSource>();
  // Removing first keeps a repeated awake from subscribing twice.
  engine::SceneManager::sceneLoaded.Remove(this, &SoundManager::HandleSceneLoaded);
  engine::SceneManager::sceneLoaded.Add(this, &SoundManager::HandleSceneLoaded);
  if (audioData == nullptr) {
    const auto all = engine::AssetDatabase::GetAll<GameAudioData>();
    if (!all.empty()) audioData = all.front();
  }
  if (settingsData == nullptr) {
    const auto all = engine::AssetDatabase::GetAll<SettingsData>();
    if (!all.empty()) settingsData = all.front();
  }
  // The static functions read these copies, so the component's configured values take effect from
  // here on.
  Shared& s = S();
  s.gameAudioData = audioData;
  s.voicesPerFamily = voicesPerFamily;
  s.maxEffects = maxEffects;
  s.settings = settingsData;
  if (settingsData != nullptr) {
    // The save has been read by now (the data service starts first).
    s.musicMuted = settingsData->IsMusicMuted();
    // The switches are copied directly, not through the setters, because nothing needs saving when
    // the values have just come from the settings.
    s.sfxMuted = settingsData->IsSoundMuted();
    settingsData->OnMusicChanged.Remove(this);
    settingsData->OnSoundChanged.Remove(this);
    SettingsData* settings = settingsData;
    // Carries a change made in the settings over to the playing sounds. The handler is registered
    // under this component, which is how OnDestroy removes it.
    settingsData->OnMusicChanged.Add(this, [settings] {
      if (settings->IsMusicMuted() != GetMusicMute()) SetMusicMute(settings->IsMusicMuted());
    });
    settingsData->OnSoundChanged.Add(this, [settings] {
      if (settings->IsSoundMuted() != GetSFXMute()) SetSFXMute(settings->IsSoundMuted());
    });
  }
  // The active scene may have loaded before the subscription above, so its group is chosen here.
  // No music is started.
  if (engine::Scene* active = engine::SceneManager::GetActiveScene())
    if (const SceneTableEntry* entry = SceneTable::FindByFile(active->name()))
      UpdateSceneAudioStatus(entry->scene);
}

// Only the subscriptions are removed; the shared state and the sounds already playing are left
// alone.
void SoundManager::OnDestroy() {
  engine::SceneManager::sceneLoaded.Remove(this, &SoundManager::HandleSceneLoaded);
  if (settingsData != nullptr) {
    settingsData->OnMusicChanged.Remove(this);
    settingsData->OnSoundChanged.Remove(this);
  }
}

void SoundManager::HandleSceneLoaded(engine::Scene* scene, engine::LoadSceneMode) {
  if (scene == nullptr) return;
  const SceneTableEntry* entry = SceneTable::FindByFile(scene->name());
  if (entry == nullptr) return;
  // Must come before Play, which takes its clip from the current group. Scenes excluded below
  // still change the group, so ids are looked up in the right bank.
  UpdateSceneAudioStatus(entry->scene);
  // The race starts its own music when the race starts.
  if (entry->scene != SceneName::Loading && entry->scene != SceneName::LoadingCup &&
      entry->scene != SceneName::Race)
    Play();
}

void SoundManager::UpdateSceneAudioStatus(SceneName sceneName) {
  Shared& s = S();
  if (audioData == nullptr) return;
  // This points into the asset's own vector, so that list must not be resized while a group is
  // current.
  if (const SceneAudioData* group = audioData->FindGroup(sceneName)) s.currentAudioData = group;
}

// With no group, no bank or an empty bank this does nothing, and music already playing carries on.
void SoundManager::Play() {
  const SceneAudioData* group = S().currentAudioData;
  if (group != nullptr && group->sceneAudio != nullptr && !group->sceneAudio->audioClips.empty())
    PlayMusic(group->sceneAudio->audioClips.front());
}

engine::AudioClip* SoundManager::GetSoundFromID(const std::string& id) {
  const SceneAudioData* group = S().currentAudioData;
  if (group == nullptr || group->sceneAudio == nullptr) return nullptr;
  return group->sceneAudio->FindClip(id);
}

engine::AudioSource* SoundManager::PlaySound(const std::string& id, bool shouldLoop, float volume,
                                             bool isMusic) {
  return PlaySound(GetSoundFromID(id), shouldLoop, volume, isMusic);
}

engine::AudioSource* SoundManager::PlaySound(engine::AudioClip* clip, bool shouldLoop, float volume,
                                             bool isMusic) {
  if (clip == nullptr) return nullptr;
  Shared& s = S();
  // Music is matched by clip name, so moving between scenes with the same tune does not restart
  // it. Callers get nullptr here even though music is playing, and a stopped source is started
  // again.
  if (isMusic && s.currentMusic != nullptr && s.currentMusic->clip != nullptr &&
      s.currentMusic->clip->name() == clip->name()) {
    if (!s.currentMusic->isPlaying()) s.currentMusic->Play();
    return nullptr;
  }
  Prune();
  // Room is made before the new source is listed, so the newcomer cannot be picked as the one to
  // give way.
  if (!isMusic) MakeRoom(clip);

  engine::GameObject* go = engine::GameObject::Create("snd-" + clip->name());
  auto* source = go->AddComponent<engine::AudioSource>();
  source->clip = clip;
  source->loop = shouldLoop;
  s.volumeLookup[source->GetInstanceID()] = volume;
  const bool muted = isMusic ? s.musicMuted : s.sfxMuted;
  // A muted sound still plays, at volume zero, so unmuting brings it in at its current position.
  source->SetVolume(muted ? 0.0f : volume);
  if (isMusic) {
    source->duckable = true;
    if (engine::AudioSource* previous = s.currentMusic.get())
      engine::Destroy(previous->gameObject());
    // Music has to outlive the scene it started in. Ordinary effects do not get this treatment.
    engine::SceneManager::DontDestroyOnLoad(go);
    s.currentMusic = source;
    ReleaseOtherMusic(clip);
  } else {
    s.playingSFXSounds.emplace_back(source);
  }
  source->Play();
  // Looping effects get no timer, so whoever starts one has to stop it.
  if (!isMusic && !shouldLoop) {
    // Real time: a paused or slowed race does not hold its sounds' objects.
    engine::Ref<engine::GameObject> owner(go);
    engine::Tweens::DelayedCall(
        clip->length(),
        [owner] {
          // The object may already be gone, through Stop or MakeRoom for instance, hence the Ref.
          if (owner != nullptr) engine::Destroy(owner.get());
        },
        true, go);
  }
  // Pruned again because MakeRoom may have destroyed effects since the first pass, and the volume
  // of replaced music is now stale.
  Prune();
  return source;
}

void SoundManager::PlayMusic(engine::AudioClip* clip) {
  Shared& s = S();
  // The latest request wins: a tune still waiting for a sting is dropped in favour of this one.
  if (s.delayedMusicCall.IsActive()) s.delayedMusicCall.Kill();
  engine::AudioSource* sting = s.currentSting.get();
  if (sting == nullptr || !sting->isPlaying()) {
    PlaySound(clip, true, 1.0f, true);
    return;
  }
  // The sting's remaining time plus half a second: a 3 s sting that has played 1.2 s gives 3 - 1.2
  // + 0.5 = 2.3 s.
  const float wait = (sting->clip ? sting->clip->length() : 0.0f) - sting->time() + 0.5f;
  s.delayedMusicCall = engine::Tweens::DelayedCall(
      wait, [clip] { PlaySound(clip, true, 1.0f, true); }, true);
}

void SoundManager::PlaySting(engine::AudioClip* clip) {
  Shared& s = S();
  if (engine::AudioSource* music = s.currentMusic.get(); music != nullptr && music->isPlaying()) {
    // The timer holds the old music's object rather than reading currentMusic later, so different
    // music started in the meantime is not stopped by it.
    engine::Ref<engine::GameObject> owner(music->gameObject());
    engine::Tweens::DelayedCall(
        0.25f,
        [owner] {
          if (owner == nullptr) return;
          if (auto* src = owner->GetComponent<engine::AudioSource>()) src->Stop();
          engine::Destroy(owner.get());
        },
        true);
  }
  // The sting plays as an effect, so it obeys the effects switch and is destroyed after its
  // length. With a null clip the music still ends, since its timer is already set.
  engine::AudioSource* sting = PlaySound(clip, false, 1.0f, false);
  if (sting == nullptr) return;
  sting->SetDucking(false, true);
  engine::SceneManager::DontDestroyOnLoad(sting->gameObject());
  // From here PlayMusic waits for this source and MakeRoom spares it.
  s.currentSting = sting;
}

void SoundManager::StopMusic() {
  Shared& s = S();
  if (s.delayedMusicCall.IsActive()) s.delayedMusicCall.Kill();
  if (engine::AudioSource* music = s.currentMusic.get()) DestroySource(music);
  // Cleared at once, so that asking for the same tune next creates a new source instead of
  // restarting the one being destroyed.
  s.currentMusic = nullptr;
}

void SoundManager::NewSceneSting(std::optional<SceneName> oldScene, SceneName newScene) {
  Shared& s = S();
  if (s.gameAudioData == nullptr || !oldScene) return;
  const SceneAudioData* oldGroup = nullptr;
  const SceneAudioData* newGroup = nullptr;
  for (const SceneAudioData& group : s.gameAudioData->SceneAudioData()) {
    for (SceneName name : group.sceneNames) {
      // Tested before the new scene because a restart has the same scene on both sides, and the
      // break below would otherwise skip this.
      if (name == *oldScene) oldGroup = &group;
      if (name == newScene) {
        newGroup = &group;
        break;
      }
    }
  }
  if (oldGroup == nullptr || newGroup == nullptr) return;
  const std::string oldBank = oldGroup->sceneAudio ? oldGroup->sceneAudio->name() : std::string();
  const std::string newBank = newGroup->sceneAudio ? newGroup->sceneAudio->name() : std::string();
  // Banks are compared by name, so two groups sharing a bank pass without a sting. The "race" bank
  // is the exception, which lets a restart play the old group's sting.
  if (oldBank != newBank || newBank == "race") PlaySting(oldGroup->sting);
}

void SoundManager::Stop(engine::AudioClip* clip) {
  if (clip == nullptr) return;
  // Music is not in this list, so a tune using the same clip plays on. Pruning waits until after
  // the loop because it erases from the list being walked.
  for (auto& r : S().playingSFXSounds)
    if (r != nullptr && r->clip == clip) DestroySource(r.get());
  Prune();
}

void SoundManager::Stop(engine::AudioSource* source) {
  DestroySource(source);
  Prune();
}

bool SoundManager::GetSFXMute() {
  return S().sfxMuted;
}

bool SoundManager::GetMusicMute() {
  return S().musicMuted;
}

void SoundManager::SetSFXMute(bool value) {
  Shared& s = S();
  s.sfxMuted = value;
  // Needed before the loop, which dereferences each entry unchecked. An effect requested at 0.6
  // goes to 0 when muted and back to 0.6 afterwards.
  Prune();
  for (auto& r : s.playingSFXSounds) r->SetVolume(value ? 0.0f : Requested(r.get()));
  Persist();
}

void SoundManager::SetMusicMute(bool value) {
  Shared& s = S();
  // Set even when no music exists: a tune still waiting for a sting reads this switch in PlaySound
  // when it starts.
  s.musicMuted = value;
  Prune();
  if (engine::AudioSource* music = s.currentMusic.get())
    music->SetVolume(value ? 0.0f : Requested(music));
  Persist();
}

// Counts the sources still listed, including loops and the sting, without asking whether they are
// sounding.
int SoundManager::PlayingSFXCount() {
  Prune();
  return static_cast<int>(S().playingSFXSounds.size());
}

engine::AudioSource* SoundManager::CurrentMusic() {
  return S().currentMusic.get();
}

engine::AudioSource* SoundManager::CurrentSting() {
  return S().currentSting.get();
}

const SceneAudioData* SoundManager::CurrentAudioData() {
  return S().currentAudioData;
}

}  // namespace zk
