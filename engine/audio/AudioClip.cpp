/*
 * Finds a clip's sound file, gets its samples into a Mix_Chunk, and works out its length and peak.
 * Load tries to map the file first and falls back to decoding it; without an open device it reads
 * only the length. A negative length_ means not read yet, which is what length() and chunk() use
 * to load on demand. Unload returns the clip to that state unless reading has failed.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_ASSET(AudioClip);

AudioClip::AudioClip() = default;

AudioClip::~AudioClip() {
  Unload();
}

void AudioClip::Visit(FieldVisitor& v) {
  Field(v, "file", file);
}

// The path is set before Load, so ResolvePath returns it at once and the name is used only as a
// label.
std::unique_ptr<AudioClip> AudioClip::FromFile(const std::string& path, const std::string& name) {
  auto clip = std::make_unique<AudioClip>();
  clip->SetName(name);
  clip->path_ = path;
  if (!clip->Load()) return nullptr;
  return clip;
}

std::string AudioClip::ResolvePath() const {
  // Load stores the path it found, so a reload after Unload goes straight to the same file.
  if (!path_.empty()) return path_;
  if (!file.empty()) return Application::ResolveAssetPath(file);
  for (const char* ext : {".wav", ".ogg"}) {
    std::string p = Application::ResolveAssetPath("audio/" + name() + ext);
    if (!p.empty()) return p;
  }
  return {};
}

namespace {
// Assembled byte by byte, lowest first, so neither alignment nor the machine's byte order matters:
// 80 BB 00 00 gives 0xBB80, which is 48000.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
}  // namespace

// Maps a 16-bit PCM WAV whose rate and channels are the device's; false (nothing changed) for
// anything else, which is then decoded as usual.
bool AudioClip::Map(const std::string& path) {
  auto* audio = AudioSystem::Instance();
  // Mapped samples reach the mixer unconverted, so the device itself must use 16-bit samples.
  if (!audio || audio->bytesPerSample() != 2) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  void* base = MAP_FAILED;
  // A mapping stays valid after its descriptor is closed, so the descriptor need not be kept.
  if (::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) >= kMapBytes)
    base = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (base == MAP_FAILED) return false;
  const auto size = static_cast<std::size_t>(st.st_size);
  const auto* bytes = static_cast<const std::uint8_t*>(base);
  std::size_t dataAt = 0, dataBytes = 0;
  bool format = false;
  if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0) {
    // The chunks, each length-checked against the file.
    for (std::size_t at = 12; at + 8 <= size;) {
      const std::size_t len = U32(bytes + at + 4);
      const std::uint8_t* body = bytes + at + 8;
      if (std::memcmp(bytes + at, "fmt ", 4) == 0 && len >= 16 && at + 8 + 16 <= size) {
        format = U16(body) == 1 && U16(body + 2) == audio->deviceChannels() &&
                 static_cast<int>(U32(body + 4)) == audio->frequency() && U16(body + 14) == 16;
      } else if (std::memcmp(bytes + at, "data", 4) == 0) {
        dataAt = at + 8;
        // A data chunk that claims more than the file holds is cut to what is there.
        dataBytes = std::min(len, size - dataAt);
        break;
      }
      // RIFF chunks are padded to an even size: a body of 5 bytes advances by 8 + 5 + 1 = 14.
      at += 8 + len + (len & 1);
    }
  }
  const std::size_t frame = static_cast<std::size_t>(audio->deviceChannels()) * 2;
  // Keeps whole frames only. In stereo a frame is 4 bytes, so 1048579 bytes become 1048576.
  dataBytes -= dataBytes % frame;
  // The walk stops at the data chunk, so `format` is set only when a matching "fmt " chunk came
  // before it.
  if (!format || dataBytes < kMapBytes) {
    ::munmap(base, size);
    return false;
  }
  // Tunes play from start to end: read ahead, drop behind.
  ::madvise(base, size, MADV_SEQUENTIAL);
  // Allocated with SDL's allocator because Unload hands the struct to Mix_FreeChunk, which
  // releases it the same way.
  auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
  if (!chunk) {
    ::munmap(base, size);
    return false;
  }
  chunk->allocated = 0;  // the samples are the mapping's, not the mixer's to free
  chunk->abuf = const_cast<Uint8*>(bytes + dataAt);
  chunk->alen = static_cast<Uint32>(dataBytes);
  chunk->volume = MIX_MAX_VOLUME;
  // The peak read through a small buffer, so the mapping's pages stay unread.
  std::ifstream f(path, std::ios::binary);
  f.seekg(static_cast<std::streamoff>(dataAt));
  std::vector<std::int16_t> block(32768);
  int largest = 0;
  for (std::size_t left = dataBytes / 2; left > 0 && f;) {
    const std::size_t n = std::min(left, block.size());
    f.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(n * 2));
    const auto got = static_cast<std::size_t>(f.gcount()) / 2;
    for (std::size_t i = 0; i < got; ++i)
      largest = std::max(largest, std::abs(static_cast<int>(block[i])));
    // Counts off at least one sample per pass, so a read that returns nothing cannot keep the loop
    // going.
    left -= std::min(left, std::max<std::size_t>(got, 1));
  }
  peak_ = static_cast<float>(largest) / 32768.0f;
  chunk_ = chunk;
  map_ = base;
  mapBytes_ = size;
  // Bytes to frames to seconds: 1920000 bytes of 4-byte frames at 48000 Hz are 480000 frames, or
  // 10 seconds.
  length_ = static_cast<float>(dataBytes) / static_cast<float>(frame) /
            static_cast<float>(audio->frequency());
  return true;
}

bool AudioClip::Load() {
  // An earlier result stands, success or failure, until length_ is negative again and no chunk is
  // held.
  if (chunk_ || length_ >= 0) return !failed_;
  const std::string p = ResolvePath();
  if (p.empty()) {
    failed_ = true;
    length_ = 0;
    Log::Error("AudioClip " + name() + ": no sound file found");
    return false;
  }
  path_ = p;
  auto* audio = AudioSystem::Instance();
  if (audio && audio->open()) {
    if (Map(p)) return true;
    chunk_ = Mix_LoadWAV(p.c_str());
    if (!chunk_) {
      failed_ = true;
      length_ = 0;
      Log::Error(p + ": cannot read sound: " + Mix_GetError());
      return false;
    }
    // Reading the samples as 16-bit holds because AudioSystem stays open only when the device took
    // that format.
    const auto* samples = reinterpret_cast<const Sint16*>(chunk_->abuf);
    int largest = 0;
    for (Uint32 i = 0; i < chunk_->alen / sizeof(Sint16); ++i)
      largest = std::max(largest, std::abs(static_cast<int>(samples[i])));
    peak_ = static_cast<float>(largest) / 32768.0f;
    const int frameBytes = audio->deviceChannels() * audio->bytesPerSample();
    length_ = frameBytes > 0 && audio->frequency() > 0
                  ? static_cast<float>(chunk_->alen) / static_cast<float>(frameBytes) /
                        static_cast<float>(audio->frequency())
                  : 0.0f;
    return true;
  }
  // No device: the length still matters to game logic, so read it from the file.
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (SDL_LoadWAV(p.c_str(), &wav, &buffer, &bytes)) {
    const int frame = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    length_ = frame > 0 && wav.freq > 0 ? static_cast<float>(bytes) / static_cast<float>(frame) /
                                              static_cast<float>(wav.freq)
                                        : 0.0f;
    SDL_FreeWAV(buffer);
    return true;
  }
  length_ = 0;
  return false;
}

void AudioClip::Unload() {
  if (chunk_) {
    // The mixer runs on the device's thread, so its voices must let go of the samples before the
    // chunk is freed and the file unmapped.
    AudioSystem::ReleaseSound(chunk_);
    Mix_FreeChunk(chunk_);
  }
  chunk_ = nullptr;
  if (map_) ::munmap(map_, mapBytes_);
  map_ = nullptr;
  mapBytes_ = 0;
  // A failed clip keeps its length of 0, so Load does not search for the file again; otherwise -1
  // lets the next use reload it.
  if (!failed_) length_ = -1;
}

std::size_t AudioClip::bytes() const {
  return chunk_ && !map_ ? chunk_->alen : 0;
}

float AudioClip::length() {
  if (length_ < 0) Load();
  return std::max(length_, 0.0f);
}

Mix_Chunk* AudioClip::chunk() {
  if (!chunk_ && !failed_) {
    // A load without a device leaves a length but no chunk. Resetting the length gets past Load's
    // early return, so the samples are read once a device is open.
    length_ = -1;
    Load();
  }
  return chunk_;
}

}  // namespace engine
