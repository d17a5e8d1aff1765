/*
 * Picks a plural category from the number's last one or two digits and the language code with its
 * region cut off.
 */
#include "game/localisation/PluralRules.h"

namespace zk {

const char* PluralRules::Category(const std::string& language, std::int64_t count) {
  // The sign plays no part: -1 is treated as 1.
  const std::int64_t n = count < 0 ? -count : count;
  const std::int64_t mod10 = n % 10, mod100 = n % 100;
  const std::string lang = language.substr(0, language.find('-'));
  // The last two digits decide from 3 upwards: 103 is "few", 111 is "many" and 100 is "other".
  if (lang == "ar") {
    if (n == 0) return "zero";
    if (n == 1) return "one";
    if (n == 2) return "two";
    if (mod100 >= 3 && mod100 <= 10) return "few";
    if (mod100 >= 11) return "many";
    return "other";
  }
  // 21 is "one" and 22 is "few", but 11 and 12 to 14 are "many".
  if (lang == "ru" || lang == "uk") {
    if (mod10 == 1 && mod100 != 11) return "one";
    if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14)) return "few";
    return "many";
  }
  // Only 1 itself is "one" here, so 21 is "many".
  if (lang == "pl") {
    if (n == 1) return "one";
    if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14)) return "few";
    return "many";
  }
  if (lang == "cs" || lang == "sk") {
    if (n == 1) return "one";
    if (n >= 2 && n <= 4) return "few";
    return "other";
  }
  if (lang == "ro") {
    if (n == 1) return "one";
    if (n == 0 || (mod100 >= 1 && mod100 <= 19)) return "few";
    return "other";
  }
  // French and Brazilian Portuguese count zero with one; European Portuguese does not.
  if (lang == "fr" || language == "pt-br") return n <= 1 ? "one" : "other";
  return n == 1 ? "one" : "other";
}

}  // namespace zk
