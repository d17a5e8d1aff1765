#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zk {

// The body of the save reader's fuzz target (fuzz/save_fuzz.cpp), shared with the test that
// replays the fuzz corpus (tests/game/core/SaveFuzzCorpusTest.cpp) so CI runs it with g++.
// Reads the bytes as a save file (SaveStore::ReadSave, with a fixed clock); when that yields a
// record, checks that it is complete, that writing it and reading the text back loads as it is
// (no problem) and gives the same record, and that writing that again gives the same bytes.
// Returns "" when every property holds, else a description of the first that failed.
std::string FuzzSaveReader(const std::uint8_t* data, std::size_t size);

}  // namespace zk
