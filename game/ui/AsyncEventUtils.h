#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "game/ui/EventArgs.h"

namespace engine {
class Component;
}

namespace zk {

// Events whose handlers are routines spread over several frames, and ways to run them and wait.
class AsyncEventUtils {
 public:
  using AsyncEventHandler =
      std::function<engine::Routine(engine::Component* sender, const EventArgs& args)>;

  // The handlers of one asynchronous event, in subscription order; one per owner.
  class AsyncEvent {
   public:
    void Add(const void* owner, AsyncEventHandler handler);
    void Remove(const void* owner);
    void RemoveAll() { handlers_.clear(); }
    std::size_t Count() const { return handlers_.size(); }
    // A copy: handlers may subscribe or leave while the event runs.
    std::vector<AsyncEventHandler> Handlers() const;

   private:
    struct Entry {
      const void* owner;
      AsyncEventHandler handler;
    };
    std::vector<Entry> handlers_;
  };

  // Runs the handlers in order, each routine to its end before the next handler is called.
  // A null `args` stands for the empty arguments.
  static engine::Routine InvokeOneByOne(const AsyncEvent& event, engine::Component* sender,
                                        const EventArgs* args);
  // Starts every handler at once as its own routine on the sender and waits, a frame at a time,
  // until all have ended.
  static engine::Routine InvokeAllAndWait(const AsyncEvent& event, engine::Component* sender);
  // Runs one handler with no arguments to its end, then calls `onComplete` when given.
  static engine::Routine ExecuteOnelistener(AsyncEventHandler handler, engine::Component* sender,
                                            std::function<void()> onComplete);
};

}  // namespace zk
