/*
 * Splits a locale string at '_' and '-' and sorts the pieces into language, script and region by
 * their length and letter case, not by their position. A piece that fits no pattern is dropped,
 * and a later piece of the same kind replaces an earlier one.
 */
#include "game/localisation/DeviceLanguage.h"

#include <cctype>
#include <vector>

namespace zk {

namespace {

bool AllDigits(const std::string& s) {
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !s.empty();
}

// Only checks that no capital is present, so digits pass too; this is why FromString tests for
// three digits first.
bool IsLower(const std::string& s) {
  for (char c : s)
    if (std::isupper(static_cast<unsigned char>(c))) return false;
  return true;
}

bool IsUpper(const std::string& s) {
  for (char c : s)
    if (std::islower(static_cast<unsigned char>(c))) return false;
  return true;
}

bool IsBlank(const std::string& s) {
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

bool DeviceLanguage::IsValid() const {
  return !IsBlank(Code);
}

std::optional<DeviceLanguage> DeviceLanguage::FromString(const std::string& text) {
  if (IsBlank(text)) return std::nullopt;
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (c == '_' || c == '-') {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  // No separator follows the last piece, so it is added here: "BR" in "pt_BR".
  pieces.push_back(piece);

  DeviceLanguage out;
  for (const std::string& p : pieces) {
    const std::size_t n = p.size();
    // Numeric subtags are regions ("419" is Latin America); reading them as a language would
    // lose the real one ("es_419" would otherwise choose no Spanish at all).
    if (n == 3 && AllDigits(p)) {
      out.Region = p;
    } else if ((n == 2 || n == 3) && IsLower(p)) {
      out.Code = p;
    } else if ((n == 2 || n == 3) && IsUpper(p)) {
      // These two codes name a script, so "zh_TW_CHT" keeps its region TW and gets the script
      // Hant.
      if (p == "CHT")
        out.Script = "Hant";
      else if (p == "CHS")
        out.Script = "Hans";
      else
        out.Region = p;
    } else if (n == 4 && std::isupper(static_cast<unsigned char>(p[0])) && IsLower(p.substr(1))) {
      out.Script = p;
    }
  }
  if (out.Code.empty()) return std::nullopt;
  return out;
}

}  // namespace zk
