/*
 * Turns touches and mouse presses on a vehicle's body into a stored paint texture. Update sends
 * each press through CheckAction and HitTest to PaintAction, which puts pooled stamps or a sticker
 * on the paint layer, or to MoveSticker. The canvas camera draws that layer into RTLiveDrawing;
 * BakeStroke or SaveTexture reads it into scratch, composites it over currentPainting and clears
 * the layer. StartPainting comes first, StartSession and EndSession enclose each spell of input,
 * and EndPainting comes last. Without a paint target, the session calls, FakePaint and EndPainting
 * do nothing.
 */
#include "game/workshop/Painter.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/catalogue/BrushData.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/MakeSceneSoundNames.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(Painter);

namespace {
constexpr const char* kStickerTag = "Sticker";
}

void Painter::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "paintLayer", paintLayer);
  engine::Field(v, "paintTemplate", paintTemplate);
  engine::Field(v, "stickerTemplate", stickerTemplate);
  engine::Field(v, "brushPaintOrder", brushPaintOrder);
  engine::Field(v, "brushStickerOrder", brushStickerOrder);
  engine::Field(v, "brushData", brushData);
  engine::Field(v, "canvasCamera", canvasCamera);
  engine::Field(v, "canvas", canvas);
  engine::Field(v, "paintingMaterial", paintingMaterial);
  engine::Field(v, "canvasMaterial", canvasMaterial);
  engine::Field(v, "stampPoolSize", stampPoolSize);
}

void Painter::Awake() {
  // A negative lookup result becomes layer 0, so SetLayer is not given a negative index later.
  paintingLayer = std::max(engine::Layers::NameToLayer("Painting"), 0);
  defaultLayer = std::max(engine::Layers::NameToLayer("Default"), 0);
  // Both materials are owned here, cloned from an asset or built on a stock shader when none is
  // assigned, so later SetTexture calls need no null check.
  paintingMat = paintingMaterial != nullptr
                    ? paintingMaterial->Clone()
                    : std::make_unique<engine::Material>(engine::Shader::Painting);
  canvasMat = canvasMaterial != nullptr ? canvasMaterial->Clone()
                                        : std::make_unique<engine::Material>(engine::Shader::Unlit);
  if (canvas != nullptr)
    if (auto* r = canvas->gameObject()->GetComponent<engine::Renderer>()) {
      r->SetSharedMaterial(canvasMat.get());
      // The layers compose the paint job under the live drawing themselves.
      r->SetEnabled(false);
    }
  if (canvasCamera != nullptr) {
    // The live drawing holds only what is not yet in the paint job; the layers show it over
    // the paint job.
    canvasCamera->clearFlags = engine::CameraClearFlags::SolidColor;
    canvasCamera->backgroundColor = engine::Color::clear();
    // Off until StartPainting gives it a target texture.
    canvasCamera->SetEnabled(false);
  }
  hits.reserve(16);
}

void Painter::OnDestroy() {
  // The layers get their own materials back first, because paintingMat is owned here and is freed
  // with the painter.
  RemovePaintingMat();
  if (canvasCamera != nullptr) canvasCamera->SetTargetTexture(nullptr);
  if (RTLiveDrawing) RTLiveDrawing->Release();
}

// Here count is the total wanted, not the number to add: the pool only grows, and a repeated call
// with the same count does nothing.
void Painter::MakePool(int count) {
  if (paintTemplate == nullptr || paintLayer == nullptr) return;
  while (static_cast<int>(pool.size()) < count) {
    engine::GameObject* go = engine::Instantiate(paintTemplate, paintLayer);
    if (go == nullptr) return;
    go->SetLayer(paintingLayer);
    Park(go);
    pool.emplace_back(go);
  }
}

void Painter::Park(engine::GameObject* stamp) const {
  // Out of the painter's view, but active: a stamp that is put down or taken up only moves,
  // so a stroke does no object work (enabling, registering) at all.
  const glm::vec3 at = paintLayer != nullptr ? paintLayer->position() : glm::vec3(0.0f);
  stamp->transform()->SetPosition(at + glm::vec3(0.0f, kParkedBelow, 0.0f));
  stamp->SetActive(true);
}

