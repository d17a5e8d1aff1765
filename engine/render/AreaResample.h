#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Shrinks an RGBA picture (straight alpha) by averaging the area each new texel covers, any
// ratio per axis. Colours are weighted by their alpha, so transparent texels do not darken the
// edges of what they border; a texel that covers nothing visible stays all zero. Rows come out
// a band at a time, so a big picture needs no second whole copy.
class AreaResampler {
 public:
  AreaResampler(int srcWidth, int srcHeight, int dstWidth, int dstHeight);
  // Output rows [y0, y1) into `out` (row y0 first, `outPitch` bytes apart), reading `src`
  // (`srcPitch` bytes a row, srcWidth x srcHeight texels).
  void Rows(const std::uint8_t* src, std::size_t srcPitch, int y0, int y1, std::uint8_t* out,
            std::size_t outPitch);

 private:
  struct Tap {
    int first = 0;   // first source texel
    int count = 0;   // texels covered
    int weight = 0;  // offset of their weights
  };
  static void Plan(int from, int to, std::vector<Tap>& taps, std::vector<float>& weights);
  int srcWidth_, srcHeight_, dstWidth_, dstHeight_;
  std::vector<Tap> columns_, rows_;
  std::vector<float> columnWeights_, rowWeights_;
  std::vector<float> sums_;  // one output row: alpha-weighted r, g, b, and alpha
};

}  // namespace engine
