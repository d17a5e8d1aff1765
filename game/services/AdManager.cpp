#include "game/services/AdManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(AdManager);

}  // namespace zk
