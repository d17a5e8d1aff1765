#include "game/race/Parallaxer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(Parallaxer);

namespace {
constexpr int kBaseOverlap = 20;  // spare tiles beyond one of each sprite
constexpr float kMinLayerScale = 1.2f;
constexpr float kTileOverlap = 0.01f;  // units: well under a pixel at any race zoom
}  // namespace

void Parallaxer::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "offsetPosition", offsetPosition);
  engine::Field(v, "speed", speed);
  engine::Field(v, "loop", loop);
  engine::Field(v, "currCamera", currCamera);
  engine::Field(v, "parallaxItemTemplate", parallaxItemTemplate);
  engine::Field(v, "defaultSprite", defaultSprite);
  engine::Field(v, "parallaxSprites", parallaxSprites);
  engine::Field(v, "UseExplicitSorting", UseExplicitSorting);
  engine::Field(v, "tint", tint);
  engine::Field(v, "ExplicitSorting", ExplicitSorting);
  engine::Field(v, "parallaxItemName", parallaxItemName);
  engine::Field(v, "oth", oth);
}

void Parallaxer::Awake() {
  CollectTiles();
  if (!HasSpritesToParallax()) {
    for (engine::Transform* t : parallaxTransforms) engine::Destroy(t->gameObject());
    parallaxTransforms.clear();
    parallaxRenderers.clear();
  }
}

void Parallaxer::OnEnable() {
  Rebuild();
}

void Parallaxer::OnDisable() {
  if (cameraBrain != nullptr)
    cameraBrain->OnCameraActivated.Remove(this, &Parallaxer::ChangeCamera);
}

void Parallaxer::OnDestroy() {
  OnDisable();
  // The pictures are shared: whatever draws them next sees them as they are.
  if (veil_.a > 0.0f) ColourPictures(false);
}

void Parallaxer::Start() {
  Build();
}

void Parallaxer::Rebuild() {
  CollectTiles();
  Build();
}

void Parallaxer::ChangeCamera(engine::VirtualCamera*, engine::VirtualCamera*) {
  if (!isSetup) Build();
}

void Parallaxer::CollectTiles() {
  parallaxTransforms.clear();
  parallaxRenderers.clear();
  for (int i = 0; i < transform()->childCount(); ++i) {
    engine::Transform* child = transform()->GetChild(i);
    engine::GameObject* go = child->gameObject();
    if (go->IsDestroyPending() || go->name().find(parallaxItemName) == std::string::npos) continue;
    if (auto* r = go->GetComponent<engine::SpriteRenderer>()) {
      parallaxTransforms.push_back(child);
      parallaxRenderers.push_back(r);
    }
  }
}

void Parallaxer::Build() {
  if (!HasSpritesToParallax() || !SetupCamera()) return;
  ComputeOverlap();
  MatchTileCount();
  LayOut();
  isSetup = true;
}

bool Parallaxer::SetupCamera() {
  engine::Camera* cam = currCamera != nullptr ? currCamera : engine::Camera::main();
  if (cam == nullptr) return false;
  engine::CameraBrain* brain = cam->GetComponent<engine::CameraBrain>();
  if (engine::CameraBrain* old = cameraBrain.get(); old != nullptr && old != brain)
    old->OnCameraActivated.Remove(this, &Parallaxer::ChangeCamera);
  cameraBrain = engine::Ref<engine::CameraBrain>(brain);
  if (brain != nullptr) {
    brain->OnCameraActivated.Add(this, &Parallaxer::ChangeCamera);
    if (brain->ActiveVirtualCamera() == nullptr) return false;
  }
  targetTransform = engine::Ref<engine::Transform>(cam->transform());
  screenHeight = 2.0f * oth;
  prevCameraPos = targetTransform->position();
  float aspect = engine::Screen::height() > 0
                     ? static_cast<float>(engine::Screen::width()) / engine::Screen::height()
                     : cam->aspect();
  if (!(aspect > 0.0f)) aspect = 16.0f / 9.0f;
  screenWidth = screenHeight * aspect;
  cameraBoundLeft = -screenWidth / 2.0f;
  return true;
}

float Parallaxer::WidthOf(const engine::Sprite* sprite) {
  return sprite != nullptr ? 2.0f * sprite->boundsExtents().x : 0.0f;
}

engine::Sprite* Parallaxer::SpriteAt(std::size_t i) const {
  engine::Sprite* s = parallaxSprites[i % parallaxSprites.size()];
  return s != nullptr ? s : defaultSprite;
}

void Parallaxer::ComputeOverlap() {
  overlapNeeded = kBaseOverlap;
  parallaxWidths.clear();
  float total = 0.0f;
  for (std::size_t i = 0; i < parallaxSprites.size(); ++i) {
    const float w = WidthOf(SpriteAt(i));
    parallaxWidths.push_back(w);
    total += w;
    if (total < screenWidth) ++overlapNeeded;
  }
  parallaxSnapWidth = total;
  // Sprites narrower than the view repeat until it is covered (a list of no width never does).
  for (std::size_t i = 0; total > 0.0f && total < screenWidth; ++i) {
    total += parallaxWidths[i % parallaxWidths.size()];
    ++overlapNeeded;
  }
  parallaxTotalWidth = total;
}

