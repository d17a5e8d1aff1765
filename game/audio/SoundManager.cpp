#include "game/audio/SoundManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(SoundManager);

engine::AudioSource* SoundManager::PlaySound(const std::string&, bool, float, bool) {
  return nullptr;
}
void SoundManager::StopMusic() {}
void SoundManager::NewSceneSting(std::optional<SceneName>, SceneName) {}
void SoundManager::Play() {}

}  // namespace zk
