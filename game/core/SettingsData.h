/*
 * Keeps the language and the sound and music switches private behind getters and setters, so that
 * a change made through a setter reaches the listeners of its own event.
 */
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

// A language and two mute switches; every write stores the value, then notifies.
class SettingsData : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(SettingsData)
  void Visit(engine::FieldVisitor& v) override;

  const std::string& Language() const { return language; }
  void SetLanguage(std::string value);
  bool IsSoundMuted() const { return isSoundMuted; }
  void SetIsSoundMuted(bool value);
  bool IsMusicMuted() const { return isMusicMuted; }
  void SetIsMusicMuted(bool value);

  // These events carry no argument; a listener reads the new value through the matching getter.
  engine::Event<> OnLanguageChanged;
  engine::Event<> OnSoundChanged;
  engine::Event<> OnMusicChanged;

 private:
  std::string language;
  bool isSoundMuted = false;
  bool isMusicMuted = false;
};

}  // namespace zk