// Sizes the canvas, live texture, scratch and paint job to the front sprite, binds them to the
// materials and switches the camera on. A front layer without a sprite leaves the previous target
// in place; the back layer may be null.
void Painter::StartPainting(engine::SpriteRenderer* front, engine::SpriteRenderer* back,
                            std::shared_ptr<engine::Texture2D> existingTexture) {
  if (front == nullptr || front->sprite() == nullptr) return;
  // A stroke still waiting to be baked belongs to the previous paint job, so it goes in before any
  // layer or texture is replaced.
  FlushStroke();
  paintFront = front;
  paintBack = back;
  // The bounds are in world units and set the canvas and camera size; the rect sets the pixel size
  // of the textures.
  const engine::Renderer::Bounds b = front->bounds();
  const engine::RectInt rect = front->sprite()->rect();
  const float boundsW = b.extents.x * 2.0f, boundsH = b.extents.y * 2.0f;
  if (canvas != nullptr) canvas->SetLocalScale({boundsW, boundsH, 0.0f});
  if (RTLiveDrawing) RTLiveDrawing->Release();
  if (canvasCamera != nullptr) canvasCamera->SetTargetTexture(nullptr);
  RTLiveDrawing = engine::RenderTexture::Create(rect.width, rect.height);
  if (!scratch || scratch->width() != rect.width || scratch->height() != rect.height)
    scratch = engine::Texture2D::Create(rect.width, rect.height);
  if (existingTexture && existingTexture->width() == rect.width &&
      existingTexture->height() == rect.height) {
    // Shared, not copied: later strokes are composited into the very texture the caller passed in.
    currentPainting = std::move(existingTexture);
  } else if (existingTexture) {
    // A paint job made for another size is scaled onto this body rather than lost.
    currentPainting = std::move(existingTexture);
    currentPainting->Resize(rect.width, rect.height);
    currentPainting->Apply();
  } else {
    currentPainting = engine::Texture2D::Create(rect.width, rect.height, engine::Color::white());
  }
  paintingMat->SetTexture("_RenderTex", RTLiveDrawing);
  paintingMat->SetTexture("_CanvasTex", currentPainting);
  paintingMat->SetTexture("CanvasTexture", currentPainting);
  canvasMat->SetTexture("CanvasTexture", currentPainting);
  canvasMat->SetTexture("_MainTex", currentPainting);
  if (canvasCamera != nullptr) {
    canvasCamera->SetTargetTexture(RTLiveDrawing);
    // Half the body's height, so a body 4 units high gives a size of 2.
    canvasCamera->orthographicSize = boundsH * 0.5f;
    canvasCamera->SetEnabled(true);
  }
  // Stamps put away when painting last ended are ready again.
  for (auto& stamp : pool)
    if (engine::GameObject* go = stamp.get()) Park(go);
  MakePool(stampPoolSize);
  ApplyPaintingMat();
  hasPaintTarget = true;
}

// Needs StartPainting first. HasPainted and HasPlacedSticker count from here, so they tell about
// this session and not about paint from an earlier one.
void Painter::StartSession() {
  if (!hasPaintTarget) return;
  hasPainted = false;
  hasPlacedSticker = false;
  if (brushData != nullptr) SetBrush(brushData);
  // Over the middle of the front layer, so the canvas camera's view is the paint job's.
  if (paintFront) {
    const glm::vec3 c = paintFront->bounds().center;
    const glm::vec3 p = transform()->position();
    transform()->SetPosition({c.x, c.y, p.z});
  }
  isActive = true;
}

// The values are copied, so a new brush counts from the next stamp on and stamps already placed
// keep their look.
void Painter::SetBrush(const BrushData* data) {
  if (data == nullptr) return;
  brushSprite = data->brush;
  brushColour = data->colour;
  brushSize = data->scale;
  brushFillRate = data->fillRate;
}

