/*
 * Assembles a vehicle from its data and then switches its looks, physics and workshop aids. Build
 * creates the body template and hands over to SetupVehicle, which picks the skin and fits wheels
 * and parts into their slots. Physics starts switched off in Awake and is turned on by SetPhysics
 * or, for painting, by EnablePaintingPhysics. The part loops rely on Awake having removed null
 * slots and numbered the rest. Opposite wheels have no movement of their own here: SetWheelSpeed
 * places them from offsets that AssignWheels measured.
 */
#include "game/vehicle/Vehicle.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "game/catalogue/HelmetData.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/race/BaseVehicleController.h"
#include "game/vehicle/PartSlot.h"
#include "game/vehicle/VehicleData.h"
#include "game/vehicle/Wheel.h"
#include "game/vehicle/WheelSlot.h"
#include "game/workshop/TeamRaceData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(Vehicle);

namespace {

// Down by the bounce depth and back, each half with an out-bounce. A bounce still running is
// finished first, so quick taps never drift the object.
void Bounce(engine::Transform* t) {
  if (t == nullptr) return;
  engine::Tweens::Kill(t, true);
  // Read after the running bounce has been finished, so it is the resting height. An object
  // resting at 2.0 and caught at 1.9 still gives 2.0, and both moves are worked out from that.
  const float y = t->position().y;
  auto s = engine::Tweens::CreateSequence(t);
  s.Append(engine::Tweens::MoveY(t, y - Vehicle::kBounceDepth, Vehicle::kBounceSeconds)
               .SetEase(engine::Ease::OutBounce));
  s.Append(engine::Tweens::MoveY(t, y, Vehicle::kBounceSeconds).SetEase(engine::Ease::OutBounce));
}

// Colliders are (re)built against their body's solver pose, which trails an object moved by
// code until the next sync; building them in between bakes the move into their offsets. So
// bodies are synced to their objects before colliders appear, and colliders built at once.
void SyncPhysicsPoses() {
  engine::Physics2D::SyncTransforms();
}

std::string Lower(std::string s) {
  // The character goes through unsigned char because std::tolower is undefined for negative
  // values, which a plain char can hold.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// The body's wiring and tuning from its template. Run-time state such as rb, controller, teamAnim
// and userPaintedTexture is not listed.
void Vehicle::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "makeOffset", makeOffset);
  engine::Field(v, "basePivot", basePivot);
  engine::Field(v, "frontWheelSlot", frontWheelSlot);
  engine::Field(v, "rearWheelSlot", rearWheelSlot);
  engine::Field(v, "seat", seat);
  engine::Field(v, "body", body);
  engine::Field(v, "partSlots", partSlots);
  engine::Field(v, "paintFront", paintFront);
  engine::Field(v, "paintBack", paintBack);
  engine::Field(v, "paintFrontIndex", paintFrontIndex);
  engine::Field(v, "paintBackIndex", paintBackIndex);
  engine::Field(v, "spriteRenderers", spriteRenderers);
  engine::Field(v, "paintedTextures", paintedTextures);
  engine::Field(v, "whiteTextures", whiteTextures);
  engine::Field(v, "normalMat", normalMat);
  engine::Field(v, "paintedMat", paintedMat);
  engine::Field(v, "paintColliders", paintColliders);
  engine::Field(v, "isUIOffsetRequiredByPaintedLayers", isUIOffsetRequiredByPaintedLayers);
  engine::Field(v, "isUIOffsetRequiredByUnPaintedLayers", isUIOffsetRequiredByUnPaintedLayers);
  engine::Field(v, "uiPosOffset", uiPosOffset);
  engine::Field(v, "uiScaleOffset", uiScaleOffset);
  engine::Field(v, "paintedPosOffset", paintedPosOffset);
  engine::Field(v, "paintedScaleOffset", paintedScaleOffset);
  engine::Field(v, "TreatIsPaintedBackwardsInUI", TreatIsPaintedBackwardsInUI);
}

void Vehicle::Awake() {
  rb = GetComponent<engine::Rigidbody2D>();
  // The first trigger box is the one kept; solid boxes on the same object are skipped.
  for (auto* box : gameObject()->GetComponents<engine::BoxCollider2D>()) {
    if (box->isTrigger()) {
      vehicleTrigger = box;
      break;
    }
  }
  // Keeps a vehicle that is only on show from falling or colliding.
  if (rb != nullptr) rb->SetSimulated(false);
  for (auto* c : paintColliders)
    if (c != nullptr) c->SetEnabled(false);
  if (frontWheelSlot != nullptr) frontWheelSlot->AssignVehicle(this);
  if (rearWheelSlot != nullptr) rearWheelSlot->AssignVehicle(this);
  // Saved parts and the stations name slots by number: keep numbers and places the same.
  partSlots.erase(std::remove(partSlots.begin(), partSlots.end(), nullptr), partSlots.end());
  // Overwrites whatever number the template gave. With the nulls gone, a list of A, null, B
  // becomes A as 0 and B as 1, which is also the index AssignParts uses.
  for (std::size_t i = 0; i < partSlots.size(); ++i) partSlots[i]->slotId = static_cast<int>(i);
}

