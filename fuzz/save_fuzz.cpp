// libFuzzer target for the save reader: any bytes as "gameSave.json". Crashes, sanitizer reports
// and broken round-trip properties (see zk::FuzzSaveReader) are findings.
#include <cstdio>
#include <cstdlib>

#include "game/core/SaveFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure = zk::FuzzSaveReader(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "save fuzz property failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
