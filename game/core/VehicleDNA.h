#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/PartSave.h"

namespace zk {

// One saved vehicle. Members in file order; an empty
// optional is a null member, left out when written.
struct VehicleDNA {
  int saveSlotPosition = 0;                 // "saveSlotPosition"
  std::optional<std::string> teamId;        // "teamId"
  std::optional<std::string> bodyId;        // "bodyId"
  std::optional<std::string> wheelFrontId;  // "wheelFrontId"
  std::optional<std::string> wheelBackId;   // "wheelBackId"
  std::vector<PartSave> parts;              // "parts": constructed empty
  std::optional<std::string> helmetId;      // "helmetId"
  std::optional<std::string> skinB64;       // "skinB64": PNG in Base64; absent when no paint job

  // "IsValid", written only: none of team, body, front wheel, rear wheel and helmet id is null,
  // empty or only white space (white space as .NET's char.IsWhiteSpace, decoded from UTF-8).
  bool IsValid() const;

  bool operator==(const VehicleDNA&) const = default;
};

// .NET's string.IsNullOrWhiteSpace on UTF-8 text: true for null, "", or only white-space code
// points (U+0009–U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000–U+200A, U+2028, U+2029, U+202F,
// U+205F, U+3000). Bytes that are not valid UTF-8 count as non-white-space.
bool IsNullOrWhiteSpace(const std::optional<std::string>& text);
bool IsNullOrWhiteSpace(std::string_view text);

}  // namespace zk
