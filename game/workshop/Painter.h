#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/RaycastHit2D.h"
#include "engine/serial/TypeRegistry.h"
#include "game/ui/Carousel.h"

namespace engine {
class AudioSource;
class Camera;
class GameObject;
class Image;
class Material;
class RenderTexture;
class Sprite;
class SpriteRenderer;
class Template;
class Texture2D;
class Transform;
}  // namespace engine

namespace zk {

class BrushData;
class VehicleData;

enum class PainterMode { Paint = 0, MoveSticker = 1 };
enum class BrushMode { Paint = 0, Sticker = 1 };

// Paints the vehicle's body: every press and drag leaves brush stamps over the paint layer; a
// camera of its own draws the paint job with the stamps into a render texture, which the body's
// paint layers show live. When a stroke ends the texture is read back into the paint job and
// the stamps go. Stickers are stamps that stay movable until the station's work is kept.
class Painter : public engine::Component {
 public:
  ENGINE_TYPE_NAME(Painter)
  void Visit(engine::FieldVisitor& v) override;

  engine::Transform* paintLayer = nullptr;
  engine::Template* paintTemplate = nullptr;
  engine::Template* stickerTemplate = nullptr;
  int brushPaintOrder = 10;
  int brushStickerOrder = 20;
  BrushData* brushData = nullptr;
  engine::Camera* canvasCamera = nullptr;
  engine::Transform* canvas = nullptr;
  engine::Material* paintingMaterial = nullptr;
  engine::Material* canvasMaterial = nullptr;
  // Stamps made ready up front, so a stroke makes no objects of its own.
  int stampPoolSize = 256;

  void StartPainting(engine::SpriteRenderer* paintFront, engine::SpriteRenderer* paintBack,
                     std::shared_ptr<engine::Texture2D> existingTexture = nullptr);
  void StartSession();
  void EndSession(bool keep);
  void EndPainting(VehicleData* vehicleData, bool revert = true);
  void SetBrush(const BrushData* data);
  void SetBrushMode(BrushMode mode) { brushMode = mode; }
  BrushMode GetBrushMode() const { return brushMode; }
  bool FakePaint(glm::vec2 position);
  void ApplyPaintingMat();
  void ApplyPaintingMat(engine::Image* image);
  void RemovePaintingMat();
  // One pointer event at a screen position, as the painter reads them itself every frame.
  bool CheckAction(glm::vec2 position, InputPhase phase, bool isFake = false);

  bool HasPainted() const { return hasPainted; }
  bool HasPlacedSticker() const { return hasPlacedSticker; }
  bool IsBrushDown() const { return isBrushDown; }
  bool IsActive() const { return isActive; }
  bool HasPaintTarget() const { return hasPaintTarget; }
  PainterMode Mode() const { return painterMode; }
  const std::shared_ptr<engine::Texture2D>& CurrentPainting() const { return currentPainting; }
  const std::shared_ptr<engine::RenderTexture>& LiveDrawing() const { return RTLiveDrawing; }
  // The painter's own copy of the painting material (the asset itself is never changed).
  engine::Material* PaintingMaterial() const { return paintingMat.get(); }
  int StampCount() const { return stampsInUse; }
  std::vector<engine::GameObject*> Stickers() const;
  // World point to a pixel of the paint job (row 0 at the top).
  glm::vec2 PaintJobPixelOf(glm::vec3 world) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool HitTest(glm::vec2 position, InputPhase phase);
  void PaintAction(glm::vec3 world, glm::vec3 lastWorld, InputPhase phase);
  void MoveSticker(glm::vec3 world, InputPhase phase, engine::Transform* target);
  void SaveTexture();
  // A stroke's end: its stamps are read back from the live drawing the next frame, as the frame
  // before drew it, so the release itself draws nothing again.
  void RequestBake();
  void BakeStroke();
  // A stroke not yet read back is read back now (drawn once more first).
  void FlushStroke();
  static void Composite(const engine::Texture2D& stamps, engine::Texture2D& job);
  void ClearPaintLayer();
  void StopSpray();
  void PlaceStamp(glm::vec3 world);
  void MakePool(int count);
  void Park(engine::GameObject* stamp) const;
  // How far below the paint layer unused stamps wait, in world units.
  static constexpr float kParkedBelow = -1000.0f;
  bool Accepts(const engine::GameObject* go) const;
  glm::vec3 PointerWorld(glm::vec2 position) const;

  bool isActive = false;
  bool hasPaintTarget = false;
  PainterMode painterMode = PainterMode::Paint;
  BrushMode brushMode = BrushMode::Paint;
  bool isBrushDown = false;
  bool hasPainted = false;
  bool hasPlacedSticker = false;
  bool bakePending = false;
  int bakeDrawnAt = 0;  // frames drawn when the stroke ended
  int bakeFrameAt = 0;  // and the frame it ended in
  std::shared_ptr<engine::RenderTexture> RTLiveDrawing;
  std::shared_ptr<engine::Texture2D> currentPainting;
  std::shared_ptr<engine::Texture2D> scratch;  // the live drawing read back, reused
  engine::Ref<engine::SpriteRenderer> paintFront;
  engine::Ref<engine::SpriteRenderer> paintBack;
  engine::Material* frontPaintOrig = nullptr;
  engine::Material* backPaintOrig = nullptr;
  bool matsApplied = false;
  glm::vec3 worldPosition{0.0f};
  glm::vec3 lastWorldPosition{0.0f};
  glm::vec3 startPosition{0.0f};
  glm::vec3 lastPosition{0.0f};
  engine::Ref<engine::Transform> stickerToMove;
  engine::Ref<engine::GameObject> hitObject;
  engine::Color brushColour = engine::Color::white();
  engine::Sprite* brushSprite = nullptr;
  float brushSize = 1.0f;
  float brushFillRate = 1.0f;
  engine::Ref<engine::AudioSource> spraySound;
  std::unique_ptr<engine::Material> paintingMat;
  std::unique_ptr<engine::Material> canvasMat;
  std::vector<engine::Ref<engine::GameObject>> pool;
  int stampsInUse = 0;
  std::vector<engine::RaycastHit2D> hits;
  int paintingLayer = 0;
  int defaultLayer = 0;
};

}  // namespace zk
