#pragma once

#include <cstdint>

#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/PartData.h"

namespace zk {

// A part fitted to one numbered part slot of a body (slots counted from 0).
struct PartSlotData {
  PartData* Partdata = nullptr;
  std::int32_t PartSlot = 0;

  void Visit(engine::FieldVisitor& v) {
    engine::Field(v, "Partdata", Partdata);
    engine::Field(v, "PartSlot", PartSlot);
  }
  bool operator==(const PartSlotData&) const = default;
};

}  // namespace zk
