#pragma once

namespace zk {

// Arguments of an asynchronous event; handlers that need data derive from it.
struct EventArgs {
  virtual ~EventArgs() = default;
  static const EventArgs& Empty();
};

}  // namespace zk
