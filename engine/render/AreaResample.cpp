/*
 * Shrinks a picture in two stages. The constructor plans, once for each axis, which source texels
 * feed each output texel and with what weight; Rows then multiplies row and column weights and
 * sums. Bands can be asked for in any order, but sums_ is shared scratch space, so calls on one
 * object must not overlap.
 */
#include "engine/render/AreaResample.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Sizes below 1 become 1, which keeps Plan from dividing by zero.
AreaResampler::AreaResampler(int srcWidth, int srcHeight, int dstWidth, int dstHeight)
    : srcWidth_(std::max(1, srcWidth)),
      srcHeight_(std::max(1, srcHeight)),
      dstWidth_(std::max(1, dstWidth)),
      dstHeight_(std::max(1, dstHeight)) {
  Plan(srcWidth_, dstWidth_, columns_, columnWeights_);
  Plan(srcHeight_, dstHeight_, rows_, rowWeights_);
  sums_.resize(static_cast<std::size_t>(dstWidth_) * 4);
}

// Output texel i covers source [i * from / to, (i + 1) * from / to): the texels it touches, each
// weighted by the part of it covered; the weights of one output texel add up to 1.
void AreaResampler::Plan(int from, int to, std::vector<Tap>& taps, std::vector<float>& weights) {
  taps.resize(static_cast<std::size_t>(to));
  // From 5 to 2 the step is 2.5: output 0 covers texels 0, 1 and 2 by 1, 1 and 0.5, giving weights
  // 0.4, 0.4 and 0.2.
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double a = i * step, b = std::min<double>(from, (i + 1) * step);
    const int first = std::min(from - 1, static_cast<int>(std::floor(a)));
    // Subtracting 1 after ceil leaves out a texel that starts exactly at b.
    const int last = std::max(first, std::min(from - 1, static_cast<int>(std::ceil(b)) - 1));
    Tap& t = taps[static_cast<std::size_t>(i)];
    t.first = first;
    t.count = last - first + 1;
    t.weight = static_cast<int>(weights.size());
    double total = 0;
    for (int s = first; s <= last; ++s) {
      const double cover = std::min<double>(b, s + 1) - std::max<double>(a, s);
      weights.push_back(static_cast<float>(std::max(0.0, cover)));
      total += std::max(0.0, cover);
    }
    for (int k = 0; k < t.count; ++k)
      weights[static_cast<std::size_t>(t.weight + k)] /= static_cast<float>(total > 0 ? total : 1);
  }
}

void AreaResampler::Rows(const std::uint8_t* src, std::size_t srcPitch, int y0, int y1,
                         std::uint8_t* out, std::size_t outPitch) {
  for (int y = std::max(0, y0); y < std::min(y1, dstHeight_); ++y) {
    std::fill(sums_.begin(), sums_.end(), 0.0f);
    const Tap& row = rows_[static_cast<std::size_t>(y)];
    for (int k = 0; k < row.count; ++k) {
      const float wy = rowWeights_[static_cast<std::size_t>(row.weight + k)];
      const std::uint8_t* line = src + static_cast<std::size_t>(row.first + k) * srcPitch;
      float* sum = sums_.data();
      for (const Tap& col : columns_) {
        for (int j = 0; j < col.count; ++j) {
          const std::uint8_t* p = line + static_cast<std::size_t>(col.first + j) * 4;
          if (p[3] == 0) continue;
          const float a = wy * columnWeights_[static_cast<std::size_t>(col.weight + j)] * p[3];
          sum[0] += a * p[0];
          sum[1] += a * p[1];
          sum[2] += a * p[2];
          sum[3] += a;
        }
        sum += 4;
      }
    }
    // Offset from the y0 passed in, so with y0 = -2 row 0 lands in the third row of out.
    std::uint8_t* o = out + static_cast<std::size_t>(y - y0) * outPitch;
    for (int x = 0; x < dstWidth_; ++x, o += 4) {
      const float* s = &sums_[static_cast<std::size_t>(x) * 4];
      // s[3] is the averaged alpha. An opaque red texel and a transparent one in equal parts give
      // 127.5, rounded to 128, while red divided by s[3] stays 255.
      const long alpha = std::lround(s[3]);
      if (alpha <= 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      for (int c = 0; c < 3; ++c)
        o[c] = static_cast<std::uint8_t>(std::clamp(std::lround(s[c] / s[3]), 0L, 255L));
      o[3] = static_cast<std::uint8_t>(std::min(alpha, 255L));
    }
  }
}

}  // namespace engine
