/*
 * Replaces the global operator new and delete so that allocations are counted, for the process and
 * per thread, on their way to malloc or aligned_alloc. While a Trace runs, Record also files each
 * call stack in a fixed table, where equal stacks share an entry. Report copies that table, has
 * addr2line name the addresses and prints the busiest stacks. The table and the tracing flag
 * belong to the whole process: a new Trace clears the table, so report on one before starting the
 * next.
 */
#include "tools/allochook/AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <vector>

// GCC pairs the replaced operators with the library's when it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace allochook {
namespace {

constexpr int kDepth = 32;
// Distinct stacks, not allocations. With 8-byte pointers a Stack takes 280 bytes, so the table
// takes 286,720.
constexpr int kMaxStacks = 1024;

struct Stack {
  std::uint64_t hash = 0;
  std::uint64_t count = 0;
  int depth = 0;
  void* frames[kDepth] = {};
};

std::atomic<std::uint64_t> g_count{0};
// Needs no atomic: each thread has its own copy.
thread_local std::uint64_t t_count = 0;

// The trace table lives in static storage: recording must not allocate.
std::atomic<bool> g_tracing{false};
// Spin lock over g_stacks, g_used and g_dropped. An allocation made while holding it must not get
// as far as taking it again, or the thread would spin forever.
std::atomic_flag g_lock = ATOMIC_FLAG_INIT;
Stack g_stacks[kMaxStacks];
int g_used = 0;
std::uint64_t g_dropped = 0;
// Set while this thread is in Record, so an allocation made in there is counted but does not
// recurse.
thread_local bool t_inside = false;

void Record() {
  if (t_inside) return;
  t_inside = true;
  void* frames[kDepth + 2];
  const int n = backtrace(frames, kDepth + 2);
  // The first two frames are this function and the operator.
  const int skip = std::min(n, 2);
  // The hash depends on the frames and their order. It alone decides whether two stacks are the
  // same; the frames are not compared.
  std::uint64_t h = 1469598103934665603ull;
  for (int i = skip; i < n; ++i) {
    h ^= reinterpret_cast<std::uintptr_t>(frames[i]);
    h *= 1099511628211ull;
  }
  while (g_lock.test_and_set(std::memory_order_acquire)) {
  }
  int i = 0;
  for (; i < g_used; ++i)
    if (g_stacks[i].hash == h) break;
  // Not found: the new entry goes into slot g_used, which is i, so the increment below counts its
  // first hit. With the table full, new stacks are only tallied as dropped while known ones go on
  // counting.
  if (i == g_used) {
    if (g_used < kMaxStacks) {
      Stack& s = g_stacks[g_used++];
      s.hash = h;
      s.count = 0;
      // At most kDepth + 2 - 2 = 32, so the copy fits the array.
      s.depth = n - skip;
      std::memcpy(s.frames, frames + skip, sizeof(void*) * static_cast<std::size_t>(s.depth));
    } else {
      ++g_dropped;
      i = -1;
    }
  }
  if (i >= 0) ++g_stacks[i].count;
  g_lock.clear(std::memory_order_release);
  t_inside = false;
}

inline void Counted() {
  // Relaxed order is enough: the counter does not guard other data.
  g_count.fetch_add(1, std::memory_order_relaxed);
  ++t_count;
  if (g_tracing.load(std::memory_order_relaxed)) Record();
}

void* Allocate(std::size_t n) {
  Counted();
  // malloc(0) may return null, which operator new would take for a failure.
  return std::malloc(n == 0 ? 1 : n);
}

void* AllocateAligned(std::size_t n, std::align_val_t a) {
  Counted();
  const auto align = static_cast<std::size_t>(a);
  // Rounded up to a multiple of the alignment for aligned_alloc: 100 bytes at 64 give 163 / 64 *
  // 64 = 128, and 0 bytes give 64.
  const std::size_t rounded = (std::max<std::size_t>(n, 1) + align - 1) / align * align;
  return std::aligned_alloc(align, rounded);
}

struct Frame {
  std::string function;
  std::string where;
  bool ours = false;  // in this project's sources
};

Frame MakeFrame(const std::string& function, const std::string& path) {
  static const std::string root = ALLOCHOOK_SOURCE_DIR "/";
  // The root ends in a slash, so a sibling folder whose name merely starts the same does not
  // match.
  if (path.compare(0, root.size(), root) == 0) return {function, path.substr(root.size()), true};
  const std::size_t slash = path.rfind('/');
  return {function, slash == std::string::npos ? path : path.substr(slash + 1), false};
}

// addr2line per object file, with inlined callers: one address may give several frames.
std::map<void*, std::vector<Frame>> Symbolise(const std::vector<void*>& addresses) {
  // Grouped so that addr2line is started once per object file, not once per address.
  std::map<std::string, std::vector<std::pair<void*, std::uintptr_t>>> byFile;
  for (void* a : addresses) {
    Dl_info info{};
    if (dladdr(a, &info) == 0 || info.dli_fname == nullptr) continue;
    std::string file = info.dli_fname;
    if (file.empty()) file = "/proc/self/exe";
    // Load addresses can change from run to run; the offset from the object's base is what
    // addr2line can look up.
    const auto offset =
        reinterpret_cast<std::uintptr_t>(a) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    byFile[file].push_back({a, offset});
  }
  std::map<void*, std::vector<Frame>> out;
  for (auto& [file, list] : byFile) {
    std::string cmd = "addr2line -C -f -i -a -e '" + file + "'";
    char buf[32];
    for (auto& [a, off] : list) {
      std::snprintf(buf, sizeof buf, " 0x%zx", static_cast<std::size_t>(off));
      cmd += buf;
    }
    cmd += " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) continue;
    std::vector<std::string> lines;
    char line[4096];
    while (std::fgets(line, sizeof line, p) != nullptr) {
      std::string s = line;
      while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
      lines.push_back(s);
    }
    pclose(p);
    // "0x<offset>" then pairs of function and file:line.
    std::size_t k = 0, which = 0;
    // Results come in the order asked, so each "0x" line moves on to the next address. Lines of
    // 0x, f, file, g, file, 0x, h, file give the first address two frames and the second one.
    while (k < lines.size() && which < list.size()) {
      if (lines[k].rfind("0x", 0) != 0) {
        ++k;
        continue;
      }
      ++k;
      std::vector<Frame>& frames = out[list[which++].first];
      while (k + 1 < lines.size() && lines[k].rfind("0x", 0) != 0) {
        frames.push_back(MakeFrame(lines[k], lines[k + 1]));
        k += 2;
      }
    }
  }
  return out;
}

}  // namespace

