/*
 * Hands the row's widget references to the field visitor under fixed names; the result values,
 * such as Place and Points, are not visited and keep their defaults until other code sets them.
 */
#include "game/results/CupStandingsRow.h"

#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(CupStandingsRow);

void CupStandingsRow::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "icon", icon);
  engine::Field(v, "col1Background", col1Background);
  engine::Field(v, "col2Background", col2Background);
  engine::Field(v, "col2Text", col2Text);
  engine::Field(v, "col3Text", col3Text);
  engine::Field(v, "col3Icon", col3Icon);
}

}  // namespace zk
