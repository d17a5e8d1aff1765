#include "game/race/RaceOpponentSpeeds.h"

#include "engine/serial/FieldVisitor.h"

namespace zk {

ENGINE_REGISTER_ASSET(RaceOpponentSpeeds);

void RaceOpponentSpeeds::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "ShouldGenerate", ShouldGenerate);
  engine::Field(v, "SpeedOffset", SpeedOffset);
  engine::Field(v, "Speeds", Speeds);
}

void RaceOpponentSpeeds::OnLoaded() {
  Generate();
}

void RaceOpponentSpeeds::Generate() {
  if (!ShouldGenerate || Speeds.empty()) return;
  // A table authored with fewer than four entries is filled up rather than read past its end.
  if (Speeds.size() < static_cast<std::size_t>(kGenerated))
    Speeds.resize(static_cast<std::size_t>(kGenerated));
  const float first = Speeds[0];
  for (int i = 0; i < kGenerated; ++i)
    Speeds[static_cast<std::size_t>(i)] = first + static_cast<float>(i * SpeedOffset);
}

}  // namespace zk
