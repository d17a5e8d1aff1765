/*
 * Implements the setters and the field list that the engine's visitor walks.
 */
#include "game/core/SettingsData.h"

#include "engine/serial/FieldVisitor.h"

namespace zk {

void SettingsData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "language", language);
  engine::Field(v, "isSoundMuted", isSoundMuted);
  engine::Field(v, "isMusicMuted", isMusicMuted);
}

// Stores before invoking, so a listener that calls Language() sees the new value; setting an equal
// value notifies as well.
void SettingsData::SetLanguage(std::string value) {
  language = std::move(value);
  OnLanguageChanged.Invoke();
}

void SettingsData::SetIsSoundMuted(bool value) {
  isSoundMuted = value;
  OnSoundChanged.Invoke();
}

void SettingsData::SetIsMusicMuted(bool value) {
  isMusicMuted = value;
  OnMusicChanged.Invoke();
}

ENGINE_REGISTER_ASSET(SettingsData);

}  // namespace zk
