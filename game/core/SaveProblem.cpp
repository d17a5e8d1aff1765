/*
 * Turns one recorded problem into a readable line.
 */
#include "game/core/SaveProblem.h"

namespace zk {

const char* SaveProblem::KindName(Kind kind) {
  switch (kind) {
    case Kind::NotJson:
      return "not JSON";
    case Kind::WrongType:
      return "wrong type";
    case Kind::Missing:
      return "missing";
    case Kind::Duplicate:
      return "duplicate";
  }
  return "?";
}

// Kind Missing, path "/stats" and message "absent" give "missing at /stats: absent".
std::string SaveProblem::ToString() const {
  return std::string(KindName(kind)) + " at " + (path.empty() ? "/" : path) + ": " + message;
}

}  // namespace zk
