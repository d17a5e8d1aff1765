/*
 * Creates, checks and stores the installation's id. LoadOrCreate accepts a stored first line only
 * if it is valid and otherwise falls through to Reset, which returns a usable id even when it
 * cannot be stored.
 */
#include "engine/platform/InstallId.h"

#include <cstdint>
#include <fstream>
#include <random>
#include <system_error>

// GCC 12 misreads moves of these 32-character strings as copies past their end (a known false
// alarm of its inlined string code).
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"

namespace engine {

std::string InstallId::Generate() {
  std::random_device device;
  static const char* digits = "0123456789abcdef";
  char id[32];
  for (int i = 0; i < 4; ++i) {
    // Each 32-bit word gives eight digits, lowest four bits first: a word of 0x1A starts "a1" and
    // continues with zeros.
    std::uint32_t word = device();
    for (int j = 0; j < 8; ++j) {
      id[i * 8 + j] = digits[word & 0xF];
      word >>= 4;
    }
  }
  return std::string(id, sizeof id);
}

bool InstallId::IsValid(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string InstallId::LoadOrCreate(const std::filesystem::path& file) {
  if (!file.empty()) {
    std::ifstream in(file, std::ios::binary);
    std::string id;
    // A missing file leaves the line empty, which IsValid rejects like damaged content.
    std::getline(in, id);
    if (IsValid(id)) return id;
  }
  return Reset(file);
}

std::string InstallId::Reset(const std::filesystem::path& file) {
  const std::string id = Generate();
  if (file.empty()) return id;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    // Written to a neighbouring file first, and closed at the end of this block, so the rename
    // replaces the old id in one step.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << id << '\n';
    if (!out) return id;
  }
  std::filesystem::rename(temp, file, ec);
  return id;
}

}  // namespace engine