void Painter::Update() {
  // Comes before the active check, so a waiting stroke is baked even while no input is read. Both
  // tests must pass for a plain bake: a stroke ended in frame 10 with 9 frames drawn is baked in
  // frame 11 once 10 are drawn, since only then does the live drawing hold its last stamps.
  if (bakePending && engine::Time::frameCount() > bakeFrameAt) {
    const engine::RenderSystem* rs = engine::RenderSystem::instance();
    if (rs != nullptr && rs->framesDrawn() > bakeDrawnAt) {
      BakeStroke();
    } else {
      // No frame drew the stamps (a run that only prints, a stroke ended between frames):
      // they are drawn once here instead.
      FlushStroke();
    }
  }
  if (!isActive || !hasPaintTarget) return;
  // With a touch present, only the first finger counts and the mouse is not read at all.
  if (engine::Input::touchCount() > 0) {
    const engine::Touch t = engine::Input::GetTouch(0);
    switch (t.phase) {
      case engine::TouchPhase::Began:
        CheckAction(t.position, InputPhase::Began);
        break;
      case engine::TouchPhase::Moved:
        CheckAction(t.position, InputPhase::Move);
        break;
      case engine::TouchPhase::Ended:
        CheckAction(t.position, InputPhase::End);
        break;
      default:
        break;
    }
    return;
  }
  const glm::vec3 m = engine::Input::mousePosition();
  const glm::vec2 pos{m.x, m.y};
  if (engine::Input::GetMouseButtonDown(0))
    CheckAction(pos, InputPhase::Began);
  else if (engine::Input::GetMouseButton(0))
    CheckAction(pos, InputPhase::Move);
  // Kept apart from the chain above, so a press and release within one frame still give both Began
  // and End.
  if (engine::Input::GetMouseButtonUp(0)) CheckAction(pos, InputPhase::End);
}

glm::vec3 Painter::PointerWorld(glm::vec2 position) const {
  const engine::Camera* cam = engine::Camera::main();
  // Without a main camera the screen position serves as the world position.
  if (cam == nullptr) return glm::vec3(position, 0.0f);
  return cam->ScreenToWorldPoint({position.x, position.y, cam->nearClipPlane});
}

// Only stickers and the two paint layers count as targets; other colliders under the pointer are
// ignored.
bool Painter::Accepts(const engine::GameObject* go) const {
  if (go == nullptr) return false;
  if (go->CompareTag(kStickerTag)) {
    // The sticker being moved is under the pointer by design: look past it.
    return !(stickerToMove && stickerToMove->gameObject() == go);
  }
  return (paintFront && paintFront->gameObject() == go) ||
         (paintBack && paintBack->gameObject() == go);
}

// Finds what is under the pointer and moves worldPosition there, hit or not. Keeping it current
// off the body lets a drag that comes back on continue from the pointer's last place.
bool Painter::HitTest(glm::vec2 position, InputPhase phase) {
  const engine::Camera* cam = engine::Camera::main();
  hitObject = nullptr;
  engine::RaycastHit2D found;
  if (cam != nullptr) {
    const engine::Ray ray = cam->ScreenPointToRay({position.x, position.y, 0.0f});
    const int n = engine::Physics2D::RaycastAll(
        {ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y}, engine::Mathf::Infinity,
        engine::Physics2D::DefaultRaycastLayers, hits);
    // Stickers lie over the paint surface: they win over the layers beneath them.
    for (int i = 0; i < n; ++i) {
      engine::Collider2D* c = hits[static_cast<std::size_t>(i)].collider;
      if (c == nullptr || !c->enabled() || !Accepts(c->gameObject())) continue;
      // The first accepted hit is kept, and a later sticker may replace it; the first sticker ends
      // the search.
      if (!found || c->gameObject()->CompareTag(kStickerTag))
        found = hits[static_cast<std::size_t>(i)];
      if (c->gameObject()->CompareTag(kStickerTag)) break;
    }
  }
  lastWorldPosition = worldPosition;
  // Depth comes from the paint layer, not from the hit, so stamps and stickers lie in one plane.
  const float z = paintLayer != nullptr ? paintLayer->position().z : 0.0f;
  if (found) {
    worldPosition = {found.point.x, found.point.y, z};
    hitObject = found.collider->gameObject();
  } else {
    const glm::vec3 w = PointerWorld(position);
    worldPosition = {w.x, w.y, z};
  }
  // A new press starts at its own point; otherwise its first stamps would form a line from the end
  // of the last stroke.
  if (phase == InputPhase::Began) lastWorldPosition = worldPosition;
  return static_cast<bool>(found);
}

