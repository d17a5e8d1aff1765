/*
 * Brings up eight services one after another when the component awakes.
 */
#include "game/core/Boot.h"

#include "game/audio/SoundManager.h"
#include "game/catalogue/SeasonalEventManager.h"
#include "game/core/DataManager.h"
#include "game/localisation/Localiser.h"
#include "game/scenes/SceneController.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RemoteConfigManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(Boot);

void Boot::OnAwake() {
  // DataManager loads the save in its OnAwake, mute settings included, so it comes ahead of
  // SoundManager and the others.
  DataManager::Ensure();
  SeasonalEventManager::Ensure();
  RemoteConfigManager::Ensure();
  AnalyticsManager::Ensure();
  AdManager::Ensure();
  SoundManager::Ensure();
  SceneController::Ensure();
  Localiser::Ensure();
}

}  // namespace zk
