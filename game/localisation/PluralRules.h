#pragma once

#include <cstdint>
#include <string>

namespace zk {

// The plural category ("zero", "one", "two", "few", "many" or "other") of a whole number in a
// language, after the usual rules for the game's languages; "other" for unknown languages.
// Texts with a number keep one copy id per category: "<id>_one", "<id>_few", "<id>_other", ...
struct PluralRules {
  static const char* Category(const std::string& language, std::int64_t n);
};

}  // namespace zk
