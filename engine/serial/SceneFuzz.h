#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The body of the scene and track data fuzz target (fuzz/scene_fuzz.cpp), shared with the test
// that replays its corpus (tests/engine/serial/SceneFuzzCorpusTest.cpp) so CI runs it with g++.
// The engine must be running (Application::Init with the game's data, so templates and assets
// resolve). The bytes are read as a scene file and, as a track template's document (one object),
// wrapped in a scene; each is built, stepped for two frames and unloaded. Returns "" when the
// reader held up (every problem names its file and a reason), else what failed.
std::string FuzzSceneReader(const std::uint8_t* data, std::size_t size);

}  // namespace engine
