#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"

namespace zk {

// Opens web pages in the embedded web view.
// Long-lived service; for now it only takes its place in the boot order and the scene data.
class WebViewManager : public SingletonMB<WebViewManager> {
 public:
  ENGINE_TYPE_NAME(WebViewManager)
};

}  // namespace zk
