#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Application.h"
#include "tools/allochook/AllocationCounter.h"

namespace testing_support {

// Heap allocations frame by frame over a stretch of frames.
struct FrameAllocations {
  int frames = 0;
  int allocatingFrames = 0;  // frames that allocated and were not excused
  int excusedFrames = 0;     // frames that allocated and were excused
  std::uint64_t allocations = 0;
  std::string report;  // where the unexcused frames allocated (the first few)
};

// Runs `frames` frames, `beforeFrame(i)` ahead of each (to script input), and counts every
// allocation. A frame that allocates is excused when `excused()` says so after it ran.
template <class BeforeFrame, class Excused>
FrameAllocations CountFrameAllocations(int frames, BeforeFrame&& beforeFrame, Excused&& excused) {
  FrameAllocations out;
  for (int i = 0; i < frames; ++i) {
    beforeFrame(i);
    allochook::Trace trace;
    engine::Application::Step();
    trace.Stop();
    ++out.frames;
    if (trace.count() == 0) continue;
    out.allocations += trace.count();
    if (excused()) {
      ++out.excusedFrames;
      continue;
    }
    ++out.allocatingFrames;
    if (out.allocatingFrames <= 3)
      out.report += "frame " + std::to_string(i) + ": " + trace.Report(6, 12);
    else if (out.allocatingFrames <= 20)
      out.report += "frame " + std::to_string(i) + ": " + trace.Report(2, 4);
  }
  return out;
}

}  // namespace testing_support
