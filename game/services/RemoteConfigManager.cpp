/*
 * Obtains the settings once at start and announces them to listeners. OnAwake prefers a readable
 * developer file and otherwise calls Fetch, whose reply goes to HandleAnswer. A good reply is
 * cached; a bad one, or an address that may not be fetched, leads to UseCacheOrDefaults. The paths
 * meet in Deliver, which fills the fields and then fires the event.
 */
#include "game/services/RemoteConfigManager.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/MainThread.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/FileIO.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(RemoteConfigManager);

namespace {

// A settings answer is a few hundred bytes; anything near this is not one.
constexpr std::size_t kMaxAnswerBytes = 256 * 1024;

std::string& DeveloperFile() {
  static std::string path;
  return path;
}

// The developer file may hold a whole answer or only the settings object.
std::optional<engine::RemoteConfigAnswer> ParseDeveloperFile(const std::string& text) {
  // Text that parses as a whole answer is used as it stands. Otherwise it is wrapped and parsed
  // again, so {"a":1} becomes {"settings":{"a":1}}.
  if (auto answer = engine::ParseRemoteConfigAnswer(text)) return answer;
  return engine::ParseRemoteConfigAnswer("{\"settings\":" + text + "}");
}

}  // namespace

// Callbacks capture a raw `this`, so they also carry a weak pointer to this flag and test it
// before touching the manager.
RemoteConfigManager::RemoteConfigManager() : alive(std::make_shared<bool>(true)) {}

RemoteConfigManager::~RemoteConfigManager() {
  *alive = false;
}

void RemoteConfigManager::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "settingsUrl", settingsUrl);
  engine::Field(v, "configEnvironmentId", configEnvironmentId);
  engine::Field(v, "timeoutSeconds", timeoutSeconds);
}

void RemoteConfigManager::SetDeveloperSettingsFile(const std::string& path) {
  DeveloperFile() = path;
}

std::string RemoteConfigManager::CachePath() {
  const std::string& root = engine::Application::persistentDataPath();
  // An empty path tells both the reading and the writing side to skip the cache.
  if (root.empty()) return {};
  return (std::filesystem::path(root) / "remoteConfig" / "settings.json").string();
}

void RemoteConfigManager::OnAwake() {
  if (!DeveloperFile().empty()) {
    const FileIO::ReadResult read = FileIO::ReadFile(DeveloperFile(), kMaxAnswerBytes);
    std::optional<engine::RemoteConfigAnswer> answer;
    if (read.status == FileIO::ReadStatus::Ok) answer = ParseDeveloperFile(read.bytes);
    if (answer) {
      std::weak_ptr<bool> token = alive;
      // Posted like a service answer, so listeners are not called from inside OnAwake. The origin
      // reads Remote, but the cache is left untouched.
      engine::MainThread::Post([this, token, a = std::move(*answer)]() mutable {
        if (auto t = token.lock(); t && *t) Deliver(std::move(a), ConfigOrigin::Remote);
      });
      return;
    }
    engine::Log::Warning("remote settings: cannot read " + DeveloperFile());
  }
  Fetch();
}

void RemoteConfigManager::Fetch() {
  std::weak_ptr<bool> token = alive;
  if (settingsUrl.empty() || !engine::HttpClient::IsAllowedUrl(settingsUrl)) {
    // Still delivered on a later frame, as an answer would be, so listeners see one order.
    engine::MainThread::Post([this, token] {
      if (auto t = token.lock(); t && *t) UseCacheOrDefaults();
    });
    return;
  }
  engine::HttpRequest request;
  request.method = "POST";
  request.url = settingsUrl;
  request.headers = {{"Content-Type", "application/json"}};
  // An environment id that is not a GUID is sent as an empty string.
  request.body = engine::RemoteConfigRequestBody(
      engine::IsGuid(configEnvironmentId) ? configEnvironmentId : std::string(), "{}", "{}");
  // The default 3 seconds gives 3000 ms, while zero or a negative setting is raised to 0.1
  // seconds, or 100 ms.
  const long ms = static_cast<long>(std::max(0.1f, timeoutSeconds) * 1000.0f);
  request.connectTimeoutMs = ms;
  request.timeoutMs = ms;
  request.maxResponseBytes = kMaxAnswerBytes;
  engine::HttpClient::SendAsync(request, [this, token](engine::HttpResponse r) {
    if (auto t = token.lock(); t && *t) HandleAnswer(r.status, r.body, r.ok());
  });
}

void RemoteConfigManager::HandleAnswer(int status, const std::string& body, bool ok) {
  std::optional<engine::RemoteConfigAnswer> answer;
  if (ok) answer = engine::ParseRemoteConfigAnswer(body);
  if (!answer) {
    engine::Log::Info("remote settings: no usable answer (status " + std::to_string(status) +
                      "), using the last good settings");
    UseCacheOrDefaults();
    return;
  }
  // The cache is written before Deliver because the answer is moved away there. Neither step's
  // result is checked: a failed write does not hold back the settings.
  const std::string cache = CachePath();
  if (!cache.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(cache).parent_path(), ec);
    FileIO::WriteFileAtomic(cache, engine::RemoteConfigAnswerToJson(*answer));
  }
  Deliver(std::move(*answer), ConfigOrigin::Remote);
}

void RemoteConfigManager::UseCacheOrDefaults() {
  const std::string cache = CachePath();
  if (!cache.empty()) {
    const FileIO::ReadResult read = FileIO::ReadFile(cache, kMaxAnswerBytes, false);
    if (read.status == FileIO::ReadStatus::Ok)
      if (auto answer = engine::ParseRemoteConfigAnswer(read.bytes)) {
        Deliver(std::move(*answer), ConfigOrigin::Cached);
        return;
      }
  }
  // An empty answer still goes through Deliver, so listeners hear the event even with no service
  // and no cache.
  Deliver({}, ConfigOrigin::Default);
}

// The fields are set before the event fires, so a listener can read the new settings and their
// origin at once. One that subscribes later can check HasSettings().
void RemoteConfigManager::Deliver(engine::RemoteConfigAnswer answer, ConfigOrigin from) {
  runtimeConfig = std::move(answer.settings);
  assignmentId = std::move(answer.assignmentId);
  environmentId = std::move(answer.environmentId);
  origin = from;
  delivered = true;
  OnFetchedRemoteSettings.Invoke();
}

}  // namespace zk
