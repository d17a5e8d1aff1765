#include "game/core/DataManager.h"

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/PlayerData.h"
#include "game/core/SettingsData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/services/AnalyticsManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(DataManager);

void DataManager::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "transitoryData", transitoryData);
  engine::Field(v, "settingsData", settingsData);
}

void DataManager::OnAwake() {
  // The quit notice reaches every service, started or not: what was bought since the last
  // written moment is saved when the window closes.
  engine::Application::quitting.Remove(this, &DataManager::SaveOnQuit);
  engine::Application::quitting.Add(this, &DataManager::SaveOnQuit);
  Load();
}

void DataManager::OnDestroy() {
  engine::Application::quitting.Remove(this, &DataManager::SaveOnQuit);
}

void DataManager::SaveOnQuit() {
  Save();
}

void DataManager::OnApplicationPause(bool paused) {
  // A phone may end an app in the background without telling it.
  if (paused) Save();
}

std::filesystem::path DataManager::Folder() {
  return std::filesystem::path(engine::Application::persistentDataPath());
}

PlayerData* DataManager::Progress() {
  if (playerData == nullptr) {
    const std::vector<PlayerData*> all = engine::AssetDatabase::GetAll<PlayerData>();
    if (!all.empty()) playerData = all.front();
  }
  if (transitoryData == nullptr) {
    const std::vector<TransitoryLevelData*> all =
        engine::AssetDatabase::GetAll<TransitoryLevelData>();
    if (!all.empty()) transitoryData = all.front();
  }
  return playerData;
}

SettingsData* DataManager::Settings() {
  if (settingsData == nullptr) {
    const std::vector<SettingsData*> all = engine::AssetDatabase::GetAll<SettingsData>();
    if (!all.empty()) settingsData = all.front();
  }
  return settingsData;
}

void DataManager::Load() {
  if (loaded_) return;
  loaded_ = true;
  const std::filesystem::path folder = Folder();
  SaveLoadResult result;
  if (!folder.empty()) result = store_.LoadSave(folder);
  lastLoad_ = result.report;
  LogLoad();
  if (SettingsData* settings = Settings()) {
    const bool music = result.record && result.record->isMusicMuted;
    const bool sound = result.record && result.record->isSoundMuted;
    if (settings->IsMusicMuted() != music) settings->SetIsMusicMuted(music);
    if (settings->IsSoundMuted() != sound) settings->SetIsSoundMuted(sound);
  }
  PlayerData* progress = Progress();
  if (progress == nullptr) return;
  if (result.record) {
    progress->Load(*result.record, transitoryData);
  } else {
    progress->InitNewUserData();
  }
}

void DataManager::Save() {
  lastSaveOk_ = false;
  const std::filesystem::path folder = Folder();
  PlayerData* progress = Progress();
  // Never write over the file with a progress that was not loaded or started.
  if (folder.empty() || progress == nullptr || !progress->IsInitialised()) return;
  // Nor over a file the load had to keep aside and could not.
  if (!lastLoad_.mayReplace) {
    if (!saveFailureLogged_)
      engine::Log::Warning("save: " + store_.FilePath(folder).string() +
                           " could not be kept aside, so it is not replaced");
    saveFailureLogged_ = true;
    return;
  }
  GameSave4 record = progress->Save(saveVersion, SelectedVehiclePosition(*progress));
  if (SettingsData* settings = Settings()) {
    record.isMusicMuted = settings->IsMusicMuted();
    record.isSoundMuted = settings->IsSoundMuted();
  }
  lastSaveOk_ = store_.WriteSave(folder, record);
  if (lastSaveOk_) {
    saveFailureLogged_ = false;
  } else if (!saveFailureLogged_) {
    saveFailureLogged_ = true;
    engine::Log::Warning("save: could not write " + store_.FilePath(folder).string() +
                         "; the previous file is kept");
  }
}

void DataManager::LogLoad() const {
  const SaveReport& r = lastLoad_;
  std::string line = std::string("save: ") + SaveOutcomeName(r.outcome);
  if (r.saveVersion >= 0 && r.outcome != SaveOutcome::NoFile)
    line += " (saveVersion " + std::to_string(r.saveVersion) + ")";
  if (r.keptCopy) line += "; the file was kept as " + r.keptCopy->string();
  if (r.problems.empty() && !r.keptCopy) {
    engine::Log::Info(line);
    return;
  }
  // A few problems say what was wrong; the kept file holds the rest.
  constexpr std::size_t kShown = 5;
  constexpr std::size_t kLineLength = 200;  // a hostile member name may be megabytes long
  for (std::size_t i = 0; i < r.problems.size() && i < kShown; ++i) {
    std::string problem = r.problems[i].ToString();
    if (problem.size() > kLineLength) {
      problem.resize(kLineLength);
      problem.append("...");
    }
    line += "\n  " + problem;
  }
  if (r.problems.size() > kShown)
    line += "\n  and " + std::to_string(r.problems.size() - kShown) + " more";
  engine::Log::Warning(line);
}

int DataManager::SelectedVehiclePosition(const PlayerData& progress) const {
  // Without a hand-off record of its own the progress knows the selection best.
  if (transitoryData == nullptr) return progress.SelectedVehiclePosition();
  const VehicleData* selected = transitoryData->SelectedVehicle();
  if (selected == nullptr) return 0;
  for (std::size_t i = 0; i < progress.vehicleData.size(); ++i)
    if (progress.vehicleData[i] == selected) return static_cast<int>(i);
  return 0;
}

void DataManager::ClearData() {
  const std::filesystem::path folder = Folder();
  // The player's erase removes even a file that could not be kept aside.
  if (!folder.empty() && store_.Clear(folder)) lastLoad_.mayReplace = true;
  if (PlayerData* progress = Progress()) progress->ClearAll();
  Save();
  // A fresh start is a new install for analytics: nothing links it to the earlier records.
  AnalyticsManager::HandleSavedGameErased();
}

int DataManager::GetSaveVersion() const {
  const std::filesystem::path folder = Folder();
  return folder.empty() ? -1 : store_.GetSaveVersion(folder);
}

std::optional<GameSave4> DataManager::LoadSave() const {
  const std::filesystem::path folder = Folder();
  if (folder.empty()) return std::nullopt;
  return store_.LoadSave(folder).record;
}

std::optional<GameSave4> DataManager::ConvertSave(OldGameSave old) const {
  return store_.ConvertSave(std::move(old));
}
GameSave2 DataManager::ConvertSave1ToSave2(GameSave1 old) const {
  return store_.ConvertSave1ToSave2(std::move(old));
}
GameSave3 DataManager::ConvertSave2ToSave3(GameSave2 old) const {
  return SaveStore::ConvertSave2ToSave3(std::move(old));
}
GameSave4 DataManager::ConvertSave3toSave4(GameSave3 old) const {
  return SaveStore::ConvertSave3toSave4(std::move(old));
}

}  // namespace zk
