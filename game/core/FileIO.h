#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/GameSave4.h"

namespace zk {

// The stateless file utility, made safe: a write never loses
// the previous content. All operations are quiet: they return a result and never throw.
class FileIO {
 public:
  enum class ReadStatus {
    Ok,        // `bytes` holds the whole file
    NotFound,  // neither the file nor (possibly) its folder exists
    Error,     // it exists but can't be read (no permission, a directory, not a regular file…)
    TooLarge,  // a regular file longer than the reader's limit; nothing was read
  };
  struct ReadResult {
    ReadStatus status = ReadStatus::NotFound;
    std::string bytes;
    std::string error;  // for Error: what went wrong
  };

  // The private files folder, set once by the platform layer at start-up (the phone's app files
  // directory; on the desktop a folder of the user's data directory). Empty until set: names are
  // then relative to the working directory.
  static void SetPersistentPath(std::filesystem::path folder);
  static std::filesystem::path GetPersistentPath();
  // `fileName` joined to the private files folder.
  static std::filesystem::path PathFor(std::string_view fileName);

  // "write record": the save text of `record` into PathFor(fileName), atomically.
  static bool SaveFile(const GameSave4& record, std::string_view fileName);
  // delete: removes PathFor(fileName) if present.
  static bool DeleteFile(std::string_view fileName) { return DeleteFileAt(PathFor(fileName)); }

  // The whole file. With `followLinks` false a symbolic link in its place is an Error (never
  // read through); a file longer than `maxBytes` is TooLarge and not read at all.
  static ReadResult ReadFile(const std::filesystem::path& file,
                             std::size_t maxBytes = static_cast<std::size_t>(-1),
                             bool followLinks = true);

  // Replaces `file` with `bytes` so that it holds either all of its previous content or all of
  // the new one, whatever happens: the bytes go to a temporary file in the same folder
  // (TempPathFor), are flushed to the disk (fsync), and the temporary file is renamed over
  // `file`; then the folder is flushed. Returns false on any failure (no folder, no space or
  // permission, a directory in the way…), in which case `file` is untouched and the temporary
  // file removed.
  static bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);
  static std::filesystem::path TempPathFor(const std::filesystem::path& file);

  // Removes the file; true when no file is left there (also when there was none).
  static bool DeleteFileAt(const std::filesystem::path& file);

  // Keeps `bytes` (the content of `file`) beside it as "<stem>.<tag>-<n><ext>", n = 1, 2, … the
  // first free number, so an earlier kept copy is never overwritten. When the newest copy with
  // this tag already holds exactly these bytes, no second one is made and that one is returned.
  // Nothing on failure.
  static std::optional<std::filesystem::path> KeepCopy(const std::filesystem::path& file,
                                                       std::string_view bytes,
                                                       std::string_view tag);
  // Keeps whatever is at `file` (a file, a link, a folder, a device…) by renaming it to the first
  // free "<stem>.<tag>-<n><ext>", never over an existing name. A rename needs neither free space
  // nor read permission. The new name, or nothing when the rename failed.
  static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file,
                                                        std::string_view tag);
  // Keeps the file under the first free kept name by a hard link, which needs no free space; the
  // file itself stays. Nothing on failure (file systems without hard links).
  static std::optional<std::filesystem::path> KeepLink(const std::filesystem::path& file,
                                                       std::string_view tag);
  static std::filesystem::path KeptCopyPath(const std::filesystem::path& file, std::string_view tag,
                                            int n);
};

}  // namespace zk
