#include "game/results/NormalLevelData.h"

namespace zk {

ENGINE_REGISTER_ASSET(NormalLevelData);

}  // namespace zk
