#pragma once

#include <optional>
#include <string_view>

#include "engine/serial/FieldVisitor.h"

namespace zk {

// The steps of the in-race tutorial, in the order they are taught.
enum class RaceOnboardingPhase { EnableOnboarding = 0, Jump = 1, Flip = 2, Projectile = 3 };

}  // namespace zk

template <>
struct engine::EnumNames<zk::RaceOnboardingPhase> {
  static constexpr bool defined = true;
  static std::optional<zk::RaceOnboardingPhase> Parse(std::string_view s) {
    if (s == "EnableOnboarding") return zk::RaceOnboardingPhase::EnableOnboarding;
    if (s == "Jump") return zk::RaceOnboardingPhase::Jump;
    if (s == "Flip") return zk::RaceOnboardingPhase::Flip;
    if (s == "Projectile") return zk::RaceOnboardingPhase::Projectile;
    return std::nullopt;
  }
};
