#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/LocalFile.h"
#include "game/core/SingletonMB.h"

namespace zk {

// Copies the configured files from the app package's streaming assets into the private files
// folder on creation (the offline legal pages, for one), replacing earlier copies. A file that
// can't be read is skipped. A path or file name that would reach outside either folder (absolute,
// "..", a file name with a folder in it) is refused: the list is data, and data must not decide
// where the game writes.
class LocalFileManager : public SingletonMB<LocalFileManager> {
 public:
  ENGINE_TYPE_NAME(LocalFileManager)
  void Visit(engine::FieldVisitor& v) override;

  std::vector<LocalFile> localFilePaths;  // configured

  // The entry's place under `root`, or nothing when the entry is refused.
  static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root,
                                                      const LocalFile& file);
  // How many copies are still running.
  int PendingCopies() const { return pending_; }

 protected:
  void OnAwake() override;

 private:
  engine::Routine Copy(LocalFile file);

  int pending_ = 0;
};

}  // namespace zk