// Runs one step of a press and returns whether the pointer was over an accepted target. Began
// picks painting or sticker moving, and this mode holds until End. With isFake a press does not
// pick up a sticker, and in sticker mode it places one, which a real press does not.
bool Painter::CheckAction(glm::vec2 position, InputPhase phase, bool isFake) {
  const glm::vec3 screen{position, 0.0f};
  if (phase == InputPhase::Began) {
    // New stamps must not be taken for the last stroke's.
    FlushStroke();
    startPosition = screen;
    lastPosition = screen;
  }
  const bool hit = HitTest(position, phase);
  bool result = false;
  bool reported = false;
  if (hit) {
    if (phase == InputPhase::Began) {
      // Set only by a press that starts on a target, so a press begun beside the body does not
      // paint when dragged onto it.
      isBrushDown = true;
      if (hitObject && hitObject->CompareTag(kStickerTag) && !isFake) {
        painterMode = PainterMode::MoveSticker;
        SoundManager::PlaySound(MakeSceneSoundNames::select_stickers);
      } else {
        painterMode = PainterMode::Paint;
        // One spray sound serves the whole press; StopSpray clears it at the end.
        if (brushMode == BrushMode::Paint && !spraySound) {
          spraySound = SoundManager::PlaySound(MakeSceneSoundNames::arms_paint_cans, true);
        }
      }
    }
    if (painterMode == PainterMode::MoveSticker && isBrushDown) {
      MoveSticker(worldPosition, phase,
                  hitObject && phase == InputPhase::Began ? hitObject->transform() : nullptr);
    }
    // A real press in sticker mode stops here, so it can move stickers but leaves no paint.
    if (painterMode == PainterMode::Paint && isBrushDown &&
        (brushMode == BrushMode::Paint || isFake)) {
      PaintAction(worldPosition, lastWorldPosition, phase);
    }
    if (phase != InputPhase::End) {
      lastPosition = screen;
      return true;
    }
    result = true;
    reported = true;
  } else if (painterMode == PainterMode::MoveSticker) {
    if (phase == InputPhase::Move && isBrushDown && stickerToMove)
      stickerToMove->SetPosition(worldPosition);
    if (phase != InputPhase::End) {
      lastPosition = screen;
      return false;
    }
    if (isBrushDown && stickerToMove) {
      // Dragged off the vehicle: the sticker is peeled off.
      engine::Destroy(stickerToMove->gameObject());
      // Cleared so that the end of the press below does not touch the destroyed sticker.
      stickerToMove = nullptr;
    }
  } else if (phase != InputPhase::End) {
    lastPosition = screen;
    return false;
  }
  (void)reported;
  // The press is over.
  if (brushMode == BrushMode::Paint) RequestBake();
  isBrushDown = false;
  StopSpray();
  if (painterMode == PainterMode::MoveSticker) {
    SoundManager::PlaySound(MakeSceneSoundNames::drop_stickers);
    if (stickerToMove) {
      stickerToMove->gameObject()->SetLayer(paintingLayer);
      stickerToMove = nullptr;
    }
    painterMode = PainterMode::Paint;
  }
  lastPosition = screen;
  return result;
}

// Entries of the pool below stampsInUse are on the body, the rest are parked, so the next free
// stamp is the one at that index.
void Painter::PlaceStamp(glm::vec3 world) {
  // Grows past double when empty-handed: 256 stamps become 528, and an empty pool becomes 16.
  if (stampsInUse >= static_cast<int>(pool.size()))
    MakePool(static_cast<int>(pool.size()) * 2 + 16);
  if (stampsInUse >= static_cast<int>(pool.size())) return;
  engine::GameObject* go = pool[static_cast<std::size_t>(stampsInUse)].get();
  if (go == nullptr) return;
  ++stampsInUse;
  engine::Transform* t = go->transform();
  t->SetPosition(world);
  t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t->SetLocalScale({brushSize, brushSize, brushSize});
  if (auto* r = go->GetComponent<engine::SpriteRenderer>()) {
    r->SetSprite(brushSprite);
    r->color = brushColour;
    r->sortingOrder = brushPaintOrder;
  }
}

