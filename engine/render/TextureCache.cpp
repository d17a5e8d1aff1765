/*
 * Shares pictures by path for as long as someone holds them: the map keeps weak pointers, so an
 * expired or failed entry is loaded again at the next request.
 */
#include "engine/render/TextureCache.h"

#include <unordered_map>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {
std::unordered_map<std::string, std::weak_ptr<Texture2D>>& Cache() {
  static std::unordered_map<std::string, std::weak_ptr<Texture2D>> c;
  return c;
}
}  // namespace

std::shared_ptr<Texture2D> TextureCache::Get(const std::string& packagePath) {
  auto& slot = Cache()[packagePath];
  if (auto t = slot.lock()) return t;
  auto t = Texture2D::LoadAsset(packagePath);
  slot = t;
  return t;
}

void TextureCache::Clear() {
  Cache().clear();
}

}  // namespace engine
