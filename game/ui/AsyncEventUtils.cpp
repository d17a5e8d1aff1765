/*
 * Keeps handlers that are routines and runs them either one after another or all together. Both
 * ways work on a copy of the list taken at the start, so a handler added or removed during the run
 * counts from the next one on.
 */
#include "game/ui/AsyncEventUtils.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace zk {

const EventArgs& EventArgs::Empty() {
  static const EventArgs empty;
  return empty;
}

void AsyncEventUtils::AsyncEvent::Add(const void* owner, AsyncEventHandler handler) {
  // Keeps one handler per owner. Adding again also moves the owner to the end: A, B and then A
  // leaves B, A.
  Remove(owner);
  handlers_.push_back({owner, std::move(handler)});
}

void AsyncEventUtils::AsyncEvent::Remove(const void* owner) {
  std::erase_if(handlers_, [owner](const Entry& e) { return e.owner == owner; });
}

std::vector<AsyncEventUtils::AsyncEventHandler> AsyncEventUtils::AsyncEvent::Handlers() const {
  std::vector<AsyncEventHandler> out;
  out.reserve(handlers_.size());
  for (auto& e : handlers_) out.push_back(e.handler);
  return out;
}

engine::Routine AsyncEventUtils::InvokeOneByOne(const AsyncEvent& event, engine::Component* sender,
                                                const EventArgs* args) {
  // A given `args` is not copied, so it must stay alive until the last handler has ended.
  const EventArgs& use = args ? *args : EventArgs::Empty();
  const std::vector<AsyncEventHandler> handlers = event.Handlers();
  for (const auto& handler : handlers) co_await handler(sender, use);
}

engine::Routine AsyncEventUtils::ExecuteOnelistener(AsyncEventHandler handler,
                                                    engine::Component* sender,
                                                    std::function<void()> onComplete) {
  // `handler` was taken by value, so it lives in this routine's frame, and a coroutine lambda can
  // still read its captures after the caller's list is gone.
  co_await handler(sender, EventArgs::Empty());
  if (onComplete) onComplete();
}

engine::Routine AsyncEventUtils::InvokeAllAndWait(const AsyncEvent& event,
                                                  engine::Component* sender) {
  const std::vector<AsyncEventHandler> handlers = event.Handlers();
  if (handlers.empty()) co_return;
  // Shared with the completion actions, which may outlive this routine if it is stopped.
  auto finished = std::make_shared<std::size_t>(0);
  for (const auto& handler : handlers) {
    // Each handler adds one when it ends, so with three handlers the loop below waits until the
    // count is 3.
    sender->StartCoroutine(ExecuteOnelistener(handler, sender, [finished] { ++*finished; }));
  }
  while (*finished < handlers.size()) co_await engine::NextFrame();
}

}  // namespace zk
