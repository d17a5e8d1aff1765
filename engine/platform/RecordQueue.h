#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Records waiting to be sent, one JSON object per line of a file, bounded in count and bytes:
// when a new record does not fit, the oldest ones go (a tenth of the queue at a time). Opening
// drops lines that are not JSON objects (a torn last line after a crash, a damaged file) and keeps
// the rest. Not thread-safe: one owner (the sending worker) uses it. Without a file it keeps the
// records in memory only.
class RecordQueue {
 public:
  RecordQueue(std::filesystem::path file, std::size_t maxRecords, std::size_t maxBytes);

  // Reads the file again; returns how many lines were dropped as damaged or over the bounds.
  std::size_t Open();
  // Adds one record (a single-line JSON object); false when it is not one or is larger than
  // the whole queue may be. Returns through `dropped` how many old records made room.
  bool Push(const std::string& line, std::size_t* dropped = nullptr);
  // The oldest `count` records (fewer when there are fewer).
  std::vector<std::string> Front(std::size_t count) const;
  // Forgets the oldest `count` records (after they were delivered).
  void PopFront(std::size_t count);
  void Clear();

  std::size_t size() const { return lines_.size(); }
  std::size_t bytes() const { return bytes_; }
  bool empty() const { return lines_.empty(); }
  const std::filesystem::path& file() const { return file_; }

  static bool IsRecordLine(const std::string& line);

 private:
  void Rewrite();
  void Append(const std::string& line);

  std::filesystem::path file_;
  std::size_t maxRecords_;
  std::size_t maxBytes_;
  std::deque<std::string> lines_;
  std::size_t bytes_ = 0;  // lines plus their newlines
};

}  // namespace engine
