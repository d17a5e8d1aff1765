#include "engine/serial/TemplateLoadOperation.h"

#include <deque>

#include "engine/core/Application.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/Template.h"

namespace engine {

// Completes pending template loads at the end of each frame, one frame after they were asked.
class TemplateLoader : public EngineSystem {
 public:
  int order() const override { return 900; }
  void EndFrame() override {
    // An empty deque still allocates its first block: nothing to do, nothing made.
    if (Pending().empty()) return;
    std::deque<std::shared_ptr<TemplateLoadOperation>> ready;
    ready.swap(Pending());
    for (auto& op : ready) {
      Template* t = AssetDatabase::GetTemplate(op->key_);
      op->result_ = (t && t->document) ? t : nullptr;
      op->Finish();
    }
  }
  ~TemplateLoader() override { Pending().clear(); }
  static std::deque<std::shared_ptr<TemplateLoadOperation>>& Pending() {
    static std::deque<std::shared_ptr<TemplateLoadOperation>> pending;
    return pending;
  }
};

namespace {
[[maybe_unused]] const bool registered = Application::RegisterSystem(
    [](const ApplicationOptions&) { return std::make_unique<TemplateLoader>(); });
}

std::shared_ptr<TemplateLoadOperation> TemplateLoadOperation::Start(const std::string& key) {
  auto op = std::make_shared<TemplateLoadOperation>();
  op->key_ = key;
  op->SetProgress(0.0f);
  TemplateLoader::Pending().push_back(op);
  return op;
}

}  // namespace engine
