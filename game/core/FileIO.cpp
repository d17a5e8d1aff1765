/*
 * Does the disk work behind saves with POSIX calls: size-limited reads, writes that swap a
 * finished temporary file into place, deletes, and keeping an old file under a numbered name. Save
 * text goes to a path built from one process-wide folder, so that folder has to be set before a
 * path that relies on it is asked for. New bytes are written in full, synced and closed before
 * they count as stored, since each of those steps can fail separately. Outcomes come back as
 * return values, with a reason in text for reads.
 */
#include "game/core/FileIO.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/core/SaveJson.h"

namespace zk {

namespace {

// Built on first use, so the folder can be set or read during start-up whatever order other
// statics are initialised in.
std::filesystem::path& PersistentPath() {
  static std::filesystem::path path;
  return path;
}

// write() may take fewer bytes than offered: if 4 of 10 are accepted, the pointer moves on by 4
// and the loop offers the remaining 6.
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // A signal arrived before anything was written, so the same range is offered again.
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool FsyncRetry(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Syncing a file does not flush the folder entry that names it; without this step a new name, a
// rename or a delete could be undone by a power cut.
void SyncFolder(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  // A bare name such as "a.json" has an empty parent path, which open() would reject.
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  FsyncRetry(fd);  // best effort: some file systems refuse to sync a directory
  ::close(fd);
}

// lstat looks at the name itself, so even a link whose target is gone counts as taken.
bool Exists(const std::filesystem::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

}  // namespace

void FileIO::SetPersistentPath(std::filesystem::path folder) {
  PersistentPath() = std::move(folder);
}

std::filesystem::path FileIO::GetPersistentPath() {
  return PersistentPath();
}

std::filesystem::path FileIO::PathFor(std::string_view fileName) {
  return PersistentPath() / std::filesystem::path(fileName);
}

bool FileIO::SaveFile(const GameSave4& record, std::string_view fileName) {
  try {
    return WriteFileAtomic(PathFor(fileName), SaveJson::Write(record));
  } catch (...) {
    return false;  // out of memory: swallowed like any failed write
  }
}

FileIO::ReadResult FileIO::ReadFile(const std::filesystem::path& file, std::size_t maxBytes,
                                    bool followLinks) {
  ReadResult result;
  // O_NONBLOCK so that a FIFO in the way can't block; it is refused below.
  const int fd =
      ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    const int e = errno;
    if (e == ENOENT || e == ENOTDIR) {
      result.status = ReadStatus::NotFound;
    } else {
      result.status = ReadStatus::Error;
      // With O_NOFOLLOW, open() reports a link in the last place as ELOOP, so that code gets its
      // own text.
      result.error = e == ELOOP && !followLinks ? "it is a symbolic link" : std::strerror(e);
    }
    return result;
  }
  struct stat st {};
  // Asking the descriptor rather than the path ties the type and size checks to the very file that
  // is read below, even if the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result.status = ReadStatus::Error;
    result.error = S_ISDIR(st.st_mode) ? "it is a directory" : "not a regular file";
    ::close(fd);
    return result;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    result.status = ReadStatus::TooLarge;
    result.error = std::to_string(st.st_size) + " bytes, more than " + std::to_string(maxBytes);
    ::close(fd);
    return result;
  }
  try {
    result.bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    // The limit is tested before each read, the one that finds the end included. With a limit of
    // 100, a file of exactly 100 bytes passes, while one that has grown to 150 is refused on the
    // next pass.
    for (;;) {
      // A file that grows while it is read stops at the limit too.
      if (result.bytes.size() > maxBytes) {
        ::close(fd);
        result.status = ReadStatus::TooLarge;
        result.error = "it grew beyond " + std::to_string(maxBytes) + " bytes";
        result.bytes = std::string();
        return result;
      }
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        result.status = ReadStatus::Error;
        result.error = std::strerror(errno);
        result.bytes.clear();
        ::close(fd);
        return result;
      }
      if (n == 0) break;
      result.bytes.append(buf, static_cast<std::size_t>(n));
    }
  } catch (...) {
    ::close(fd);
    result.status = ReadStatus::Error;
    result.error = "out of memory";
    result.bytes.clear();
    return result;
  }
  ::close(fd);
  result.status = ReadStatus::Ok;
  return result;
}

std::filesystem::path FileIO::TempPathFor(const std::filesystem::path& file) {
  std::filesystem::path tmp = file;
  // Appends to the name, so "gameSave.json" gives "gameSave.json.tmp". Staying in the same folder
  // matters because rename() can't cross file systems.
  tmp += ".tmp";
  return tmp;
}

