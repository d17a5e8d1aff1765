#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class Texture;

// The built-in shaders and the properties they read.
//   Sprite       the sprite's texture tinted by the renderer's colour (also the default)
//   SpriteAlpha  as Sprite, alpha multiplied by the float "_Alpha" (default 1)
//   PaintLayer   the sprite with the texture "_PaintedTex" multiplied over it through the
//                rectangle "_AtlasPosSize" (x, y, width, height in the sprite texture's pixels);
//                the sprite's alpha masks the paint
//   Painting     as PaintLayer over the whole sprite rectangle, the paint being the live render
//                texture "_RenderTex" drawn over the canvas picture "CanvasTexture" (else
//                "_CanvasTex"); either alone serves
//   Unlit        quads and images: "_MainTex" (else "CanvasTexture") tinted by "_Color"
enum class Shader { Sprite = 0, SpriteAlpha = 1, PaintLayer = 2, Painting = 3, Unlit = 4 };

// Named shader properties over a built-in shader. Authored as assets/data/Material/<Name>.json:
// {"shader": "PaintLayer", "properties": [{"name": "_Alpha", "float": 0.5},
// {"name": "_Color", "color": "#ff8800"}, {"name": "_AtlasPosSize", "vector": [0, 0, 64, 64]},
// {"name": "_MainTex", "texture": "art/x.png"}]}. Renderers share a material unless they ask
// for their own copy (Renderer::material()).
class Material : public DataAsset {
 public:
  ENGINE_TYPE_NAME(Material)
  Material() = default;
  explicit Material(Shader shader) : shader_(shader) {}
  void Visit(FieldVisitor& v) override;
  std::unique_ptr<Material> Clone() const;

  Shader shader() const { return shader_; }
  void SetShader(Shader s) { shader_ = s; }
  static const char* ShaderName(Shader s);

  bool HasProperty(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  void SetVector(std::string_view name, const glm::vec4& value);
  glm::vec4 GetVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
  void SetColor(std::string_view name, const Color& value);
  Color GetColor(std::string_view name, const Color& fallback = Color::white()) const;

  // Built-in defaults, made on first use.
  static Material* DefaultSprite();
  static Material* DefaultUnlit();

  struct Property {
    enum class Kind { Float, Vector, Color, Texture };
    std::string name;
    Kind kind = Kind::Float;
    glm::vec4 value{0.0f};  // float in x; colour as r, g, b, a
    std::string texturePath;
    std::shared_ptr<Texture> texture;
  };

 private:
  Property* Find(std::string_view name, Property::Kind kind);
  const Property* Find(std::string_view name, Property::Kind kind) const;
  Property& Slot(std::string_view name, Property::Kind kind);
  Shader shader_ = Shader::Sprite;
  std::vector<Property> properties_;
};

}  // namespace engine
