#pragma once

#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Template;

// An asynchronous read of one template by name; done at the end of a later frame.
class TemplateLoadOperation : public AsyncOperation {
 public:
  const std::string& key() const { return key_; }
  // The loaded template, or nullptr when the load failed.
  Template* result() const { return result_; }
  bool succeeded() const { return isDone() && result_ != nullptr; }

  // Starts a load; it completes during a later frame's end.
  static std::shared_ptr<TemplateLoadOperation> Start(const std::string& key);

 private:
  friend class TemplateLoader;
  std::string key_;
  Template* result_ = nullptr;
};

}  // namespace engine
