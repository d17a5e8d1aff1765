/*
 * Sends each message to the installed sink or, when there is none, to stderr with a prefix for its
 * level. The sink and the error count are shared by the whole program.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
Log::Sink sink;
int errors = 0;

void Write(Log::Level level, const std::string& message) {
  // Counted before the sink is looked at, so captured errors count as well.
  if (level == Log::Level::Error) ++errors;
  if (sink) {
    sink(level, message);
    return;
  }
  const char* prefix = level == Log::Level::Error     ? "error: "
                       : level == Log::Level::Warning ? "warning: "
                                                      : "";
  std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}
}  // namespace

void Log::Info(const std::string& message) {
  Write(Level::Info, message);
}
void Log::Warning(const std::string& message) {
  Write(Level::Warning, message);
}
void Log::Error(const std::string& message) {
  Write(Level::Error, message);
}
void Log::SetSink(Sink s) {
  sink = std::move(s);
}
int Log::errorCount() {
  return errors;
}
void Log::ResetCounts() {
  errors = 0;
}

}  // namespace engine
