/*
 * Builds vehicles from data and checks the result piece by piece: wheels and their far-side
 * copies, skin, parts, markers, colliders, drawing order, animation and the seated team. Vehicle
 * passes the work to its WheelSlots and PartSlots, each of which makes the object for its item,
 * while the wheels list on the vehicle is shared by both axles and must follow each refit.
 * Replaced objects disappear only after a frame, so tests that count children or look for
 * leftovers run one first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/WheelJoint2D.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/AssetDatabase.h"
#include "game/core/VehicleDNA.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartSlot.h"
#include "game/vehicle/Wheel.h"
#include "game/vehicle/WheelSlot.h"
#include "game/workshop/TeamRaceData.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace {

using vehicle_test::VehicleTest;
using zk::PartData;
using zk::Vehicle;

class VehicleBuildTest : public VehicleTest {};

// Brings an angle from 0..360 into -180..180, so that 345 reads as -15 and small tilts either way
// can be compared with a tolerance.
float ZDegrees(engine::Transform* t) {
  const float z = t->eulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}

TEST_F(VehicleBuildTest, BuildsTheBodyWithBothWheelsAndTheirFarSideCopies) {
  auto data = Data("Buggy");
  Vehicle* v = BuildVehicle(*data);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->transform()->parent()->gameObject()->name(), "Racers");
  ASSERT_EQ(v->wheels.size(), 4u);
  for (zk::WheelSlot* slot : {v->frontWheelSlot, v->rearWheelSlot}) {
    ASSERT_TRUE(slot->HasWheel());
    ASSERT_NE(slot->wheelOpposite, nullptr);
    EXPECT_FALSE(slot->wheel->isFakeWheel);
    EXPECT_TRUE(slot->wheelOpposite->isFakeWheel);
    // The real wheel hangs on the slot itself, the copy on the slot's separate far-side point, so
    // their local positions have different parents.
    EXPECT_EQ(slot->wheel->transform()->parent(), slot->transform());
    EXPECT_EQ(slot->wheelOpposite->transform()->parent(), slot->oppositePosition);
    auto* far = slot->wheelOpposite->GetComponentInChildren<engine::Renderer>(true);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->sortingOrder, 19);
    EXPECT_FALSE(slot->placementIndicator->activeSelf());
  }
  EXPECT_EQ(v->frontWheelSlot->wheelItem, data->wheelFront);
  EXPECT_EQ(v->rearWheelSlot->wheelItem, data->wheelRear);
  // The chunky rear wheel's template lowers it by its position offset.
  EXPECT_NEAR(v->rearWheelSlot->wheel->transform()->localPosition().y, -0.05f, 1e-5f);
  // Far-side offsets are copy minus wheel, per axle.
  const glm::vec3 d = v->frontWheelSlot->wheelOpposite->transform()->localPosition() -
                      v->frontWheelSlot->wheel->transform()->localPosition();
  // The z part is dropped. An exact comparison works because both sides subtract the same two
  // positions, with nothing having moved the wheels in between.
  EXPECT_EQ(v->frontOppositeWheelOffset, glm::vec2(d.x, d.y));
  // Nothing simulates until the race switches physics on.
  EXPECT_FALSE(v->rb->simulated());
  // The far-side copies are in this list too, so they also carry a body, collider and joint that
  // must be off.
  for (zk::Wheel* w : v->wheels) {
    EXPECT_FALSE(w->rb->simulated());
    EXPECT_FALSE(w->circleCollider->enabled());
    EXPECT_FALSE(w->wheelJoint->enabled());
  }
  ASSERT_NE(v->vehicleTrigger, nullptr);
  EXPECT_TRUE(v->vehicleTrigger->isTrigger());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(VehicleBuildTest, ShowsThePaintJobOrTheFactoryFinishAndSwapsBetweenThem) {
  const auto paint = engine::Texture2D::Create(128, 64, engine::Color(0.2f, 0.4f, 1.0f, 1.0f));
  // Both kinds of vehicle start on their own skin, and swapping twice must bring each back to
  // where it began.
  for (const bool painted : {false, true}) {
    SCOPED_TRACE(painted ? "paint job" : "factory finish");
    auto data = Data("Truck");
    if (painted) data->SetPaintedTexture(paint);
    Vehicle* v = BuildVehicle(*data);
    ASSERT_NE(v, nullptr);
    auto check = [&](bool userSkin) {
      EXPECT_EQ(v->isUserSkin, userSkin);
      // The names run against expectation: paintedTextures holds the factory finish, and
      // whiteTextures the sprites that the player's paint is laid over.
      const auto& sprites = userSkin ? v->whiteTextures : v->paintedTextures;
      ASSERT_EQ(v->spriteRenderers.size(), sprites.size());
      for (std::size_t i = 0; i < sprites.size(); ++i)
        EXPECT_EQ(v->spriteRenderers[i]->sprite(), sprites[i]) << i;
      for (engine::SpriteRenderer* layer : {v->paintFront, v->paintBack}) {
        engine::Transform* t = layer->transform();
        // The factory sprites of the two paint layers need the recorded offset and scale. Under a
        // paint job both are reset, and a swap back has to restore them.
        EXPECT_EQ(t->localPosition(), userSkin ? glm::vec3(0.0f) : v->paintedPosOffset);
        EXPECT_EQ(t->localScale(), userSkin ? glm::vec3(1.0f) : v->paintedScaleOffset);
        if (!userSkin) {
          EXPECT_EQ(layer->sharedMaterial(), v->normalMat);
          continue;
        }
        const engine::Material* m = layer->drawMaterial();
        EXPECT_EQ(m->shader(), engine::Shader::PaintLayer);
        // Without a paint job the swap still selects the paint shader, and the layer takes
        // whatever userPaintedTexture holds; comparing raw pointers covers a null on both sides.
        EXPECT_EQ(m->GetTexture("_PaintedTex").get(), v->userPaintedTexture.get());
        // The rectangle must belong to the sprite shown now, so it has to be set after the sprites
        // are swapped.
        EXPECT_EQ(m->GetVector("_AtlasPosSize"), layer->sprite()->textureRectVector());
      }
    };
    check(painted);
    if (painted) {
      // The vehicle shares the texture object of its data and makes no copy.
      EXPECT_EQ(v->userPaintedTexture, paint);
    }
    v->SwapSkin();
    check(!painted);
    v->SwapSkin();
    check(painted);
  }
  // Each layer gets its own copy of the paint material; the shared asset stays untouched.
  auto data = Data("Truck");
  data->SetPaintedTexture(paint);
  Vehicle* v = BuildVehicle(*data);
  EXPECT_NE(v->paintFront->drawMaterial(), v->paintBack->drawMaterial());
  EXPECT_NE(v->paintFront->drawMaterial(), v->paintedMat);
  EXPECT_EQ(v->paintedMat->GetTexture("_PaintedTex"), nullptr);
}

TEST_F(VehicleBuildTest, FitsSavedPartsInTheirSlotsAndSkipsSlotsTheBodyLacks) {
  auto data = Data("Buggy");
  PartData* spoiler = Item<PartData>("Spoiler");  // may not turn
  PartData* horn = Item<PartData>("Horn");        // may turn
  PartData* antenna = Item<PartData>("Antenna");
  data->SetPart(horn, 1);     // the slanted slot
  data->SetPart(antenna, 7);  // the buggy has three slots
  // Slot numbers below and above the range are both skipped without an error, and the same item
  // must still fit in slot 0 afterwards.
  data->SetPart(spoiler, -1);
  data->SetPart(spoiler, 0);
  Vehicle* v = BuildVehicle(*data);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->partSlots.size(), 3u);
  EXPECT_EQ(v->partSlots[0]->partData, spoiler);
  EXPECT_EQ(v->partSlots[1]->partData, horn);
  EXPECT_FALSE(v->partSlots[2]->HasPart());
  EXPECT_TRUE(v->HasPartAssigned());
  const glm::vec3 empty = v->partSlots[2]->transform()->position();
  // Slot 2 is the only empty one, so there is just one possible answer.
  EXPECT_EQ(v->GetEmptyPartSlotPosition(), glm::vec2(empty.x, empty.y));
  // Parts fitted from data cannot be dragged.
  for (int i : {0, 1}) {
    ASSERT_NE(v->partSlots[i]->part, nullptr);
    EXPECT_FALSE(v->partSlots[i]->part->IsInteractable());
    EXPECT_EQ(v->partSlots[i]->partInstance->transform()->parent(), v->partSlots[i]->transform());
  }
  // A part that may not turn stays upright on a slanted slot; one that may takes its angle.
  v->partSlots[0]->transform()->SetLocalEulerAngles({0, 0, 30});
  // The part is fitted again after the slot was turned. The angles compared are in world space, so
  // staying at 0 on a slot at 30 means the part is turned back by 30 relative to its slot.
  v->partSlots[0]->AssignPart(spoiler, false);
  EXPECT_NEAR(ZDegrees(v->partSlots[0]->partInstance->transform()), 0.0f, 1e-3f);
  EXPECT_NEAR(ZDegrees(v->partSlots[1]->partInstance->transform()),
              ZDegrees(v->partSlots[1]->transform()), 1e-3f);
  // Proves that the slot really slants; otherwise the comparison before it could pass with both
  // angles at zero.
  EXPECT_NEAR(ZDegrees(v->partSlots[1]->transform()), -15.0f, 1e-3f);
  v->partSlots[2]->AssignPart(antenna, false);
  // With every slot taken, the answer is the zero vector.
  EXPECT_EQ(v->GetEmptyPartSlotPosition(), glm::vec2(0.0f));
  v->ClearParts();
  EXPECT_FALSE(v->HasPartAssigned());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(VehicleBuildTest, RefittingAnAxleReplacesTheWheelAndItsCopy) {
  auto data = Data("Buggy");
  Vehicle* v = BuildVehicle(*data);
  zk::WheelSlot* front = v->frontWheelSlot;
  // The Refs notice when the old wheel and copy are destroyed, which plain pointers could not
  // show.
  engine::Ref<engine::GameObject> oldWheel(front->wheelGO);
  engine::Ref<engine::GameObject> oldCopy(front->wheelOppositeGO);
  front->AssignWheel(Item<zk::WheelData>("StarWheel"), false);
  // The old pair has to leave the list as the new pair joins it: 4 - 2 + 2 = 4. Leaving the old
  // ones in would give 6, with pointers to destroyed wheels.
  ASSERT_EQ(v->wheels.size(), 4u);
  int onAxle = 0;
  for (zk::Wheel* w : v->wheels)
    if (w == front->wheel || w == front->wheelOpposite) ++onAxle;
  EXPECT_EQ(onAxle, 2);
  EXPECT_NE(front->wheelGO, oldWheel.get());
  // Until this frame has run, the old objects may still exist and would be counted among the
  // children.
  Frames(1);
  EXPECT_TRUE(oldWheel.get() == nullptr && oldCopy.get() == nullptr);
  EXPECT_EQ(front->transform()->childCount(), 3);  // indicator, far-side point, the new wheel
  v->ClearWheels();
  EXPECT_TRUE(v->wheels.empty());
  EXPECT_FALSE(front->HasWheel());
}

TEST_F(VehicleBuildTest, MarkersShowOnlyOnEmptySlotsAndCollidersFollowTheSwitches) {
  auto data = Data("Buggy");
  data->SetPart(Item<PartData>("Horn"), 1);
  Vehicle* v = BuildVehicle(*data);
  // Asks for markers on all slots, but a filled slot keeps its own hidden.
  v->SetPartIndicators(true);
  v->SetWheelIndicators(true);
  EXPECT_TRUE(v->partSlots[0]->placementIndicator->activeSelf());
  EXPECT_FALSE(v->partSlots[1]->placementIndicator->activeSelf());
  EXPECT_FALSE(v->frontWheelSlot->placementIndicator->activeSelf());
  v->ClearWheels();
  // The call is repeated because the first one found the axle filled. Now that the wheels are
  // gone, the same request shows the marker.
  v->SetWheelIndicators(true);
  EXPECT_TRUE(v->frontWheelSlot->placementIndicator->activeSelf());
  v->SetPartIndicators(false);
  v->SetWheelIndicators(false);
  for (auto* s : v->partSlots) EXPECT_FALSE(s->placementIndicator->activeSelf());
  EXPECT_FALSE(v->rearWheelSlot->placementIndicator->activeSelf());

  // These switches act on the colliders of the slots, not on those of the wheels or parts fitted
  // there.
  v->SetPartColliders(false);
  v->SetWheelColliders(false);
  for (auto* s : v->partSlots) EXPECT_FALSE(s->SlotCollider()->enabled());
  EXPECT_FALSE(v->frontWheelSlot->SlotCollider()->enabled());
  v->SetWheelColliders(true);
  EXPECT_TRUE(v->rearWheelSlot->SlotCollider()->enabled());
  // The horn was fitted from data and so started out fixed. This switch overrides that for parts
  // already in place.
  v->SetPartsInteractivity(true);
  EXPECT_TRUE(v->partSlots[1]->part->IsInteractable());
  v->SetPartsInteractivity(false);
  EXPECT_FALSE(v->partSlots[1]->part->IsInteractable());
}

TEST_F(VehicleBuildTest, LayerShiftsEveryRendererOnceHiddenOnesIncluded) {
  auto data = Data("Buggy");
  data->SetPart(Item<PartData>("Antenna"), 2);
  Vehicle* v = BuildVehicle(*data);
  // A renderer on the vehicle's own object moves like all the others, not twice as far.
  auto* own = v->gameObject()->AddComponent<engine::SpriteRenderer>();
  own->sortingOrder = 5;
  // The orders are recorded first because the shift is relative: layer 3 adds 3 * 100, taking the
  // renderer above from 5 to 305. A second visit to the same renderer would give 605.
  std::vector<std::pair<engine::Renderer*, int>> before;
  for (auto* r : v->GetComponentsInChildren<engine::Renderer>(true))
    before.emplace_back(r, r->sortingOrder);
  // Guards against a search that finds next to nothing, which would let the loop below pass
  // without checking much.
  ASSERT_GT(before.size(), 10u);
  v->SetLayer(3);
  for (auto& [r, order] : before) EXPECT_EQ(r->sortingOrder, order + 300) << r->name();
  // Shows that a hidden marker was present, so passing true to the search, to include inactive
  // objects, matters here.
  EXPECT_FALSE(v->partSlots[0]->placementIndicator->activeInHierarchy());
}

TEST_F(VehicleBuildTest, WheelAnimationSpeedAndFarSideCopiesFollowingTheSuspension) {
  auto data = Data("Buggy");
  Vehicle* v = BuildVehicle(*data);
  Frames(1);
  v->ToggleWheelAnim(true);
  for (zk::Wheel* w : v->wheels) {
    ASSERT_TRUE(w->wheelAnim->valid());
    // Switching the animation on plays "turn" on the real wheels and on the copies alike;
    // switching it off selects "static" and does not just stop the clock.
    EXPECT_EQ(w->wheelAnim->animationState()->GetCurrent(0)->animationName(), "turn");
  }
  v->SetWheelSpeed(2.5f);
  for (zk::Wheel* w : v->wheels) EXPECT_EQ(w->wheelAnim->timeScale(), 2.5f);
  // The real wheel drops on its spring; its copy follows it by the recorded offset.
  zk::WheelSlot* rear = v->rearWheelSlot;
  // Stands in for the suspension: the rear wheel, fitted at about y = -0.05, goes down to about
  // -0.25.
  const glm::vec3 p = rear->wheel->transform()->localPosition() + glm::vec3(0.05f, -0.2f, 0);
  rear->wheel->transform()->SetLocalPosition(p);
  // No frame runs between the move and the check, so this call itself has to put the copy in
  // place, besides setting the speed. The copy's target is the wheel's local position plus the
  // offset recorded at build time.
  v->SetWheelSpeed(1.0f);
  const glm::vec3 copy = rear->wheelOpposite->transform()->localPosition();
  EXPECT_NEAR(copy.x, p.x + v->rearOppositeWheelOffset.x, 1e-5f);
  EXPECT_NEAR(copy.y, p.y + v->rearOppositeWheelOffset.y, 1e-5f);
  v->ToggleWheelAnim(false);
  for (zk::Wheel* w : v->wheels)
    EXPECT_EQ(w->wheelAnim->animationState()->GetCurrent(0)->animationName(), "static");
}

TEST_F(VehicleBuildTest, SeatsTheTeamWearingTheHelmetAtTheSeatsDrawingOrder) {
  auto data = Data("Buggy");
  Vehicle* v = BuildVehicle(*data);
  auto* race = Item<zk::TeamRaceData>("FoxesRace");
  ASSERT_NE(race->vehicleSkeleton, nullptr);
  // The race data supplies the skeleton and the vehicle data supplies the helmet, which is chosen
  // as a skin of that skeleton.
  v->SetTeam(race, data.get());
  ASSERT_NE(v->teamAnim, nullptr);
  EXPECT_EQ(v->teamAnim->transform()->parent(), v->seat);
  EXPECT_EQ(v->teamAnim->transform()->localPosition(), glm::vec3(0.0f));
  EXPECT_TRUE(v->teamAnim->valid());
  EXPECT_EQ(v->teamAnim->skeletonDataAsset(), race->vehicleSkeleton);
  EXPECT_EQ(v->teamAnim->skeleton()->skinName(), "starhelmet");
  // The team takes its drawing order from the seat's sprite, so it sits correctly between the
  // layers of the body.
  EXPECT_EQ(v->teamAnim->sortingOrder,
            v->seat->GetComponent<engine::SpriteRenderer>()->sortingOrder);
  // Seating again replaces the team; a team without a skeleton seats nobody visible, quietly.
  auto* blank = engine::AssetDatabase::Create<zk::TeamRaceData>("NoSkeletonRace");
  v->SetTeam(blank, data.get());
  // Lets the first team be destroyed. The one child left is the new team object, which exists even
  // though it has no skeleton to draw.
  Frames(1);
  EXPECT_EQ(v->seat->childCount(), 1);
  EXPECT_FALSE(v->teamAnim->valid());
}

}  // namespace
