#include "game/services/AnalyticsManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(AnalyticsManager);

}  // namespace zk