bool FileIO::WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes) {
  const std::filesystem::path tmp = TempPathFor(file);
  // A temporary file left by an earlier crash is removed; the new one is created afresh and never
  // through a link.
  ::unlink(tmp.c_str());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && FsyncRetry(fd);
  // close() stands first so that it runs even after a failed write; its own failure also counts,
  // as some file systems report write errors only then.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), file.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  // The new content already has its final name here, so a folder that can't be synced doesn't turn
  // the result into a failure.
  SyncFolder(file);
  return true;
}

bool FileIO::DeleteFileAt(const std::filesystem::path& file) {
  if (::unlink(file.c_str()) == 0) {
    SyncFolder(file);
    return true;
  }
  // A missing file or folder already is the wanted end state.
  return errno == ENOENT || errno == ENOTDIR;
}

std::filesystem::path FileIO::KeptCopyPath(const std::filesystem::path& file, std::string_view tag,
                                           int n) {
  // For "gameSave.json", tag "bad" and number 2 the result is "gameSave.bad-2.json"; keeping the
  // extension last leaves the file type recognisable.
  std::string name = file.stem().string();
  name += '.';
  name += tag;
  name += '-';
  name += std::to_string(n);
  name += file.extension().string();
  return file.parent_path() / name;
}

std::optional<std::filesystem::path> FileIO::KeepCopy(const std::filesystem::path& file,
                                                      std::string_view bytes,
                                                      std::string_view tag) {
  try {
    constexpr int kMaxCopies = 10000;
    int n = 1;
    std::optional<std::filesystem::path> newest;
    // Stops at the first gap. With copies 1 and 2 present, `newest` is copy 2 and n is 3, the
    // number tried first below.
    while (n <= kMaxCopies && Exists(KeptCopyPath(file, tag, n)))
      newest = KeptCopyPath(file, tag, n++);
    if (newest) {
      const ReadResult previous = ReadFile(*newest);
      if (previous.status == ReadStatus::Ok && previous.bytes == bytes) return newest;
    }
    for (; n <= kMaxCopies; ++n) {
      const std::filesystem::path copy = KeptCopyPath(file, tag, n);
      const int fd =
          ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd < 0) {
        if (errno == EEXIST) continue;  // taken meanwhile: never overwrite, take the next
        return std::nullopt;
      }
      bool ok = WriteAll(fd, bytes) && FsyncRetry(fd);
      ok = (::close(fd) == 0) && ok;
      if (!ok) {
        ::unlink(copy.c_str());
        return std::nullopt;
      }
      SyncFolder(copy);
      return copy;
    }
  } catch (...) {
  }
  return std::nullopt;
}

namespace {

// rename() that never replaces an existing name.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Only EINVAL and ENOSYS mean that the flag or the call is unsupported; other errors are real
  // and are left in errno for KeepAside to judge.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a link and an unlink for what can be linked, else a rename
  // after making sure nothing has the name.
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return true;
    ::unlink(to.c_str());
    return false;
  }
  // Folders can't be hard-linked, so they get this far. A taken name is reported as EEXIST,
  // whatever link() said, so that KeepAside goes on to the next number.
  if (errno == EEXIST || Exists(to)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::optional<std::filesystem::path> FileIO::KeepAside(const std::filesystem::path& file,
                                                       std::string_view tag) {
  try {
    constexpr int kMaxCopies = 10000;
    for (int n = 1; n <= kMaxCopies; ++n) {
      const std::filesystem::path kept = KeptCopyPath(file, tag, n);
      if (Exists(kept)) continue;
      if (RenameNoReplace(file, kept)) {
        SyncFolder(kept);
        return kept;
      }
      // The name was taken between the check and the rename, so the next number is tried. Other
      // errors would recur with each number, so the search ends.
      if (errno != EEXIST && errno != ENOTEMPTY) return std::nullopt;
    }
  } catch (...) {
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> FileIO::KeepLink(const std::filesystem::path& file,
                                                      std::string_view tag) {
  try {
    constexpr int kMaxCopies = 10000;
    for (int n = 1; n <= kMaxCopies; ++n) {
      const std::filesystem::path kept = KeptCopyPath(file, tag, n);
      // link() itself refuses a taken name, so no check comes first. Both names then share one
      // content; a later WriteFileAtomic on `file` replaces only that name, and the kept one still
      // holds the old bytes.
      if (::link(file.c_str(), kept.c_str()) == 0) {
        SyncFolder(kept);
        return kept;
      }
      if (errno != EEXIST) return std::nullopt;
    }
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace zk
