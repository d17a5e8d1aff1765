#include "game/audio/SoundManager.h"

#include "engine/serial/FieldVisitor.h"
#include "game/audio/GameAudioData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(SoundManager);

void SoundManager::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "audioData", audioData);
}

engine::AudioSource* SoundManager::PlaySound(const std::string&, bool, float, bool) {
  return nullptr;
}
void SoundManager::StopMusic() {}
void SoundManager::NewSceneSting(std::optional<SceneName>, SceneName) {}
void SoundManager::Play() {}

}  // namespace zk