void Parallaxer::MatchTileCount() {
  const std::size_t needed = parallaxSprites.size() + static_cast<std::size_t>(overlapNeeded);
  // Without a tile template, tiles made here copy the first authored one (tint, size) so the
  // layer reads as one strip.
  const engine::SpriteRenderer* model =
      parallaxRenderers.empty() ? nullptr : parallaxRenderers.front();
  while (parallaxTransforms.size() < needed) {
    engine::GameObject* tile = parallaxItemTemplate != nullptr
                                   ? engine::Instantiate(parallaxItemTemplate, transform())
                                   : nullptr;
    if (tile == nullptr) {
      tile = engine::GameObject::Create(parallaxItemName, transform());
      if (model != nullptr) tile->transform()->SetLocalScale(model->transform()->localScale());
    }
    auto* r = tile->GetComponent<engine::SpriteRenderer>();
    if (r == nullptr) {
      r = tile->AddComponent<engine::SpriteRenderer>();
      if (model != nullptr) r->color = model->color;
    }
    parallaxTransforms.push_back(tile->transform());
    parallaxRenderers.push_back(r);
  }
  while (parallaxTransforms.size() > needed) {
    engine::Destroy(parallaxTransforms.back()->gameObject());
    parallaxTransforms.pop_back();
    parallaxRenderers.pop_back();
  }
}

void Parallaxer::SetTint(const engine::Color& c) {
  tint = c;
  KeepTileColour();
  if (veil_.a > 0.0f) ColourPictures(true);
  ApplyColours();
}

void Parallaxer::SetVeil(const engine::Color& veil) {
  KeepTileColour();
  const bool was = veil_.a > 0.0f;
  veil_ = veil;
  veil_.a = std::clamp(veil_.a, 0.0f, 1.0f);
  if (veil_.a > 0.0f || was) ColourPictures(veil_.a > 0.0f);
  ApplyColours();
}

void Parallaxer::VeilTransform(const engine::Color& veil, engine::Color& scale,
                               engine::Color& offset) const {
  // Under a veil of colour H at alpha a, a texel X drawn in the layer's colour C shows as
  // (1 - a)·X·C + a·H: an affine map of the texel, alpha aside. Blending is a weighted mean,
  // so layers drawn this way over a clear colour hazed alike give what the veil would.
  const float a = std::clamp(veil.a, 0.0f, 1.0f);
  const engine::Color c = LayerColour();
  scale = {(1.0f - a) * c.r, (1.0f - a) * c.g, (1.0f - a) * c.b, 1.0f};
  offset = {a * veil.r, a * veil.g, a * veil.b, 0.0f};
}

std::vector<std::shared_ptr<engine::Texture2D>> Parallaxer::Pictures() const {
  std::vector<std::shared_ptr<engine::Texture2D>> out;
  auto add = [&](const engine::Sprite* s) {
    if (s == nullptr || s->texture() == nullptr) return;
    if (std::find(out.begin(), out.end(), s->texture()) == out.end()) out.push_back(s->texture());
  };
  for (const engine::Sprite* s : parallaxSprites) add(s);
  add(defaultSprite);
  for (const engine::SpriteRenderer* r : parallaxRenderers)
    if (r != nullptr) add(r->sprite());
  return out;
}

void Parallaxer::ColourPictures(bool veiled) {
  // Taken off what was coloured, not what the tiles hold now: at teardown they may be gone.
  std::vector<std::shared_ptr<engine::Texture2D>> now;
  if (veiled) now = Pictures();
  for (const auto& t : veiledPictures_)
    if (std::find(now.begin(), now.end(), t) == now.end())
      t->SetColourTransform(engine::Color::white(), engine::Color::clear());
  engine::Color scale, offset;
  VeilTransform(veil_, scale, offset);
  for (const auto& t : now) t->SetColourTransform(scale, offset);
  veiledPictures_ = std::move(now);
}

