/*
 * Registers Probe and Palette so that files can name them.
 */
#include "tests/engine/serial/TestTypes.h"

namespace serial_test {

ENGINE_REGISTER_COMPONENT(Probe);
ENGINE_REGISTER_ASSET(Palette);

}  // namespace serial_test
