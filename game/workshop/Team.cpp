/*
 * Registers the Team asset type and passes its analytics name to the visitor.
 */
#include "game/workshop/Team.h"

#include "engine/serial/FieldVisitor.h"

namespace zk {

ENGINE_REGISTER_ASSET(Team);

void Team::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "analyticsName", analyticsName);
}

}  // namespace zk