bool Parallaxer::FoldVeil(engine::SpriteRenderer& veil, const std::vector<Parallaxer*>& layers,
                          engine::Camera& camera) {
  engine::Color h = veil.color;
  h.a = std::min(h.a, 1.0f);
  if (!(h.a > 0.0f) || !veil.enabled() || camera.clearFlags != engine::CameraClearFlags::SolidColor)
    return false;
  // Each picture takes one colouring: two layers wanting one picture coloured two ways keep
  // the veil drawn.
  struct Wanted {
    const engine::Texture2D* picture;
    engine::Color scale, offset;
  };
  std::vector<Wanted> wanted;
  for (const Parallaxer* layer : layers) {
    Wanted w{};
    layer->VeilTransform(h, w.scale, w.offset);
    for (const auto& picture : layer->Pictures()) {
      w.picture = picture.get();
      auto same = std::find_if(wanted.begin(), wanted.end(),
                               [&](const Wanted& o) { return o.picture == w.picture; });
      if (same == wanted.end()) {
        if (picture->hasColourTransform()) return false;  // coloured by something else
        wanted.push_back(w);
      } else if (!(same->scale == w.scale) || !(same->offset == w.offset)) {
        return false;
      }
    }
  }
  // Everything drawn under the veil must be one of those layers' tiles, drawn plainly.
  const int veilLayer = veil.sortingLayerValue();
  for (const engine::Renderer* r : engine::FindObjectsOfType<engine::Renderer>()) {
    if (r == &veil || !r->enabled()) continue;
    const int layer = r->sortingLayerValue();
    if (layer > veilLayer || (layer == veilLayer && r->sortingOrder > veil.sortingOrder)) continue;
    const auto* tile = dynamic_cast<const engine::SpriteRenderer*>(r);
    const bool ours = tile != nullptr && tile->drawMaterial()->shader() == engine::Shader::Sprite &&
                      std::any_of(layers.begin(), layers.end(), [&](const Parallaxer* l) {
                        const auto& tiles = l->Tiles();
                        return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
                      });
    if (!ours) return false;
  }
  for (Parallaxer* layer : layers) layer->SetVeil(h);
  // Where no layer covers the view the clear colour shows: it is hazed alike.
  engine::Color& sky = camera.backgroundColor;
  sky = {sky.r + (h.r - sky.r) * h.a, sky.g + (h.g - sky.g) * h.a, sky.b + (h.b - sky.b) * h.a,
         sky.a};
  veil.SetEnabled(false);
  return true;
}

engine::Color Parallaxer::DrawnColour() const {
  const engine::Color c = LayerColour();
  return veil_.a > 0.0f ? engine::Color::white().WithAlpha(c.a) : c;
}

void Parallaxer::ApplyColours() {
  for (engine::SpriteRenderer* r : parallaxRenderers)
    if (r != nullptr) r->color = DrawnColour();
}

void Parallaxer::KeepTileColour() {
  // The tiles' own colour, as the template gave it, before any tint.
  if (tileColourKnown_ || parallaxRenderers.empty() || parallaxRenderers[0] == nullptr) return;
  tileColour_ = parallaxRenderers[0]->color;
  tileColourKnown_ = true;
}

void Parallaxer::LayOut() {
  KeepTileColour();
  const float scaleX = transform()->localScale().x;
  const int sorting =
      UseExplicitSorting ? ExplicitSorting : -static_cast<int>(transform()->localPosition().z);
  float x = 0.0f;
  for (std::size_t i = 0; i < parallaxTransforms.size(); ++i) {
    engine::Sprite* s = SpriteAt(i);
    engine::Transform* t = parallaxTransforms[i];
    // A tile drawn a little larger than its picture (to hide hairlines) is spaced by its drawn
    // width: spaced by the picture's, each would overlap the next and every hill would step.
    // Less a hair: neighbours placed through their own transforms then still overlap by a
    // fraction of a pixel instead of leaving a column of sky when rounded to the screen.
    const float w = WidthOf(s) * std::abs(t->localScale().x) - kTileOverlap;
    t->SetLocalPosition({offsetPosition.x + (x + w / 2.0f) * scaleX + cameraBoundLeft,
                         offsetPosition.y, t->localPosition().z});
    parallaxRenderers[i]->SetSprite(s);
    parallaxRenderers[i]->sortingOrder = sorting;
    parallaxRenderers[i]->color = DrawnColour();
    x += w;
  }
}

void Parallaxer::ScaleAround(engine::Transform* target, glm::vec3 pivot, glm::vec3 newScale) {
  const glm::vec3 old = target->localScale();
  const float ratio = old.x != 0.0f ? newScale.x / old.x : 1.0f;
  const glm::vec3 p = target->localPosition();
  target->SetLocalPosition(pivot + (p - pivot) * ratio);
  target->SetLocalScale(newScale);
}

void Parallaxer::LateUpdate() {
  // A camera brain announces only later changes of camera, not its first one: keep trying.
  if (!isSetup && HasSpritesToParallax()) Build();
  engine::Transform* target = targetTransform.get();
  if (!CanParallax() || target == nullptr) return;
  const glm::vec3 cam = target->position();
  const glm::vec3 delta = cam - prevCameraPos;
  glm::vec3 p = transform()->localPosition();
  p.x += delta.x * speed.x;
  p.y += delta.y * speed.y;
  transform()->SetLocalPosition(p);
  prevCameraPos = cam;

  const auto* camera = target->gameObject()->GetComponent<engine::Camera>();
  const float size = camera != nullptr ? camera->orthographicSize : oth;
  const float s = std::max(size / oth + 1.0f, kMinLayerScale);
  glm::vec3 pivot{cam.x, cam.y, transform()->localPosition().z};
  if (engine::Transform* parent = transform()->parent()) {
    pivot = parent->InverseTransformPoint({cam.x, cam.y, 0.0f});
    pivot.z = transform()->localPosition().z;
  }
  ScaleAround(transform(), pivot, {s, s, s});

  if (loop && std::abs(cam.x - transform()->position().x) >=
                  parallaxSnapWidth * transform()->localScale().x) {
    glm::vec3 w = transform()->position();
    w.x = cam.x;
    transform()->SetPosition(w);
  }
}

}  // namespace zk
