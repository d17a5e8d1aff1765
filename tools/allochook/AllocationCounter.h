// Heap allocations counted where they happen: the global operator new (every form) is replaced
// by one that counts, and while a trace runs also records the call stack of each allocation.
// Only programs that link zk_alloc_hook (tests, benchmarks) have it.
//
//   const std::uint64_t before = allochook::Count();
//   ... frames ...
//   allochook::Count() - before;           // allocations in between, on any thread
//
//   allochook::Trace trace;                // records stacks until it goes out of scope
//   ... frames ...
//   trace.count();  trace.Report();        // how many, and the busiest call sites, symbolised
#pragma once

#include <cstdint>
#include <string>

namespace allochook {

// Allocations made so far by the whole process.
std::uint64_t Count();
// Allocations made so far by the calling thread.
std::uint64_t ThreadCount();

// Records the call stack of every allocation while it lives (one trace at a time). Stacks are
// kept in a fixed table, so tracing allocates nothing itself; the report is written afterwards.
class Trace {
 public:
  Trace();
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Allocations since the trace began.
  std::uint64_t count() const;
  // Stops recording (the destructor does too); count() and Report() keep what was seen.
  void Stop();
  // The distinct call stacks, busiest first, each with its count and up to `frames` frames as
  // "function at file:line" (via addr2line; raw addresses if it is missing).
  std::string Report(int sites = 8, int frames = 14) const;

 private:
  std::uint64_t start_ = 0;
  std::uint64_t end_ = 0;
  bool running_ = false;
};

}  // namespace allochook
