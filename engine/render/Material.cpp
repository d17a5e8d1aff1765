/*
 * Stores a material's shader choice and its named properties, and reads and writes both through a
 * FieldVisitor. Properties sit in one flat list searched by name and kind together, so a value
 * stored as a vector is not found by a colour lookup. Setters go through Slot, which adds a
 * missing entry, while getters go through Find and return a fallback (null for textures). Reading
 * stores texture paths first and then resolves them through TextureCache, so GetTexture itself
 * loads nothing.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_ASSET(Material);

namespace {
// Indexed by the numeric value of Shader, and searched the other way when reading. A new shader
// needs its name at the matching position here and a larger bound on the loop in Visit.
constexpr const char* kShaderNames[] = {"Sprite", "SpriteAlpha", "PaintLayer", "Painting", "Unlit"};

struct PropertyRecord {
  Material::Property* p;
  void Visit(FieldVisitor& v) {
    Field(v, "name", p->name);
    using K = Material::Property::Kind;
    // The key that is present decides the kind, tested in this order, so a record with both
    // "float" and "color" becomes a float. For example, {"name": "_Alpha", "float": 0.5} gives
    // kind Float with 0.5 in value.x.
    if (v.IsReading()) {
      if (v.Peek("float") != ValueKind::Absent) {
        p->kind = K::Float;
        Field(v, "float", p->value.x);
      } else if (v.Peek("vector") != ValueKind::Absent) {
        p->kind = K::Vector;
        Field(v, "vector", p->value);
      } else if (v.Peek("color") != ValueKind::Absent) {
        p->kind = K::Color;
        Color c;
        Field(v, "color", c);
        p->value = {c.r, c.g, c.b, c.a};
      } else if (v.Peek("texture") != ValueKind::Absent) {
        p->kind = K::Texture;
        Field(v, "texture", p->texturePath);
      } else {
        v.Fail("name", "a property needs one of \"float\", \"vector\", \"color\", \"texture\"");
      }
      return;
    }
    switch (p->kind) {
      case K::Float:
        Field(v, "float", p->value.x);
        break;
      case K::Vector:
        Field(v, "vector", p->value);
        break;
      case K::Color: {
        Color c(p->value.x, p->value.y, p->value.z, p->value.w);
        Field(v, "color", c);
        break;
      }
      case K::Texture:
        Field(v, "texture", p->texturePath);
        break;
    }
  }
};
}  // namespace

const char* Material::ShaderName(Shader s) {
  return kShaderNames[static_cast<int>(s)];
}

void Material::Visit(FieldVisitor& v) {
  std::string shader = ShaderName(shader_);
  Field(v, "shader", shader);
  if (v.IsReading()) {
    bool found = false;
    for (int i = 0; i < 5; ++i)
      if (shader == kShaderNames[i]) {
        shader_ = static_cast<Shader>(i);
        found = true;
      }
    if (!found) v.Fail("shader", "unknown shader \"" + shader + "\"");
  }
  std::size_t n = properties_.size();
  if (v.BeginList("properties", n)) {
    // The entries must exist before the loop, since each record writes through a pointer into this
    // vector.
    if (v.IsReading()) properties_.resize(n);
    for (auto& p : properties_) {
      PropertyRecord r{&p};
      Field(v, "", r);
    }
    v.EndList();
  }
  if (v.IsReading())
    for (auto& p : properties_)
      if (p.kind == Property::Kind::Texture && !p.texturePath.empty() && !p.texture)
        p.texture = TextureCache::Get(p.texturePath);
}

// The copy has its own property values but shares the textures, because copying a Property copies
// its shared_ptr.
std::unique_ptr<Material> Material::Clone() const {
  auto m = std::make_unique<Material>(shader_);
  m->properties_ = properties_;
  m->SetName(name() + " (instance)");
  return m;
}

Material::Property* Material::Find(std::string_view name, Property::Kind kind) {
  for (auto& p : properties_)
    if (p.kind == kind && p.name == name) return &p;
  return nullptr;
}
const Material::Property* Material::Find(std::string_view name, Property::Kind kind) const {
  return const_cast<Material*>(this)->Find(name, kind);
}
// Setting one name with two kinds leaves two entries: SetFloat and then SetColor on "_X" adds a
// second one rather than converting the first. The returned reference holds only until the next
// push_back, so the setters use it at once.
Material::Property& Material::Slot(std::string_view name, Property::Kind kind) {
  if (auto* p = Find(name, kind)) return *p;
  properties_.push_back(Property{std::string(name), kind});
  return properties_.back();
}

bool Material::HasProperty(std::string_view name) const {
  for (auto& p : properties_)
    if (p.name == name) return true;
  return false;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  Slot(name, Property::Kind::Texture).texture = std::move(texture);
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  auto* p = Find(name, Property::Kind::Texture);
  return p ? p->texture : nullptr;
}
void Material::SetFloat(std::string_view name, float value) {
  Slot(name, Property::Kind::Float).value.x = value;
}
float Material::GetFloat(std::string_view name, float fallback) const {
  auto* p = Find(name, Property::Kind::Float);
  return p ? p->value.x : fallback;
}
void Material::SetVector(std::string_view name, const glm::vec4& value) {
  Slot(name, Property::Kind::Vector).value = value;
}
glm::vec4 Material::GetVector(std::string_view name, const glm::vec4& fallback) const {
  auto* p = Find(name, Property::Kind::Vector);
  return p ? p->value : fallback;
}
void Material::SetColor(std::string_view name, const Color& c) {
  Slot(name, Property::Kind::Color).value = {c.r, c.g, c.b, c.a};
}
Color Material::GetColor(std::string_view name, const Color& fallback) const {
  auto* p = Find(name, Property::Kind::Color);
  return p ? Color(p->value.x, p->value.y, p->value.z, p->value.w) : fallback;
}

// One instance serves all callers, so a change made through the pointer shows wherever the default
// is used. Callers do not own it.
Material* Material::DefaultSprite() {
  static Material m(Shader::Sprite);
  return &m;
}
Material* Material::DefaultUnlit() {
  static Material m(Shader::Unlit);
  return &m;
}

}  // namespace engine
