#pragma once

#include <chrono>
#include <string>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

// Build number, build day and debug flag, written by the build and read by analytics.
class BuildInfo : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(BuildInfo)
  void Visit(engine::FieldVisitor& v) override;

  bool IsDebug() const { return isDebug; }
  const std::string& BuildNumber() const { return buildNumber; }
  const std::string& BuildDate() const { return buildDate; }  // "yyyyMMdd"

  // Run by the build process: stores the number and the day as "yyyyMMdd".
  void SetBuildInfo(std::string number, std::chrono::year_month_day date);

  static std::string FormatBuildDate(std::chrono::year_month_day date);

 private:
  bool isDebug = false;
  std::string buildNumber;
  std::string buildDate;
};

}  // namespace zk
