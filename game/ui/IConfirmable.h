#pragma once

namespace zk {

// Told how the player answered a yes/no dialog.
class IConfirmable {
 public:
  virtual ~IConfirmable() = default;
  virtual void OnSuccess() = 0;
  virtual void OnFail() = 0;

 protected:
  IConfirmable() = default;
  IConfirmable(const IConfirmable&) = default;
  IConfirmable& operator=(const IConfirmable&) = default;
};

}  // namespace zk
