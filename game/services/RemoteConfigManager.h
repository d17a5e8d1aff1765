#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/RuntimeConfig.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"

namespace zk {

// Where the settings in force came from.
enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

// The remotely managed settings, fetched once per run. The fetch runs on the HTTP worker with a
// short timeout and its answer is handled on the main thread, so a slow or absent service never
// holds a frame. The last good answer is kept in the private files folder and stands in when the
// service cannot be reached; with no address configured (the default) nothing leaves the machine
// and the cached or built-in settings are delivered. Listeners hear OnFetchedRemoteSettings once
// settings are in force, in every one of these cases.
class RemoteConfigManager : public SingletonMB<RemoteConfigManager> {
 public:
  ENGINE_TYPE_NAME(RemoteConfigManager)
  RemoteConfigManager();
  ~RemoteConfigManager() override;
  void Visit(engine::FieldVisitor& v) override;

  // Settings (fields of the object in 0_Lume). Only https (or http to this machine) is fetched.
  std::string settingsUrl;
  std::string configEnvironmentId;  // the service environment, a GUID
  float timeoutSeconds = 3.0f;

  engine::Event<> OnFetchedRemoteSettings;

  // Identifiers reported with the settings in force.
  std::string assignmentId;
  std::string environmentId;

  const engine::RuntimeConfig& RuntimeConfig() const { return runtimeConfig; }
  bool HasKey(const std::string& key) const { return runtimeConfig.HasKey(key); }
  ConfigOrigin Origin() const { return origin; }
  bool HasSettings() const { return delivered; }

  // The cache, under the private files folder.
  static std::string CachePath();

  // For developers: settings read from this file (an answer, or just the settings object) stand
  // in for the service's answer in the next runs; empty turns it off.
  static void SetDeveloperSettingsFile(const std::string& path);

 protected:
  void OnAwake() override;

 private:
  void Fetch();
  void HandleAnswer(int status, const std::string& body, bool ok);
  void UseCacheOrDefaults();
  void Deliver(engine::RemoteConfigAnswer answer, ConfigOrigin from);

  engine::RuntimeConfig runtimeConfig;
  ConfigOrigin origin = ConfigOrigin::Default;
  bool delivered = false;
  std::shared_ptr<bool> alive;  // answers arriving after this manager is gone are dropped
};

}  // namespace zk
