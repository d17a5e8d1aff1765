#pragma once

#include <memory>
#include <string>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

struct Mix_Chunk;

namespace engine {

// A sound, WAV or OGG, named by its asset name. Data file assets/data/AudioClip/<name>.json
// may give "file" (relative to the assets or the generated output); without it the clip is
// looked up as audio/<name>.wav, then audio/<name>.ogg. The sound is decoded on first use; a
// long WAV already in the device's format (tunes) is mapped from its file instead, so only the
// part playing is read into memory, and the system can drop it again.
class AudioClip : public DataAsset {
 public:
  ENGINE_TYPE_NAME(AudioClip)
  AudioClip();
  ~AudioClip() override;
  void Visit(FieldVisitor& v) override;

  // A clip made from a file on disk (tests, tools); nullptr when it cannot be read.
  static std::unique_ptr<AudioClip> FromFile(const std::string& path, const std::string& name);

  // Seconds; 0 when the sound could not be read.
  float length();
  bool Load();
  // Frees the decoded sound; it is read again on next use.
  void Unload();
  bool loaded() const { return chunk_ != nullptr; }
  // Decoded bytes held in memory (0 when not loaded or mapped).
  std::size_t bytes() const;
  // True while the samples are read straight from the mapped file.
  bool mapped() const { return map_ != nullptr; }
  // Sounds at least this long in bytes are mapped when their format allows.
  static constexpr std::size_t kMapBytes = std::size_t{1} << 20;
  bool failed() const { return failed_; }
  Mix_Chunk* chunk();
  // The largest |sample| as a fraction of full scale (1 until the sound is decoded); what the
  // sound can add to a mix at full volume.
  float peak() const { return peak_; }
  const std::string& path() const { return path_; }

  std::string file;

 private:
  std::string ResolvePath() const;
  bool Map(const std::string& path);
  Mix_Chunk* chunk_ = nullptr;
  void* map_ = nullptr;
  std::size_t mapBytes_ = 0;
  std::string path_;
  float length_ = -1;
  float peak_ = 1;
  bool failed_ = false;
};

}  // namespace engine
