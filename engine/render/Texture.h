#pragma once

#include <cstdint>

#include "engine/core/Object.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1 };

// Anything a material can sample: a picture in memory or a render target. The drawing device
// keeps the GPU copy and refreshes it when `version()` moves on.
class Texture : public Object {
 public:
  ~Texture() override;
  virtual int width() const = 0;
  virtual int height() const = 0;
  std::uint64_t version() const { return version_; }
  FilterMode filterMode = FilterMode::Bilinear;

 protected:
  void Touch() { ++version_; }

 private:
  std::uint64_t version_ = 1;
};

}  // namespace engine