void Vehicle::OnTriggerEnter2D(engine::Collider2D* other) {
  // A vehicle on show may have no controller, and a controller may be destroyed before its
  // vehicle; the event is dropped in both cases.
  if (controller != nullptr && !engine::IsGone(controller)) controller->OnVehicleTrigger(other);
}

Vehicle* Vehicle::Build(const zk::VehicleData* vehicleData, engine::Transform* parent) {
  // Having no body is treated as an ordinary empty case and is not logged, unlike the template
  // errors below.
  if (vehicleData == nullptr || vehicleData->body == nullptr) return nullptr;
  const std::string& name = vehicleData->body->BodyTemplate();
  engine::Template* t = engine::AssetDatabase::GetTemplate(name);
  if (t == nullptr) {
    engine::Log::Error("body " + vehicleData->body->Id() + ": its bodyTemplate \"" + name +
                       "\" does not exist, so the vehicle can't be built");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(t, parent);
  if (go == nullptr) return nullptr;
  auto* vehicle = go->GetComponent<Vehicle>();
  if (vehicle == nullptr) {
    engine::Log::Error("body " + vehicleData->body->Id() + ": its bodyTemplate \"" + name +
                       "\" has no Vehicle component, so the vehicle can't be built");
    // The object already exists at this point, so it is hidden and destroyed rather than left
    // under the parent.
    go->SetActive(false);
    engine::Destroy(go);
    return nullptr;
  }
  vehicle->SetupVehicle(vehicleData);
  SyncPhysicsPoses();
  return vehicle;
}

void Vehicle::SetupVehicle(const zk::VehicleData* vehicleData) {
  if (vehicleData == nullptr) return;
  if (vehicleData->userPaintedTexture) {
    // Stored before the switch, because SwitchToWhiteSkin puts this texture on the paint layers.
    userPaintedTexture = vehicleData->userPaintedTexture;
    SwitchToWhiteSkin();
  } else {
    SwitchToPaintedSkin();
  }
  // Wheels are fitted as a pair: data with only one of them fits neither.
  if (vehicleData->wheelFront != nullptr && vehicleData->wheelRear != nullptr)
    AssignWheels(vehicleData->wheelFront, vehicleData->wheelRear);
  if (!vehicleData->parts.empty()) AssignParts(vehicleData->parts);
}

void Vehicle::AssignWheels(WheelData* front, WheelData* rear) {
  // Fits one slot and records how far the opposite wheel sits from the main one. A wheel at (1.0,
  // -0.5) with its opposite at (1.2, -0.4) gives (0.2, 0.1). If either wheel is missing, the old
  // offset stays.
  auto fit = [](WheelSlot* slot, WheelData* item, glm::vec2& offset) {
    if (slot == nullptr) return;
    slot->AssignWheel(item, false);
    if (slot->wheel == nullptr || slot->wheelOpposite == nullptr) return;
    const glm::vec3 d = slot->wheelOpposite->transform()->localPosition() -
                        slot->wheel->transform()->localPosition();
    offset = {d.x, d.y};
  };
  fit(frontWheelSlot, front, frontOppositeWheelOffset);
  fit(rearWheelSlot, rear, rearOppositeWheelOffset);
}

void Vehicle::AssignParts(const std::vector<PartSlotData>& parts) {
  for (const PartSlotData& entry : parts) {
    // An entry may name a slot this body does not have. With 3 slots, 0 to 2 are fitted while -1
    // and 3 are skipped.
    if (entry.PartSlot < 0 || entry.PartSlot >= static_cast<int>(partSlots.size())) continue;
    // When two entries name the same slot, the later one replaces the earlier.
    partSlots[static_cast<std::size_t>(entry.PartSlot)]->AssignPart(entry.Partdata, false);
  }
}

void Vehicle::ClearWheels() {
  if (frontWheelSlot != nullptr) frontWheelSlot->ClearWheel();
  if (rearWheelSlot != nullptr) rearWheelSlot->ClearWheel();
}

void Vehicle::ClearParts() {
  for (PartSlot* slot : partSlots) slot->ClearPart();
}

void Vehicle::PlayPartAnimations() {
  for (PartSlot* slot : partSlots) slot->PlayAnimations();
}

// Shows the player's paint: blank sprites with the paint texture laid over them by paintedMat.
// Sprites are matched to renderers by index, stopping at the shorter list.
void Vehicle::SwitchToWhiteSkin() {
  for (std::size_t i = 0; i < spriteRenderers.size() && i < whiteTextures.size(); ++i)
    if (spriteRenderers[i] != nullptr) spriteRenderers[i]->SetSprite(whiteTextures[i]);
  for (engine::SpriteRenderer* layer : {paintFront, paintBack}) {
    if (layer == nullptr) continue;
    // Undoes the scale and offset that SwitchToPaintedSkin gives the layers.
    layer->transform()->SetLocalScale({1, 1, 1});
    layer->transform()->SetLocalPosition({0, 0, 0});
    // Must come before material() is asked for, since setting the shared material afterwards would
    // replace the copy that carries the texture.
    layer->SetSharedMaterial(paintedMat);
    // Each layer shows its own rectangle of the paint texture: its own copy of the material.
    engine::Material* m = layer->material();
    m->SetTexture("_PaintedTex", userPaintedTexture);
    // Read after the sprite swap above, so a layer that is also in spriteRenderers reports the
    // rectangle of its white sprite.
    if (layer->sprite() != nullptr)
      m->SetVector("_AtlasPosSize", layer->sprite()->textureRectVector());
  }
  isUserSkin = true;
}

// Despite the name, this is the factory finish: ready-painted sprites with normalMat.
// userPaintedTexture is kept, so SwapSkin can bring the player's paint back.
void Vehicle::SwitchToPaintedSkin() {
  for (std::size_t i = 0; i < spriteRenderers.size() && i < paintedTextures.size(); ++i)
    if (spriteRenderers[i] != nullptr) spriteRenderers[i]->SetSprite(paintedTextures[i]);
  for (engine::SpriteRenderer* layer : {paintFront, paintBack}) {
    if (layer == nullptr) continue;
    layer->transform()->SetLocalScale(paintedScaleOffset);
    layer->transform()->SetLocalPosition(paintedPosOffset);
    layer->SetSharedMaterial(normalMat);
  }
  isUserSkin = false;
}

void Vehicle::SwapSkin() {
  if (isUserSkin)
    SwitchToPaintedSkin();
  else
    SwitchToWhiteSkin();
}

// Alpha goes to 0 on each renderer as well, and neither skin switch raises it again. isUserSkin is
// left as it was.
void Vehicle::SwitchBodyMaterial(engine::Material* material) {
  for (engine::SpriteRenderer* r : spriteRenderers) {
    if (r == nullptr) continue;
    r->SetSharedMaterial(material);
    r->color = r->color.WithAlpha(0.0f);
  }
}

void Vehicle::EnablePaintingPhysics() {
  SyncPhysicsPoses();
  if (rb != nullptr) {
    // Kinematic is set before simulation starts, so gravity never gets a step in which to pull the
    // vehicle away while it is painted. The paint colliders can still be hit.
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    rb->SetSimulated(true);
  }
  for (auto* c : paintColliders)
    if (c != nullptr) c->SetEnabled(true);
  SyncPhysicsPoses();
}

void Vehicle::DisablePaintingPhysics() {
  if (rb != nullptr) {
    // The reverse order of enabling: simulation stops first, so the body is not simulated at the
    // moment it becomes Dynamic again.
    rb->SetSimulated(false);
    rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
  }
  for (auto* c : paintColliders)
    if (c != nullptr) c->SetEnabled(false);
}

// Turning physics on goes in a fixed order: sync the poses, set the wheels up against the body,
// start body and wheels, then sync again so the new colliders are built at once. Turning it off
// only stops the body and then the wheels.
void Vehicle::SetPhysics(bool isEnabled) {
  if (isEnabled) {
    SyncPhysicsPoses();
    for (Wheel* w : wheels) w->SetupPhysics(rb);
  }
  if (rb != nullptr) rb->SetSimulated(isEnabled);
  for (Wheel* w : wheels) w->SetPhysics(isEnabled);
  if (isEnabled) SyncPhysicsPoses();
}

void Vehicle::SetTeam(const TeamRaceData* teamRaceData, const zk::VehicleData* vehicleData) {
  if (seat == nullptr || teamRaceData == nullptr) return;
  // Seating again replaces the team rather than stacking a second one.
  if (teamAnim != nullptr && !engine::IsGone(teamAnim)) {
    // Hidden at once, so the old team cannot be seen beside the new one if destruction waits until
    // later.
    teamAnim->gameObject()->SetActive(false);
    engine::Destroy(teamAnim->gameObject());
  }
  engine::GameObject* go = engine::GameObject::Create("Team", seat);
  go->SetLayer(gameObject()->layer());
  go->transform()->SetLocalPosition({0, 0, 0});
  auto* anim = go->AddComponent<engine::SkeletonAnimation>();
  anim->SetSkeletonDataAsset(teamRaceData->vehicleSkeleton);
  anim->Initialize(true);
  // The helmet's id doubles as the skin name in lower case, so an id of Gold selects gold. This
  // follows Initialize, which creates the skeleton that the skin is set on. Without a helmet the
  // default skin stays.
  if (vehicleData != nullptr && vehicleData->helmet != nullptr)
    anim->SetSkin(Lower(vehicleData->helmet->Id()));
  // The team takes the seat sprite's place in the drawing order. The current value is copied, so a
  // shift SetLayer has already given the seat carries over.
  if (auto* seatRenderer = seat->GetComponent<engine::SpriteRenderer>()) {
    anim->sortingLayerName = seatRenderer->sortingLayerName;
    anim->sortingOrder = seatRenderer->sortingOrder;
  }
  teamAnim = anim;
}

// Adds to the present order instead of setting it, so repeated calls pile up. A count of 2 turns
// order 5 into 205. Vehicles with different counts do not interleave as long as each one's own
// orders span less than 100.
void Vehicle::SetLayer(int count) {
  // Every renderer once: sprites, skeletons and meshes alike, hidden ones included.
  for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>(true))
    r->sortingOrder += count * 100;
}

