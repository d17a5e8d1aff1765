#include "game/ui/UIEvents.h"

namespace zk {

ENGINE_REGISTER_ASSET(UIEvents);

}  // namespace zk