// In paint mode fills the way from lastWorld to world with stamps; in sticker mode places one
// sticker at the start of a press.
void Painter::PaintAction(glm::vec3 world, glm::vec3 lastWorld, InputPhase phase) {
  if (brushMode == BrushMode::Paint) {
    hasPainted = true;
    const glm::vec3 d = lastWorld - world;
    const float L = glm::length(d);
    // A pointer held still adds nothing, so translucent paint does not build up under it.
    if (phase != InputPhase::Began && !(L > 0.0f)) return;
    // The number of whole brushFillRate steps in the distance, at least 1 and capped before the
    // cast to int. A length of 1.0 at a rate of 0.3 gives 3 stamps, at 0.667, 0.333 and 0 from the
    // new point. A zero rate gives no finite quotient and falls back to one stamp.
    const float q = std::floor(L / brushFillRate);
    const int n = std::isfinite(q) ? std::max(static_cast<int>(std::min(q, 100000.0f)), 1) : 1;
    glm::vec3 u = d / L;
    // On Began the length is 0 and the division gives NaN; a zero direction puts the single stamp
    // right at the pointer.
    if (!std::isfinite(u.x) || !std::isfinite(u.y) || !std::isfinite(u.z)) u = glm::vec3(0.0f);
    // From the current point back towards the previous one, which was stamped last frame.
    for (int k = n - 1; k >= 0; --k)
      PlaceStamp(world + u * (L / static_cast<float>(n)) * static_cast<float>(k));
    return;
  }
  if (phase != InputPhase::Began || stickerTemplate == nullptr || paintLayer == nullptr) return;
  hasPlacedSticker = true;
  engine::GameObject* go = engine::Instantiate(stickerTemplate, paintLayer);
  if (go == nullptr) return;
  // The tag is what Accepts, HitTest and Stickers recognise a sticker by; without it the sticker
  // could be neither picked up nor cleared.
  go->SetTag(kStickerTag);
  go->SetLayer(paintingLayer);
  engine::Transform* t = go->transform();
  t->SetPosition(world);
  t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t->SetLocalScale({brushSize, brushSize, brushSize});
  if (auto* r = go->GetComponent<engine::SpriteRenderer>()) {
    r->SetSprite(brushSprite);
    r->color = brushColour;
    r->sortingOrder = brushStickerOrder;
  }
  if (auto* poly = go->GetComponent<engine::PolygonCollider2D>(); poly != nullptr && brushSprite) {
    // The collider follows the sprite's outline, so later presses on the picture find the sticker.
    if (brushSprite->GetPhysicsShapeCount() > 0) {
      poly->SetPoints(brushSprite->GetPhysicsShape(0));
    } else {
      // Without an authored outline the sticker is held by its picture's rectangle.
      const glm::vec3 c = brushSprite->boundsCenter(), e = brushSprite->boundsExtents();
      poly->SetPoints({{c.x - e.x, c.y - e.y},
                       {c.x + e.x, c.y - e.y},
                       {c.x + e.x, c.y + e.y},
                       {c.x - e.x, c.y + e.y}});
    }
  }
}

// Began takes hold of the target; later phases pass null and move the one already held. It sits on
// the default layer while held and returns to the painting layer on release.
void Painter::MoveSticker(glm::vec3 world, InputPhase phase, engine::Transform* target) {
  if (phase == InputPhase::Began && target != nullptr) {
    stickerToMove = target;
    target->gameObject()->SetLayer(defaultLayer);
  }
  if (!stickerToMove) return;
  stickerToMove->SetPosition(world);
  if (phase == InputPhase::End) stickerToMove->gameObject()->SetLayer(paintingLayer);
}

// A press and release at one spot, leaving one stamp or one sticker by brush mode. The result
// comes from the press alone.
bool Painter::FakePaint(glm::vec2 position) {
  if (!hasPaintTarget) return false;
  const bool hit = CheckAction(position, InputPhase::Began, true);
  CheckAction(position, InputPhase::End, true);
  return hit;
}

