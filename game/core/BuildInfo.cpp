/*
 * Stores the build's number and day as text and formats that day.
 */
#include "game/core/BuildInfo.h"

#include <cstdio>

#include "engine/serial/FieldVisitor.h"

namespace zk {

void BuildInfo::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "isDebug", isDebug);
  engine::Field(v, "buildNumber", buildNumber);
  engine::Field(v, "buildDate", buildDate);
}

void BuildInfo::SetBuildInfo(std::string number, std::chrono::year_month_day date) {
  buildNumber = std::move(number);
  buildDate = FormatBuildDate(date);
}

// 7 March 2024 gives "20240307". The modulo keeps the year to four digits, and zero padding makes
// the texts sort by date.
std::string BuildInfo::FormatBuildDate(std::chrono::year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()) % 10000,
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

ENGINE_REGISTER_ASSET(BuildInfo);

}  // namespace zk