void Vehicle::ToggleWheelAnim(bool isEnabled) {
  for (Wheel* w : wheels) {
    if (isEnabled)
      w->PlayTurnAnim();
    else
      w->PlayStaticAnim();
  }
}

// Besides the turning speed, this moves the opposite wheels, so it has to be called regularly
// while the main wheels move.
void Vehicle::SetWheelSpeed(float speed) {
  for (Wheel* w : wheels) w->UpdateTurnSpeed(speed);
  FollowWheel(frontWheelSlot, frontOppositeWheelOffset);
  FollowWheel(rearWheelSlot, rearOppositeWheelOffset);
}

void Vehicle::FollowWheel(WheelSlot* slot, glm::vec2 offset) {
  if (slot == nullptr || slot->wheel == nullptr || slot->wheelOpposite == nullptr) return;
  const glm::vec3 p = slot->wheel->transform()->localPosition();
  // Continuing the example from AssignWheels, a main wheel pushed to (1.0, -0.7) puts its opposite
  // at (1.2, -0.6). Depth is fixed at 0.
  slot->wheelOpposite->transform()->SetLocalPosition({p.x + offset.x, p.y + offset.y, 0.0f});
}

void Vehicle::SetWheelIndicators(bool enable) {
  for (WheelSlot* s : {frontWheelSlot, rearWheelSlot})
    if (s != nullptr) s->SetIndicator(enable);
}

