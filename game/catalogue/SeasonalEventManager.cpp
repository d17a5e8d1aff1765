#include "game/catalogue/SeasonalEventManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(SeasonalEventManager);

}  // namespace zk
