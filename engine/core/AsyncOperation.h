#pragma once

#include <functional>

namespace engine {

// Progress of work the engine finishes over several frames (scene and asset loads).
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  // A scene load stops at 0.9 and waits while this is false.
  bool allowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool value) { allowActivation_ = value; }
  std::function<void(AsyncOperation&)> completed;

 protected:
  void SetProgress(float p) { progress_ = p; }
  void Finish() {
    progress_ = 1.0f;
    done_ = true;
    if (completed) completed(*this);
  }

 private:
  bool done_ = false;
  float progress_ = 0.0f;
  bool allowActivation_ = true;
};

}  // namespace engine
