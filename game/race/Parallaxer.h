#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Camera;
class CameraBrain;
class GameObject;
class Sprite;
class SpriteRenderer;
class Template;
class Texture2D;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace zk {

// One background layer: its tiles are laid end to end from the left edge of the view, the layer
// follows a fraction of the camera's motion (1 stays put on screen, 0 stays put in the world),
// grows with the camera's zoom and, looping, snaps back under the camera a full period at a time.
class Parallaxer : public engine::Component {
 public:
  ENGINE_TYPE_NAME(Parallaxer)
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void LateUpdate() override;

  glm::vec2 offsetPosition{0.0f, 0.0f};
  glm::vec2 speed{0.0f, 0.0f};
  bool loop = false;
  engine::Camera* currCamera = nullptr;  // none: the main camera
  engine::Template* parallaxItemTemplate = nullptr;
  engine::Sprite* defaultSprite = nullptr;
  std::vector<engine::Sprite*> parallaxSprites;
  // Multiplies every tile's colour: the race hazes far layers toward the sky.
  engine::Color tint = engine::Color::white();
  void SetTint(const engine::Color& c);
  // The tiles' colour before any veil: their own times the tint.
  engine::Color LayerColour() const { return tileColour_ * tint; }
  // A veil of `veil`'s colour at its alpha, laid over the layer by colouring its pictures
  // instead of drawing the veil over them: each texel becomes what it would look like under
  // the veil (layer colour included; the tiles draw white, at the layer's alpha), so a sky
  // veil over layers that cover the whole view costs no pass of its own. Alpha 0 takes it off.
  void SetVeil(const engine::Color& veil);
  const engine::Color& Veil() const { return veil_; }
  // The colour transform a veil of `veil` gives each picture of this layer.
  void VeilTransform(const engine::Color& veil, engine::Color& scale, engine::Color& offset) const;
  // The pictures this layer's tiles draw, now and once laid out.
  std::vector<std::shared_ptr<engine::Texture2D>> Pictures() const;
  // The tiles drawn now.
  const std::vector<engine::SpriteRenderer*>& Tiles() const { return parallaxRenderers; }
  // Folds the sprite `veil` (a flat colour over the whole view) into `layers` and the clear
  // colour of `camera` when that gives the same picture: everything the camera draws under the
  // veil is those layers' tiles, drawn plainly, the camera clears to a colour and no picture
  // would need two colourings. Then the veil is switched off and true returned; otherwise
  // nothing changes.
  static bool FoldVeil(engine::SpriteRenderer& veil, const std::vector<Parallaxer*>& layers,
                       engine::Camera& camera);

 private:
  void KeepTileColour();
  engine::Color DrawnColour() const;
  void ApplyColours();
  void ColourPictures(bool veiled);
  engine::Color tileColour_ = engine::Color::white();
  bool tileColourKnown_ = false;
  engine::Color veil_ = engine::Color::clear();
  std::vector<std::shared_ptr<engine::Texture2D>> veiledPictures_;  // coloured by the veil

 public:
  bool UseExplicitSorting = false;
  int ExplicitSorting = 0;
  std::string parallaxItemName = "ParallaxItem";
  float oth = 40.0f;  // the orthographic size the layout is made for

  bool HasSpritesToParallax() const { return !parallaxSprites.empty(); }
  bool CanParallax() const { return isSetup && HasSpritesToParallax(); }
  bool IsSetup() const { return isSetup; }
  int TileCount() const { return static_cast<int>(parallaxTransforms.size()); }
  float SnapWidth() const { return parallaxSnapWidth; }

  void Build();
  void Rebuild();
  void ChangeCamera(engine::VirtualCamera* oldVCamera, engine::VirtualCamera* newVCamera);
  // Scales `target` to `newScale` about the world point `pivot`.
  static void ScaleAround(engine::Transform* target, glm::vec3 pivot, glm::vec3 newScale);

 private:
  void CollectTiles();
  bool SetupCamera();
  void ComputeOverlap();
  void MatchTileCount();
  void LayOut();
  engine::Sprite* SpriteAt(std::size_t i) const;
  static float WidthOf(const engine::Sprite* sprite);

  // Weak: the camera may go with its scene before the layer does.
  engine::Ref<engine::CameraBrain> cameraBrain;
  engine::Ref<engine::Transform> targetTransform;
  glm::vec3 prevCameraPos{0.0f};
  float screenHeight = 0.0f;
  float screenWidth = 0.0f;
  float cameraBoundLeft = 0.0f;
  std::vector<engine::Transform*> parallaxTransforms;
  std::vector<engine::SpriteRenderer*> parallaxRenderers;
  std::vector<float> parallaxWidths;
  float parallaxTotalWidth = 0.0f;
  float parallaxSnapWidth = 0.0f;
  int overlapNeeded = 0;
  bool isSetup = false;
};

}  // namespace zk
