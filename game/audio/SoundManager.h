#pragma once

#include <optional>
#include <string>

#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"
#include "game/scenes/SceneName.h"

namespace engine {
class AudioClip;
class AudioSource;
class Scene;
enum class LoadSceneMode;
}  // namespace engine

namespace zk {

class GameAudioData;
class SettingsData;
struct SceneAudioData;

// The sound service. Scenes are grouped; each group has a bank whose first clip is its music,
// and a sting. One music track plays across scene changes and changes when a scene of another
// group loads; the group's sting plays between groups; effects play by clip or by id from the
// current group's bank; the music and effects switches silence what plays and are kept in the
// save (SettingsData). Every effect is its own short-lived "snd-" object.
class SoundManager : public SingletonMB<SoundManager> {
 public:
  ENGINE_TYPE_NAME(SoundManager)
  void Visit(engine::FieldVisitor& v) override;

  // Nothing when the clip is missing, or when it is the music already playing (which carries on
  // without a restart).
  static engine::AudioSource* PlaySound(engine::AudioClip* clip, bool shouldLoop = false,
                                        float volume = 1.0f, bool isMusic = false);
  // The same with the clip of that id from the current group's bank; nothing when it lacks it.
  static engine::AudioSource* PlaySound(const std::string& id, bool shouldLoop = false,
                                        float volume = 1.0f, bool isMusic = false);
  static engine::AudioClip* GetSoundFromID(const std::string& id);
  // Starts the clip as looping music, after the sting that is playing (plus half a second).
  static void PlayMusic(engine::AudioClip* clip);
  // Plays a jingle; the music stops a quarter of a second later.
  static void PlaySting(engine::AudioClip* clip);
  static void StopMusic();
  // A sting when the player moves between scene groups (and on every race restart);
  // `oldScene` is empty when the scene being left is not in the scene table.
  static void NewSceneSting(std::optional<SceneName> oldScene, SceneName newScene);
  // Stops and destroys every effect playing the clip, or that one source.
  static void Stop(engine::AudioClip* clip);
  static void Stop(engine::AudioSource* source);

  static bool GetSFXMute();
  static void SetSFXMute(bool value);
  static bool GetMusicMute();
  static void SetMusicMute(bool value);

  // The group that lists the scene becomes the current one; a scene in no group keeps the last.
  void UpdateSceneAudioStatus(SceneName sceneName);
  // Starts the current group's music.
  void Play();

  // Effects playing now (pruned); the music and the last sting.
  static int PlayingSFXCount();
  static engine::AudioSource* CurrentMusic();
  static engine::AudioSource* CurrentSting();
  static const SceneAudioData* CurrentAudioData();

  GameAudioData* audioData = nullptr;  // the scene groups with their banks and stings
  // Where the switches are kept between runs; configured, else the game's one.
  SettingsData* settingsData = nullptr;
  // At most this many effects of one family (a clip's name without a trailing "_<n>") sound at
  // once; a new one replaces the oldest, so a shower of coins stays one clear voice.
  int voicesPerFamily = 2;
  // At most this many effects at once; a new one replaces the oldest that does not loop.
  int maxEffects = 12;

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void HandleSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
  engine::AudioSource* audioSource = nullptr;
};

}  // namespace zk
