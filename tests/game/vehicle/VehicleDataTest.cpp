/*
 * Checks that a vehicle's live items and its saved form, the DNA, stay in step. Setters write into
 * a DNA only when one is attached, Build reads the DNA and looks its ids up in the catalogue, and
 * RefreshDNA writes the whole vehicle back. The built flag decides whether the live paint job or
 * the saved text counts. Cloning, clearing and the workshop's working copy are then tested for
 * what they keep, share or drop.
 */
#include "game/vehicle/VehicleData.h"

#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "tests/game/core/ProgressFixture.h"

namespace zk {
namespace {

class VehicleDataTest : public ::testing::Test {
 protected:
  test::ProgressWorld w;
  VehicleData v;
};

// Every id is filled in, so a test can spoil a single field and know that this one caused the
// result. The parts are out of slot order on purpose, as order counts when DNAs are compared.
VehicleDNA ValidDna() {
  VehicleDNA d;
  d.teamId = "Bears";
  d.bodyId = "Truck";
  d.wheelFrontId = "ChunkyWheel";
  d.wheelBackId = "StarWheel";
  d.helmetId = "StarHelmet";
  d.parts = {PartSave{2, "Horn"}, PartSave{0, "Spoiler"}};
  return d;
}

TEST_F(VehicleDataTest, ASlotHoldsOnePartReplacedInPlaceInPartsAndDna) {
  v.SetDNA(VehicleDNA{});
  v.SetPart(w.spoiler, 0);
  v.SetPart(w.spoiler, 2);
  // The slot is what identifies an entry, not the item: the spoiler may sit in slots 0 and 2 at
  // once, while the horn overwrites index 1 and adds no third entry.
  v.SetPart(w.horn, 2);
  ASSERT_EQ(v.parts.size(), 2u);
  EXPECT_EQ(v.parts[1], (PartSlotData{w.horn, 2}));
  EXPECT_EQ(v.GetPartInSlot(2), w.horn);
  EXPECT_EQ(v.DNA()->parts, (std::vector<PartSave>{{0, "Spoiler"}, {2, "Horn"}}));

  v.RemovePartBySlot(5);  // a slot without a part: nothing changes
  EXPECT_EQ(v.parts.size(), 2u);
  EXPECT_EQ(v.DNA()->parts.size(), 2u);
  v.RemovePartBySlot(0);
  EXPECT_EQ(v.GetPartInSlot(0), nullptr);
  EXPECT_EQ(v.DNA()->parts, (std::vector<PartSave>{{2, "Horn"}}));
}

TEST_F(VehicleDataTest, SettersMirrorIntoAnAttachedDnaOnly) {
  // A setter never creates a DNA by itself; only SetDNA or RefreshDNA brings one into being.
  v.SetTeam(w.teams[1]);  // no DNA yet: nothing to mirror into
  EXPECT_EQ(v.DNA(), nullptr);
  v.SetDNA(VehicleDNA{});
  v.SetTeam(w.teams[2]);
  v.SetBody(w.truck);
  v.SetWheel(w.chunky, true);
  v.SetWheel(w.round, false);
  v.SetHelmet(w.red);
  const VehicleDNA& d = *v.DNA();
  EXPECT_EQ(d.teamId, "Owls");
  EXPECT_EQ(d.bodyId, "Truck");
  EXPECT_EQ(d.wheelFrontId, "ChunkyWheel");
  EXPECT_EQ(d.wheelBackId, "RoundWheel");
  EXPECT_EQ(d.helmetId, "RedHelmet");
  EXPECT_EQ(v.GetWheel(true), w.chunky);
  EXPECT_EQ(v.GetWheel(false), w.round);
}

TEST_F(VehicleDataTest, BuildResolvesItemsWithoutTouchingTheDnaAndFallsBackToFirstItems) {
  VehicleDNA d = ValidDna();
  d.bodyId = "NoSuchBody";
  // An unknown part keeps its slot number and only its item is replaced, so slot 4 ends up with
  // the first part of the catalogue.
  d.parts.push_back(PartSave{4, "Gone"});
  v.SetDNA(d);
  v.Build(w.make);
  EXPECT_TRUE(v.IsReady());
  EXPECT_EQ(v.team, w.teams[1]);
  EXPECT_EQ(v.body, w.buggy);  // the first body
  EXPECT_EQ(v.wheelRear, w.starWheel);
  EXPECT_EQ(v.GetPartInSlot(2), w.horn);
  EXPECT_EQ(v.GetPartInSlot(4), w.spoiler);  // the first part
  EXPECT_EQ(*v.DNA(), d);                    // Build never writes into the saved form
  EXPECT_EQ(v.userPaintedTexture, nullptr);
}

TEST_F(VehicleDataTest, AnInvalidDnaIsNotBuiltFrom) {
  VehicleDNA d = ValidDna();
  // An id of nothing but white space counts as missing. That rejects the whole DNA, whereas an
  // unknown id, as in the test above, only falls back to the first item.
  d.helmetId = " \t";
  v.SetDNA(d);
  v.Build(w.make);
  EXPECT_FALSE(v.IsBuilt());
  EXPECT_EQ(v.body, nullptr);
  EXPECT_FALSE(v.IsSaveable());
}

TEST_F(VehicleDataTest, RefreshDnaWritesTheWholeVehicleAndLeavesAnInvalidOneAlone) {
  v.SetDNA(ValidDna());
  // Assigning the field directly goes past the setter, so nothing is mirrored. RefreshDNA must
  // then leave the good DNA alone and not overwrite it with a vehicle that lacks most of its
  // items.
  v.body = w.truck;  // not valid: no team, wheels or helmet
  v.RefreshDNA();
  EXPECT_EQ(*v.DNA(), ValidDna());

  VehicleData fresh;
  w.Fill(fresh);
  fresh.SetPart(w.spoiler, 3);
  // With no DNA attached, a valid vehicle gets a new one here.
  fresh.RefreshDNA();
  ASSERT_NE(fresh.DNA(), nullptr);
  EXPECT_TRUE(fresh.IsSaveable());
  EXPECT_EQ(fresh.DNA()->bodyId, "Truck");
  EXPECT_EQ(fresh.DNA()->parts, (std::vector<PartSave>{{1, "Horn"}, {3, "Spoiler"}}));
  EXPECT_FALSE(fresh.DNA()->skinB64.has_value());
}

TEST_F(VehicleDataTest, PaintJobOfTheDnaIsKeptUntilBuiltAndDroppedWhenABuiltVehicleHasNone) {
  VehicleDNA d = ValidDna();
  d.skinB64 = "bm90IGEgcGljdHVyZQ==";  // loaded but never built: kept as it was
  v.SetDNA(d);
  w.Fill(v);
  v.RefreshDNA();
  EXPECT_EQ(v.DNA()->skinB64, "bm90IGEgcGljdHVyZQ==");
  // Once built, the live texture is what counts. There is none, so the next refresh removes the
  // saved text; before this flag was set, a null texture only meant that the text had not been
  // decoded yet.
  v.SetIsBuilt(true);
  v.RefreshDNA();
  EXPECT_FALSE(v.DNA()->skinB64.has_value());
}

TEST_F(VehicleDataTest, CloneCopiesTheVehicleAndVehicleOnlyKeepsTeamAndHelmet) {
  VehicleData source;
  w.Fill(source, w.teams[3]);
  source.userPaintedTexture = engine::Texture2D::Create(2, 2);
  v.SetDNA(ValidDna());
  v.team = w.teams[0];
  v.helmet = w.red;
  v.Clone(source, true);
  EXPECT_EQ(v.team, w.teams[0]);
  EXPECT_EQ(v.helmet, w.red);
  EXPECT_EQ(v.body, w.truck);
  EXPECT_EQ(v.userPaintedTexture, source.userPaintedTexture);  // the same texture object
  EXPECT_EQ(v.parts, source.parts);
  // Mirrored through the setters; the DNA's parts are rebuilt only by RefreshDNA.
  EXPECT_EQ(v.DNA()->bodyId, "Truck");
  // The DNA already had slots 2 and 0, and the cloned horn adds slot 1, which makes three entries
  // while the vehicle itself holds one part.
  EXPECT_EQ(v.DNA()->parts.size(), 3u);

  v.Clone(source, false);
  EXPECT_EQ(v.team, w.teams[3]);
  EXPECT_EQ(v.DNA()->helmetId, "StarHelmet");
  // Clearing the target before reading the source would empty both here, as they are the same
  // object.
  v.Clone(v, false);  // onto itself: nothing is lost
  EXPECT_EQ(v.parts, source.parts);
}

TEST_F(VehicleDataTest, ClearingEmptiesTheVehicleAndItsDnaButClearVehicleKeepsTheTeam) {
  w.Fill(v);
  v.SetDNA(ValidDna());
  v.SetIsBuilt(true);
  v.ClearVehicle();
  EXPECT_EQ(v.team, w.teams[0]);
  EXPECT_EQ(v.body, nullptr);
  EXPECT_TRUE(v.parts.empty());
  EXPECT_EQ(v.DNA(), nullptr);
  EXPECT_FALSE(v.IsValid());
  v.ClearAll();
  EXPECT_EQ(v.team, nullptr);
  // The built flag alone says nothing about content: IsReady also needs a valid vehicle, so it
  // turns false here.
  EXPECT_TRUE(v.IsBuilt());  // left as it was
  EXPECT_FALSE(v.IsReady());
}

TEST_F(VehicleDataTest, TheWorkshopCopyIsDetachedAndCopiesBackWithAHelmet) {
  w.Fill(v);
  v.SetDNA(ValidDna());
  v.SetIsBuilt(true);
  // Having no DNA, the copy's setters have nothing to mirror into, so workshop edits cannot reach
  // the save until they are copied back.
  auto copy = VehicleData::CreateWorkingCopy(&v);
  EXPECT_EQ(copy->DNA(), nullptr);
  EXPECT_FALSE(copy->IsBuilt());
  EXPECT_EQ(copy->parts, v.parts);
  copy->SetPart(w.spoiler, 0);  // edits do not reach the slot's vehicle
  EXPECT_EQ(v.parts.size(), 1u);
  // A null source gives an empty copy and not a null pointer, so the caller can use the result
  // directly.
  EXPECT_TRUE(VehicleData::CreateWorkingCopy(nullptr)->parts.empty());

  VehicleData slot;  // a new vehicle: team chosen, no helmet yet
  slot.team = w.teams[2];
  // Takes over the vehicle but keeps the target's own team. The missing helmet is filled from the
  // catalogue, since without one the vehicle would not be valid.
  slot.CopyBackFrom(*copy, w.make);
  EXPECT_EQ(slot.team, w.teams[2]);
  EXPECT_EQ(slot.helmet, w.red);  // the catalogue's first helmet
  EXPECT_EQ(slot.parts.size(), 2u);
  EXPECT_TRUE(slot.IsValid());
}

}  // namespace
}  // namespace zk
