/*
 * Builds the comma-separated language list from environment variables. The messages locale is
 * settled first because it can cancel the whole answer; only then is LANGUAGE split, and the
 * messages locale goes last as the fallback.
 */
#include "engine/platform/DeviceLocale.h"

#include <cstdlib>
#include <vector>

namespace engine {

namespace {

// "de_DE.UTF-8@euro" → "de_DE"; white space around is dropped.
std::string Strip(std::string s) {
  // The cut comes before trimming, so blanks left in front of the encoding go too: " de_DE .UTF-8"
  // becomes "de_DE".
  const std::size_t cut = s.find_first_of(".@");
  if (cut != std::string::npos) s.resize(cut);
  const std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const std::size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool IsPosix(const std::string& s) {
  return s == "C" || s == "POSIX";
}

}  // namespace

std::string DeviceLocale::Get() {
  return FromVariables([](const char* name) { return std::getenv(name); });
}

std::string DeviceLocale::FromVariables(const Getter& get) {
  auto value = [&](const char* name) {
    const char* v = get ? get(name) : nullptr;
    return std::string(v ? v : "");
  };
  // The locale that governs messages: the first of these that is set and not empty.
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = value(name);
    if (!locale.empty()) break;
  }
  const std::string stripped = Strip(locale);
  // This must come before LANGUAGE is read: with LANG=C the result is empty even if LANGUAGE=de.
  if (IsPosix(stripped)) return {};

  std::vector<std::string> parts;
  const std::string list = value("LANGUAGE");
  std::size_t start = 0;
  // LANGUAGE "de_AT::de" with LANG "en_GB.UTF-8" gives "de_AT,de,en_GB". The final piece moves
  // start to size + 1, which ends the loop.
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string piece = Strip(list.substr(start, end - start));
    if (!piece.empty() && !IsPosix(piece)) parts.push_back(std::move(piece));
    start = end + 1;
  }
  if (!stripped.empty()) parts.push_back(stripped);

  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += ',';
    out += p;
  }
  return out;
}

}  // namespace engine
