#pragma once

#include <memory>
#include <string>

namespace engine {

class Texture2D;

// Pictures of the app package by path, read once and shared by every sprite that uses them.
class TextureCache {
 public:
  static std::shared_ptr<Texture2D> Get(const std::string& packagePath);
  static void Clear();
};

}  // namespace engine
