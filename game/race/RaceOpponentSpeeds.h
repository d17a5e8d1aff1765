#pragma once

#include <vector>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

// A level's opponent speed table. With ShouldGenerate set, the first four entries are laid out
// evenly from the first one, SpeedOffset apart, so a designer tunes one number per level.
class RaceOpponentSpeeds : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(RaceOpponentSpeeds)
  void Visit(engine::FieldVisitor& v) override;
  void OnLoaded() override;

  static constexpr int kGenerated = 4;

  bool ShouldGenerate = false;
  int SpeedOffset = 0;
  std::vector<float> Speeds;

  // Regenerates the first four entries when asked to; a shorter list is filled up to four.
  void Generate();
};

}  // namespace zk