// Puts stamps and stickers into the paint job at once, at the cost of an extra draw. On a failed
// read it returns before clearing, so nothing on the layer is lost.
void Painter::SaveTexture() {
  if (!RTLiveDrawing || !currentPainting || !scratch) return;
  if (stampsInUse > 0 || !Stickers().empty()) {
    // Draw once more now, so stamps made this very frame (a tap, the last drag step) are read.
    if (canvasCamera != nullptr && canvasCamera->enabled()) canvasCamera->Render();
    // Without a drawing device the stamps stay until one can read them.
    if (!scratch->ReadPixels(*RTLiveDrawing,
                             {0, 0, RTLiveDrawing->width(), RTLiveDrawing->height()}, 0, 0))
      return;
    Composite(*scratch, *currentPainting);
    currentPainting->Apply();
  }
  // Only after the composite, since this removes the stamps and stickers that were just read.
  ClearPaintLayer();
  paintingMat->SetTexture("CanvasTexture", currentPainting);
  canvasMat->SetTexture("CanvasTexture", currentPainting);
  // The live drawing is empty again.
  if (canvasCamera != nullptr && canvasCamera->enabled()) canvasCamera->Render();
}

// Notes the frame and draw counts at the stroke's end for Update to compare; with no stamps down
// there is nothing to wait for.
void Painter::RequestBake() {
  if (stampsInUse == 0) return;
  bakePending = true;
  const engine::RenderSystem* rs = engine::RenderSystem::instance();
  bakeDrawnAt = rs != nullptr ? rs->framesDrawn() : 0;
  bakeFrameAt = engine::Time::frameCount();
}

// The cheap counterpart of SaveTexture: it draws nothing itself and relies on a frame having drawn
// the stamps already. Stickers on the layer go into the job and are removed with them.
void Painter::BakeStroke() {
  bakePending = false;
  if (!RTLiveDrawing || !currentPainting || !scratch || stampsInUse == 0) return;
  // Without a drawing device the stamps stay until one can read them.
  if (!scratch->ReadPixels(*RTLiveDrawing, {0, 0, RTLiveDrawing->width(), RTLiveDrawing->height()},
                           0, 0))
    return;
  Composite(*scratch, *currentPainting);
  currentPainting->Apply();
  ClearPaintLayer();
  paintingMat->SetTexture("CanvasTexture", currentPainting);
  canvasMat->SetTexture("CanvasTexture", currentPainting);
  // This frame draws the live drawing empty again, over the paint job that now holds the stroke.
}

void Painter::FlushStroke() {
  if (!bakePending) return;
  // Dropped before saving, so Update does not bake the same stroke again.
  bakePending = false;
  SaveTexture();
}

// Writes the stamps over the job in place, four bytes a pixel with cover in the fourth.
void Painter::Composite(const engine::Texture2D& stamps, engine::Texture2D& job) {
  // The live drawing is drawn over a clear target, so its colours come premultiplied by their
  // cover: paint over the job keeps every untouched pixel exactly as it was.
  const std::size_t n = static_cast<std::size_t>(std::min(stamps.width(), job.width())) *
                        static_cast<std::size_t>(std::min(stamps.height(), job.height()));
  // Rows are walked as one run of pixels, which only lines up when the widths match. With
  // differing heights just the shared rows are blended.
  if (stamps.width() != job.width()) return;
  const std::uint8_t* s = stamps.data();
  std::uint8_t* d = job.data();
  for (std::size_t i = 0; i < n; ++i, s += 4, d += 4) {
    const unsigned a = s[3];
    if (a == 0) continue;
    // The share of the old colour that stays; adding 127 rounds to nearest. With a cover of 128,
    // keep is 127, so a white 255 channel under black paint becomes 0 + 127 = 127.
    const unsigned keep = 255u - a;
    for (int c = 0; c < 3; ++c)
      d[c] = static_cast<std::uint8_t>(std::min(255u, s[c] + (d[c] * keep + 127u) / 255u));
    d[3] = static_cast<std::uint8_t>(std::min(255u, a + (d[3] * keep + 127u) / 255u));
  }
}

// Stamps are parked for reuse while stickers, made one by one, are destroyed.
void Painter::ClearPaintLayer() {
  for (int i = 0; i < stampsInUse; ++i)
    if (engine::GameObject* go = pool[static_cast<std::size_t>(i)].get()) Park(go);
  stampsInUse = 0;
  if (paintLayer == nullptr) return;
  for (engine::GameObject* go : Stickers()) engine::Destroy(go);
  stickerToMove = nullptr;
}

