#include "game/services/WebViewManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(WebViewManager);

}  // namespace zk
