#include "game/localisation/Localiser.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(Localiser);

}  // namespace zk
