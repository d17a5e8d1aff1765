/*
 * Sums the playing voices into 16-bit output, with gain ramps against clicks and a limiter against
 * clipping. Control calls only change a voice's fields under the mutex; Mix reads them at the
 * start of each block and moves every sounding voice towards its target gain. The same lock covers
 * the whole of Mix, so a control call waits until the current buffer is done. A voice is named by
 * its slot index, which is reused after the voice ends.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Mixer::Mixer(int channels) : channels_(std::clamp(channels, 1, 8)) {}

int Mixer::Play(const Sound& sound, bool loop, float volume, unsigned flags) {
  if (sound.samples == nullptr || sound.frames == 0) return -1;
  std::lock_guard lock(mutex_);
  int slot = -1;
  // The lowest free slot is taken before a new one is opened. used_ never shrinks, so indices
  // already handed out stay in range.
  for (int i = 0; i < used_; ++i)
    if (!voices_[static_cast<std::size_t>(i)].active) {
      slot = i;
      break;
    }
  if (slot < 0) {
    if (used_ >= kMaxVoices) return -1;
    slot = used_++;
  }
  Voice& v = voices_[static_cast<std::size_t>(slot)];
  // Clears the position, gain and state flags left by the slot's previous sound.
  v = Voice{};
  v.sound = sound;
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  v.flags = flags;
  v.loop = loop;
  v.active = true;
  return slot;
}

void Mixer::Stop(int voice) {
  std::lock_guard lock(mutex_);
  // Only marks the voice. Mix fades it out and then frees the slot, so it still counts as active
  // and still reads its samples for a while.
  if (Valid(voice)) voices_[static_cast<std::size_t>(voice)].stopping = true;
}

void Mixer::StopAll() {
  std::lock_guard lock(mutex_);
  // Cuts every voice at once, without the fade that Stop gives.
  for (int i = 0; i < used_; ++i) voices_[static_cast<std::size_t>(i)] = Voice{};
}

// Mix holds the same lock, so once this returns no voice points at the samples and their memory
// may be released.
void Mixer::Forget(const std::int16_t* samples) {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < used_; ++i)
    if (voices_[static_cast<std::size_t>(i)].sound.samples == samples)
      voices_[static_cast<std::size_t>(i)] = Voice{};
}

void Mixer::SetVolume(int voice, float volume) {
  std::lock_guard lock(mutex_);
  if (Valid(voice))
    voices_[static_cast<std::size_t>(voice)].volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::SetPaused(int voice, bool paused) {
  std::lock_guard lock(mutex_);
  if (Valid(voice)) voices_[static_cast<std::size_t>(voice)].paused = paused;
}

void Mixer::SetRate(int voice, float rate) {
  std::lock_guard lock(mutex_);
  if (Valid(voice))
    voices_[static_cast<std::size_t>(voice)].rate = std::clamp(rate, kMinRate, kMaxRate);
}

void Mixer::SetFlags(int voice, unsigned flags) {
  std::lock_guard lock(mutex_);
  if (Valid(voice)) voices_[static_cast<std::size_t>(voice)].flags = flags;
}

bool Mixer::IsActive(int voice) const {
  std::lock_guard lock(mutex_);
  return Valid(voice) && voices_[static_cast<std::size_t>(voice)].active;
}

bool Mixer::Reads(const std::int16_t* samples) const {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < used_; ++i) {
    const Voice& v = voices_[static_cast<std::size_t>(i)];
    // A voice that is fading out still counts, because Mix goes on reading its samples.
    if (v.active && v.sound.samples == samples) return true;
  }
  return false;
}

int Mixer::activeCount() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (int i = 0; i < used_; ++i) n += voices_[static_cast<std::size_t>(i)].active ? 1 : 0;
  return n;
}

int Mixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return used_;
}

std::uint64_t Mixer::clippedSamples() const {
  std::lock_guard lock(mutex_);
  return clipped_;
}

void Mixer::Mix(std::int16_t* out, int frames) {
  std::lock_guard lock(mutex_);
  const int ch = channels_;
  const int blockFrames = static_cast<int>(scratch_.size()) / ch;
  // Rounded down to a whole sample value, so rounding a clamped sample later cannot lift it over
  // the ceiling.
  const float ceiling = std::floor(kCeiling * 32768.0f);
  while (frames > 0) {
    // A request longer than the scratch buffer is mixed in several blocks, each with its own
    // targets and peak.
    const int n = std::min(frames, blockFrames);
    // Targets for this block: stopped and paused voices go silent, duckable ones dip while a
    // ducking voice sounds. Each voice ramps from its gain to its target.
    bool ducking = false;
    for (int i = 0; i < used_; ++i) {
      const Voice& v = voices_[static_cast<std::size_t>(i)];
      if (v.active && !v.stopping && !v.paused && (v.flags & kDucksOthers)) ducking = true;
    }
    std::fill_n(scratch_.begin(), n * ch, 0.0f);
    for (int i = 0; i < used_; ++i) {
      Voice& v = voices_[static_cast<std::size_t>(i)];
      if (!v.active) continue;
      float target = 0;
      if (!v.stopping && !v.paused)
        target = v.volume * ((ducking && (v.flags & kDuckable)) ? kDuckLevel : 1.0f);
      const float g0 = v.gain;
      // A paused voice that has gone quiet holds its place.
      if (v.paused && g0 <= 0.0f) continue;
      const std::int16_t* s = v.sound.samples;
      const auto length = static_cast<double>(v.sound.frames);
      float g = g0;
      for (int k = 0; k < n; ++k) {
        // The ramp starts at the gain the last block ended with. A block shorter than the ramp
        // stops partway, and the next one carries on from there.
        const float a = std::min(1.0f, static_cast<float>(k + 1) / kRampFrames);
        g = g0 + (target - g0) * a;
        // Between two frames when the pitch is not 1: read linearly between them (across the
        // seam for a loop).
        const auto i0 = static_cast<std::size_t>(v.pos);
        // At position 10.25 the output is three quarters of frame 10 and one quarter of frame 11.
        const float frac = static_cast<float>(v.pos - static_cast<double>(i0));
        std::size_t i1 = i0 + 1;
        // After the last frame a loop blends into frame 0, while a single play repeats the last
        // frame rather than read past the end.
        if (i1 >= v.sound.frames) i1 = v.loop ? 0 : i0;
        const std::int16_t* f0 = s + i0 * static_cast<std::size_t>(ch);
        const std::int16_t* f1 = s + i1 * static_cast<std::size_t>(ch);
        float* dst = scratch_.data() + static_cast<std::ptrdiff_t>(k) * ch;
        for (int c = 0; c < ch; ++c) {
          const float x0 = f0[c];
          dst[c] += (x0 + (static_cast<float>(f1[c]) - x0) * frac) * g;
        }
        v.pos += v.rate;
        if (v.pos >= length) {
          if (!v.loop) {
            v.active = false;
            break;
          }
          // Takes off whole lengths, since a high rate can step over a very short loop more than
          // once: with length 2, position 5 becomes 1.
          v.pos -= length * std::floor(v.pos / length);
        }
      }
      v.gain = g;
      // The slot is freed only once the fade has reached zero; freeing it sooner would cut the
      // sound with a click.
      if (v.stopping && g <= 0.0f) v.active = false;
      if (!v.active) v = Voice{};
    }

    // The limiter sees the whole block before it plays: when the block would pass the ceiling
    // the gain comes down within a millisecond, and it recovers slowly once the burst is over.
    float blockPeak = 0;
    for (int k = 0; k < n * ch; ++k)
      blockPeak = std::max(blockPeak, std::abs(scratch_[static_cast<std::size_t>(k)]));
    // If the ceiling were 30000, a block peak of 40000 at gain 1 would ask for 0.75. A block that
    // already fits asks for 1.
    const float wanted = blockPeak * limiterGain_ > ceiling ? ceiling / blockPeak : 1.0f;
    // On recovery the gap to the wanted gain shrinks by the same fraction each frame, so the gain
    // rises quickly at first and then ever more slowly.
    const float release = 1.0f - 1.0f / kReleaseFrames;
    for (int k = 0; k < n; ++k) {
      if (wanted < limiterGain_)
        limiterGain_ = std::max(wanted, limiterGain_ - (1.0f - wanted) / kAttackFrames);
      else
        limiterGain_ = wanted - (wanted - limiterGain_) * release;
      for (int c = 0; c < ch; ++c) {
        const std::size_t i = static_cast<std::size_t>(k * ch + c);
        // Only a peak inside the first millisecond can still be over; it is held at the ceiling.
        const float x = std::clamp(scratch_[i] * limiterGain_, -ceiling, ceiling);
        const float r = std::round(x);
        if (r >= 32767.0f || r <= -32768.0f) ++clipped_;
        out[i] = static_cast<std::int16_t>(std::clamp(r, -32768.0f, 32767.0f));
      }
    }
    out += n * ch;
    frames -= n;
  }
}

float Mixer::limiterGain() const {
  std::lock_guard lock(mutex_);
  return limiterGain_;
}

}  // namespace engine
