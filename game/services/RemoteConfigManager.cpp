#include "game/services/RemoteConfigManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(RemoteConfigManager);

}  // namespace zk
