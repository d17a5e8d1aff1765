/*
 * Reads and checks a splash character's data.
 */
#include "game/workshop/CharacterSplashData.h"

namespace zk {

ENGINE_REGISTER_ASSET(CharacterSplashData);

void CharacterSplashData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "referenceAnimation", referenceAnimation);
  engine::Field(v, "entrancePos", entrancePos);
  // Checked on reading only: any other value is reported and replaced by Left.
  if (v.IsReading() && entrancePos != EntrancePosition::Left &&
      entrancePos != EntrancePosition::Right) {
    v.Fail("entrancePos", "not an entrance position");
    entrancePos = EntrancePosition::Left;
  }
}

}  // namespace zk
