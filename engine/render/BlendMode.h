#pragma once

namespace engine {

// How a drawn quad combines with what is already there.
enum class BlendMode {
  Alpha = 0,     // ordinary transparency
  None = 1,      // replaces the target's pixels, alpha included
  Additive = 2,  // adds light
  Multiply = 3,  // multiplies the target's colour, keeps its alpha (masks a picture's paint)
};

}  // namespace engine
