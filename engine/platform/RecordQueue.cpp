/*
 * Keeps a bounded list of JSON lines in memory and mirrors it in a file. Open rebuilds the list
 * from disk; Push adds one line to the end of the file while there is room, while eviction,
 * PopFront and Clear write the whole file anew. Call Open before the other methods, because the
 * constructor reads nothing and a rewrite replaces the file with just the lines in memory.
 */
#include "engine/platform/RecordQueue.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace engine {

// A limit of zero records becomes one, since Push subtracts at least 1 from it and an unsigned
// zero would wrap.
RecordQueue::RecordQueue(std::filesystem::path file, std::size_t maxRecords, std::size_t maxBytes)
    : file_(std::move(file)), maxRecords_(maxRecords ? maxRecords : 1), maxBytes_(maxBytes) {}

bool RecordQueue::IsRecordLine(const std::string& line) {
  if (line.empty() || line.find('\n') != std::string::npos) return false;
  // The last argument turns exceptions off, so bad text gives a discarded value instead.
  const auto parsed = nlohmann::json::parse(line, nullptr, false);
  return !parsed.is_discarded() && parsed.is_object();
}

std::size_t RecordQueue::Open() {
  lines_.clear();
  bytes_ = 0;
  if (file_.empty()) return 0;
  std::ifstream in(file_, std::ios::binary);
  std::size_t dropped = 0;
  std::string line;
  std::deque<std::string> read;
  while (std::getline(in, line)) {
    if (IsRecordLine(line)) {
      read.push_back(line);
    } else if (!line.empty()) {
      ++dropped;
    }
  }
  for (auto& l : read) {
    std::size_t made = 0;
    lines_.push_back(std::move(l));
    bytes_ += lines_.back().size() + 1;
    // Lines arrive oldest first, so trimming the front keeps the newest.
    while (lines_.size() > maxRecords_ || bytes_ > maxBytes_) {
      bytes_ -= lines_.front().size() + 1;
      lines_.pop_front();
      ++made;
    }
    dropped += made;
  }
  // Damaged or trimmed: write back what was kept, so the file is whole lines again.
  if (dropped > 0) Rewrite();
  return dropped;
}

bool RecordQueue::Push(const std::string& line, std::size_t* dropped) {
  if (dropped) *dropped = 0;
  if (line.size() + 1 > maxBytes_ || !IsRecordLine(line)) return false;
  std::size_t made = 0;
  // When full, a tenth goes at once, so a full queue is rewritten once per many records rather
  // than on every one.
  const bool full = lines_.size() + 1 > maxRecords_ || bytes_ + line.size() + 1 > maxBytes_;
  // With 2000 records held and a limit of 2000, keepRecords is 1800: the loop drops 200 and the
  // new line makes 1801.
  const std::size_t keepRecords =
      full ? maxRecords_ - std::max<std::size_t>(1, maxRecords_ / 10) : maxRecords_;
  const std::size_t keepBytes = full ? maxBytes_ - maxBytes_ / 10 : maxBytes_;
  // A line bigger than nine tenths of maxBytes_ empties the queue and still goes in.
  while (!lines_.empty() &&
         (lines_.size() + 1 > keepRecords + 1 || bytes_ + line.size() + 1 > keepBytes)) {
    bytes_ -= lines_.front().size() + 1;
    lines_.pop_front();
    ++made;
  }
  lines_.push_back(line);
  bytes_ += line.size() + 1;
  if (made > 0) {
    Rewrite();
  } else {
    Append(line);
  }
  if (dropped) *dropped = made;
  return true;
}

std::vector<std::string> RecordQueue::Front(std::size_t count) const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count && i < lines_.size(); ++i) out.push_back(lines_[i]);
  return out;
}

void RecordQueue::PopFront(std::size_t count) {
  for (std::size_t i = 0; i < count && !lines_.empty(); ++i) {
    bytes_ -= lines_.front().size() + 1;
    lines_.pop_front();
  }
  Rewrite();
}

void RecordQueue::Clear() {
  lines_.clear();
  bytes_ = 0;
  Rewrite();
}

void RecordQueue::Append(const std::string& line) {
  if (file_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  out << line << '\n';
}

void RecordQueue::Rewrite() {
  if (file_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // Written beside and moved over, so a crash leaves the old or the new queue, never half.
  std::filesystem::path temp = file_;
  temp += ".tmp";
  {
    // The block closes the stream before the rename, so buffered lines reach the temporary file
    // first.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (const auto& l : lines_) out << l << '\n';
    if (!out) return;
  }
  std::filesystem::rename(temp, file_, ec);
}

}  // namespace engine