std::uint64_t Count() {
  return g_count.load(std::memory_order_relaxed);
}

std::uint64_t ThreadCount() {
  return t_count;
}

Trace::Trace() {
  // backtrace() loads its unwinder on first use; do that before counting starts.
  void* warm[4];
  backtrace(warm, 4);
  while (g_lock.test_and_set(std::memory_order_acquire)) {
  }
  g_used = 0;
  g_dropped = 0;
  g_lock.clear(std::memory_order_release);
  // g_count is never reset; a trace works with the difference from this value.
  start_ = Count();
  running_ = true;
  g_tracing.store(true);
}

Trace::~Trace() {
  Stop();
}

void Trace::Stop() {
  // A second call leaves end_ alone, so the destructor does not disturb an explicit Stop.
  if (!running_) return;
  g_tracing.store(false);
  end_ = Count();
  running_ = false;
}

std::uint64_t Trace::count() const {
  return (running_ ? Count() : end_) - start_;
}

std::string Trace::Report(int sites, int frames) const {
  // Reading the table and writing the report allocate: nothing is recorded meanwhile.
  const bool was = g_tracing.exchange(false);
  while (g_lock.test_and_set(std::memory_order_acquire)) {
  }
  // Copied under the lock, so that sorting and running addr2line happen without it.
  std::vector<Stack> stacks(g_stacks, g_stacks + g_used);
  const std::uint64_t dropped = g_dropped;
  const int used = g_used;
  g_lock.clear(std::memory_order_release);
  std::sort(stacks.begin(), stacks.end(),
            [](const Stack& a, const Stack& b) { return a.count > b.count; });
  if (stacks.size() > static_cast<std::size_t>(sites))
    stacks.resize(static_cast<std::size_t>(sites));
  std::vector<void*> addresses;
  for (const Stack& s : stacks)
    for (int i = 0; i < s.depth; ++i)
      // A return address points after the call; one byte back lands on the call's line.
      addresses.push_back(static_cast<char*>(s.frames[i]) - (i == 0 ? 0 : 1));
  std::sort(addresses.begin(), addresses.end());
  addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
  const auto names = Symbolise(addresses);
  std::string out =
      std::to_string(count()) + " allocations, " + std::to_string(used) + " distinct call stacks";
  if (dropped > 0) out += " (" + std::to_string(dropped) + " beyond the table)";
  out += "\n";
  // Per stack: the allocating call, then this project's frames up to the frame loop.
  for (const Stack& s : stacks) {
    out += "  " + std::to_string(s.count) + " x\n";
    int shown = 0;
    bool first = true, done = false;
    for (int i = 0; i < s.depth && shown < frames && !done; ++i) {
      // Must be the same adjustment as above, or the lookup misses.
      void* a = static_cast<char*>(s.frames[i]) - (i == 0 ? 0 : 1);
      const auto it = names.find(a);
      if (it == names.end() || it->second.empty()) {
        // An address without a name is printed raw only as the first line of its stack.
        if (!first) continue;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%p", a);
        out += std::string("    ") + buf + "\n";
        ++shown;
        first = false;
        continue;
      }
      for (const Frame& f : it->second) {
        if (shown >= frames) break;
        if (f.function.rfind("operator new", 0) == 0) continue;
        // The first line may come from a library, to show what allocated; after it only project
        // frames are printed.
        if (!first && !f.ours) continue;
        first = false;
        out += "    " + f.function.substr(0, 100) + "  " + f.where + "\n";
        ++shown;
        if (f.function.rfind("engine::Application::Step", 0) == 0) {
          done = true;
          break;
        }
      }
    }
  }
  // A trace that was still recording goes on doing so.
  g_tracing.store(was);
  return out;
}

}  // namespace allochook

void* operator new(std::size_t n) {
  if (void* p = allochook::Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = allochook::Allocate(n)) return p;
  throw std::bad_alloc();
}
// The nothrow forms hand the null on to the caller, where the plain ones throw.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return allochook::Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return allochook::Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = allochook::AllocateAligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  if (void* p = allochook::AllocateAligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allochook::AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allochook::AllocateAligned(n, a);
}
// Every form of delete can use free, since it releases memory from both malloc and aligned_alloc
// and accepts null. Size and alignment are therefore ignored, and releases are not counted.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
