#pragma once

#include <filesystem>
#include <string>

namespace engine {

// A random id for this installation, kept in a file of the private files folder. It names no
// person or device: 128 random bits, made anew when the file is missing or damaged, or on Reset.
class InstallId {
 public:
  // The stored id, or a new one (stored) when there is none.
  static std::string LoadOrCreate(const std::filesystem::path& file);
  // A new id replaces the stored one; returns it.
  static std::string Reset(const std::filesystem::path& file);
  static std::string Generate();
  static bool IsValid(const std::string& id);  // 32 lower-case hexadecimal digits
};

}  // namespace engine
