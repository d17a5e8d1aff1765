/*
 * Reads a bank's clips from data, drops its null entries after loading, and finds clips by exact
 * name.
 */
#include "game/audio/AudioData.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/serial/FieldVisitor.h"

namespace zk {

void AudioData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "audioClips", audioClips);
}

void AudioData::OnLoaded() {
  // The remaining clips keep their order, which matters because the front clip is played as the
  // music.
  audioClips.erase(std::remove(audioClips.begin(), audioClips.end(), nullptr), audioClips.end());
}

engine::AudioClip* AudioData::FindClip(std::string_view id) const {
  for (engine::AudioClip* clip : audioClips)
    if (clip != nullptr && clip->name() == id) return clip;
  return nullptr;
}

ENGINE_REGISTER_ASSET(AudioData);

}  // namespace zk