std::vector<engine::GameObject*> Painter::Stickers() const {
  std::vector<engine::GameObject*> out;
  if (paintLayer == nullptr) return out;
  for (int i = 0; i < paintLayer->childCount(); ++i) {
    engine::GameObject* go = paintLayer->GetChild(i)->gameObject();
    // Destruction may still be pending, so stickers already on their way out are left off the
    // list.
    if (go != nullptr && go->CompareTag(kStickerTag) && !go->IsDestroyPending()) out.push_back(go);
  }
  return out;
}

// Does nothing when no sound plays, so each ending path can call it.
void Painter::StopSpray() {
  if (!spraySound) return;
  spraySound->Stop();
  engine::Destroy(spraySound->gameObject());
  spraySound = nullptr;
}

// With keep, SaveTexture also takes in a stroke that was waiting, so the pending flag can simply
// be dropped. Without it, the stamps and stickers still on the layer are discarded. The paint
// target stays, so StartSession can follow again.
void Painter::EndSession(bool keep) {
  if (!hasPaintTarget) return;
  if (keep) {
    bakePending = false;
    SaveTexture();
  } else {
    bakePending = false;
    ClearPaintLayer();
    // Back to the last kept paint job.
    if (canvasCamera != nullptr && canvasCamera->enabled()) canvasCamera->Render();
  }
  StopSpray();
  isBrushDown = false;
  isActive = false;
}

// With revert the layers get their old materials and vehicleData is not written; without it the
// job is handed over and the layers keep the painting material.
void Painter::EndPainting(VehicleData* vehicleData, bool revert) {
  if (!hasPaintTarget) return;
  // Must come while the camera is on and the render texture exists, as the last stroke is read
  // from them.
  FlushStroke();
  if (revert) {
    RemovePaintingMat();
  } else if (vehicleData != nullptr) {
    vehicleData->SetPaintedTexture(currentPainting);
  }
  if (canvasCamera != nullptr) {
    canvasCamera->SetEnabled(false);
    canvasCamera->SetTargetTexture(nullptr);
  }
  paintingMat->SetTexture("_RenderTex", nullptr);
  // Put away until painting starts again.
  for (auto& stamp : pool)
    if (engine::GameObject* go = stamp.get()) go->SetActive(false);
  stampsInUse = 0;
  if (RTLiveDrawing) RTLiveDrawing->Release();
  RTLiveDrawing.reset();
  isActive = false;
  hasPaintTarget = false;
  StopSpray();
}

void Painter::ApplyPaintingMat() {
  engine::SpriteRenderer* layers[2] = {paintFront.get(), paintBack.get()};
  engine::Material** origs[2] = {&frontPaintOrig, &backPaintOrig};
  for (int i = 0; i < 2; ++i) {
    if (layers[i] == nullptr) continue;
    // Remembers the original only when the layer does not already wear paintingMat; a second call
    // would otherwise record our own material as the one to restore.
    if (layers[i]->sharedMaterial() != paintingMat.get()) *origs[i] = layers[i]->sharedMaterial();
    layers[i]->SetSharedMaterial(paintingMat.get());
  }
  matsApplied = true;
}

void Painter::ApplyPaintingMat(engine::Image* image) {
  if (image != nullptr) image->material = paintingMat.get();
}

// Once the materials are back, further calls do nothing until ApplyPaintingMat runs again.
void Painter::RemovePaintingMat() {
  if (!matsApplied) return;
  if (paintFront && frontPaintOrig != nullptr) paintFront->SetSharedMaterial(frontPaintOrig);
  if (paintBack && backPaintOrig != nullptr) paintBack->SetSharedMaterial(backPaintOrig);
  matsApplied = false;
}

// Measures from the left and top edges of the front layer's bounds. For a body 4 by 2 units around
// the origin and a 400 by 200 job, the point (1, 0.5) gives 0.75 and 0.25, so pixel (300, 50).
// Points outside the body are not clamped.
glm::vec2 Painter::PaintJobPixelOf(glm::vec3 world) const {
  if (!paintFront || !currentPainting) return {0.0f, 0.0f};
  const engine::Renderer::Bounds b = paintFront->bounds();
  const float u = (world.x - (b.center.x - b.extents.x)) / (2.0f * b.extents.x);
  const float v = ((b.center.y + b.extents.y) - world.y) / (2.0f * b.extents.y);
  return {u * static_cast<float>(currentPainting->width()),
          v * static_cast<float>(currentPainting->height())};
}

}  // namespace zk
