#include "game/core/LocalFileManager.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/FileIO.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(LocalFileManager);

namespace {

bool HasForbiddenChar(std::string_view s) {
  // A backslash is a folder separator elsewhere; NUL would cut the name short.
  return s.find('\\') != std::string_view::npos || s.find('\0') != std::string_view::npos;
}

// A relative folder made only of plain names ("", "legal", "a/b").
bool IsSafeFolder(std::string_view path) {
  if (HasForbiddenChar(path) || (!path.empty() && path.front() == '/')) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool IsSafeFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && !HasForbiddenChar(name) &&
         name.find('/') == std::string_view::npos;
}

// `p` lies inside `root` once links are followed (a link in the folder could point anywhere).
bool StaysInside(const std::filesystem::path& root, const std::filesystem::path& p) {
  std::error_code ec;
  const std::filesystem::path r = std::filesystem::weakly_canonical(root, ec);
  if (ec) return false;
  const std::filesystem::path q = std::filesystem::weakly_canonical(p, ec);
  if (ec) return false;
  return std::mismatch(r.begin(), r.end(), q.begin(), q.end()).first == r.end();
}

}  // namespace

void LocalFileManager::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "localFilePaths", localFilePaths);
}

std::optional<std::filesystem::path> LocalFileManager::Resolve(const std::filesystem::path& root,
                                                               const LocalFile& file) {
  if (root.empty() || !IsSafeFolder(file.path) || !IsSafeFileName(file.filename))
    return std::nullopt;
  std::filesystem::path out = root;
  if (!file.path.empty()) out /= file.path;
  out /= file.filename;
  return out.lexically_normal();
}

void LocalFileManager::OnAwake() {
  for (const LocalFile& file : localFilePaths) StartCoroutine(Copy(file));
}

engine::Routine LocalFileManager::Copy(LocalFile file) {
  ++pending_;
  const std::filesystem::path sourceRoot(engine::Application::streamingAssetsPath());
  const std::filesystem::path destRoot(engine::Application::persistentDataPath());
  const auto source = Resolve(sourceRoot, file);
  const auto dest = Resolve(destRoot, file);
  // The package is a plain folder here, so the source is read directly; there is no packed
  // archive to fetch from.
  if (source && dest && StaysInside(sourceRoot, *source)) {
    FileIO::ReadResult data = FileIO::ReadFile(*source);
    if (data.status == FileIO::ReadStatus::Ok) {
      std::error_code ec;
      std::filesystem::create_directories(dest->parent_path(), ec);
      if (!ec && StaysInside(destRoot, *dest)) FileIO::WriteFileAtomic(*dest, data.bytes);
    }
  }
  --pending_;
  co_return;
}

}  // namespace zk
