/*
 * Declares the bookkeeping for suspended coroutines: a shared record ties a routine's coroutine
 * handle to its owner and its current wait, and a static runner is ticked by phase over the common
 * list of records.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

struct RoutineRecord {
  Routine::Handle handle;
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerLife;
  RoutineWait wait;
  // Weak, because the parent's wait can own this record through its child pointer, and a shared
  // link back would keep both alive.
  std::weak_ptr<RoutineRecord> waitingParent;
  // Weak as well: a record that owned itself would never be freed.
  std::weak_ptr<RoutineRecord> self;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
};

// Runs every routine of every component; the frame loop ticks it at its fixed points.
class RoutineRunner {
 public:
  enum class Phase { AfterFixedUpdate, AfterUpdate, EndOfFrame };

  static std::shared_ptr<RoutineRecord> Start(Component* owner, Routine routine);
  static void Tick(Phase phase);
  static void Stop(const std::shared_ptr<RoutineRecord>& record);
  static void StopOwner(const Component* owner);
  static void StopAll();
  static std::size_t Count();

 private:
  static void Resume(const std::shared_ptr<RoutineRecord>& record);
  static void Finish(const std::shared_ptr<RoutineRecord>& record);
  static bool Ready(const RoutineRecord& record, Phase phase);
  static void Compact();
  static std::vector<std::shared_ptr<RoutineRecord>>& records();
  static int& depth();
  friend class Routine;
};

}  // namespace engine
