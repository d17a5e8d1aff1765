#pragma once

namespace zk {

// Marks a copy id written in code, so that the content test finds it in the sources and checks
// that every language has its text: CopyId("areYouSure"). It is the id itself.
constexpr const char* CopyId(const char* id) {
  return id;
}

}  // namespace zk
