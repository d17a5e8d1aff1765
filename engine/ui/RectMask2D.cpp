/*
 * Registers the mask component, which has no logic of its own here.
 */
#include "engine/ui/RectMask2D.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectMask2D);

}  // namespace engine
