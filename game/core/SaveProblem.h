#pragma once

#include <string>

namespace zk {

// One problem found in a save file. `path` is a JSON Pointer (RFC 6901) to the member concerned
// ("" for the whole file, "/vehicles/2/parts/0/slot" for a nested one).
struct SaveProblem {
  enum class Kind {
    NotJson,    // the bytes are not one valid JSON value (empty, syntax error, truncated, trailing
                // text)
    WrongType,  // a value of the wrong JSON type, or a number outside its member's range
    Missing,    // a member that loading needs is absent or null
    Duplicate,  // a record that a later one for the same place replaces (two vehicles for a slot)
  };

  Kind kind = Kind::NotJson;
  std::string path;
  std::string message;

  // "not JSON", "wrong type" or "missing".
  static const char* KindName(Kind kind);
  // One line: "<kind> at <path>: <message>" (path "/" for the whole file).
  std::string ToString() const;

  bool operator==(const SaveProblem&) const = default;
};

}  // namespace zk
