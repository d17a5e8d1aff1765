#pragma once

#include <string>

namespace zk {

// The name of a demo's extra screenshot: `what` goes before the extension of the last path
// component only ("out/shot.png" + "-flip1" → "out/shot-flip1.png", "dir/shots.v1/final" →
// "dir/shots.v1/final-flip1").
std::string ShotPath(const std::string& file, const std::string& what);

}  // namespace zk
