#pragma once

#include <functional>
#include <string>

namespace engine {

// Engine diagnostics (bad asset files and the like). Tests can capture them.
class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Sink = std::function<void(Level, const std::string&)>;

  static void Info(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message);
  static void SetSink(Sink sink);  // empty restores stderr
  static int errorCount();
  static void ResetCounts();
};

}  // namespace engine