// Slots that hold a part keep their marker hidden even when this is true.
void Vehicle::SetPartIndicators(bool isEnabled) {
  for (PartSlot* s : partSlots) s->ToggleIndicator(isEnabled);
}

void Vehicle::SetWheelColliders(bool enable) {
  for (WheelSlot* s : {frontWheelSlot, rearWheelSlot})
    if (s != nullptr && s->SlotCollider() != nullptr) s->SlotCollider()->SetEnabled(enable);
}

// These boxes belong to the slots and are what the ray in Part::OnEndDrag looks for. Whether a
// fitted part can be dragged depends on the part's own collider, which SetPartsInteractivity
// switches.
void Vehicle::SetPartColliders(bool isEnabled) {
  for (PartSlot* s : partSlots)
    if (s->SlotCollider() != nullptr) s->SlotCollider()->SetEnabled(isEnabled);
}

void Vehicle::SetPartsInteractivity(bool shouldEnable) {
  for (PartSlot* s : partSlots) s->TogglePartInteractivity(shouldEnable);
}

// The first empty slot in number order, in world space. A full body gives (0, 0), which is also
// what an empty slot at the origin would give.
glm::vec2 Vehicle::GetEmptyPartSlotPosition() const {
  for (PartSlot* s : partSlots) {
    if (s->HasPart()) continue;
    const glm::vec3 p = s->transform()->position();
    return {p.x, p.y};
  }
  return {0.0f, 0.0f};
}

bool Vehicle::HasPartAssigned() const {
  return std::any_of(partSlots.begin(), partSlots.end(), [](PartSlot* s) { return s->HasPart(); });
}

// Body and slots bounce separately, each towards a world height taken from its own position, so a
// slot attached under the body is not lowered twice.
void Vehicle::FakeBounceAll() {
  if (body != nullptr) Bounce(body->transform());
  for (PartSlot* s : partSlots) Bounce(s->transform());
}

}  // namespace zk
