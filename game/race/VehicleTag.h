#pragma once

#include <string_view>

namespace engine {
class Collider2D;
}

namespace zk {

// A vehicle's colliders may sit on child parts; its tag is on the body's object. True when the
// collider's own object or its attached body's object carries `tag`.
bool IsVehicleTagged(engine::Collider2D* other, std::string_view tag);

}  // namespace zk
