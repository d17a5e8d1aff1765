#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/serial/TypeRegistry.h"
#include "game/core/SaveReport.h"
#include "game/core/SaveStore.h"
#include "game/core/SingletonMB.h"

namespace zk {

class PlayerData;
class SettingsData;
class TransitoryLevelData;

// Owns "gameSave.json" in the private files folder: loads it once on creation (migrating older
// versions in memory) into the player's progress, writes it at the moments screens ask for, and
// wipes it on the player's reset. Failures stay quiet; a damaged file is kept aside by the store.
class DataManager : public SingletonMB<DataManager> {
 public:
  ENGINE_TYPE_NAME(DataManager)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr std::string_view fileName = SaveStore::fileName;
  static constexpr int saveVersion = SaveStore::saveVersion;

  // The progress loaded into and saved from; configured. A bare service uses the game's one
  // progress and hand-off assets.
  PlayerData* playerData = nullptr;
  // The hand-off record: its selected vehicle is saved as the selected slot; configured.
  TransitoryLevelData* transitoryData = nullptr;
  // The sound switches, kept in the file beside the progress; configured, else the game's one.
  SettingsData* settingsData = nullptr;

  // Runs once, from OnAwake; later calls do nothing.
  void Load();
  // Writes the current progress: the one call for every moment the file is written (the
  // garage opening, race results, the consent, language and welcome panels). Also runs when the
  // app quits (the window closed, `engine::Application::Quit`) and when it goes to the
  // background. A failed write is swallowed (logged once) and leaves the previous file.
  void Save();
  // Deletes the file, resets the progress and saves the reset state.
  void ClearData();

  int GetSaveVersion() const;
  std::optional<GameSave4> LoadSave() const;
  std::optional<GameSave4> ConvertSave(OldGameSave old) const;
  GameSave2 ConvertSave1ToSave2(GameSave1 old) const;
  GameSave3 ConvertSave2ToSave3(GameSave2 old) const;
  GameSave4 ConvertSave3toSave4(GameSave3 old) const;

  // What the load found (outcome, problems, where a damaged file was kept).
  const SaveReport& LastLoadReport() const { return lastLoad_; }
  // Whether the last Save reached the disk.
  bool LastSaveSucceeded() const { return lastSaveOk_; }
  // The private files folder; empty when the app has none (nothing is then read or written).
  static std::filesystem::path Folder();

 protected:
  void OnAwake() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  PlayerData* Progress();
  SettingsData* Settings();
  int SelectedVehiclePosition(const PlayerData& progress) const;
  void SaveOnQuit();
  void LogLoad() const;

  SaveStore store_;
  SaveReport lastLoad_;
  bool loaded_ = false;
  bool lastSaveOk_ = false;
  bool saveFailureLogged_ = false;
};

}  // namespace zk
