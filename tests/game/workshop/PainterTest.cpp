#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/catalogue/BrushData.h"
#include "game/ui/Carousel.h"
#include "game/vehicle/Base64.h"
#include "game/vehicle/CarPedestal.h"
#include "game/vehicle/MakeVehicle.h"
#include "game/vehicle/Vehicle.h"
#include "game/workshop/CarouselItemPaintBrush.h"
#include "game/workshop/CarouselItemStickerBrush.h"
#include "game/workshop/DraggableStickerBrush.h"
#include "game/workshop/MakeSceneController.h"
#include "game/workshop/PaintStation.h"
#include "game/workshop/Painter.h"
#include "game/workshop/PartStation.h"
#include "game/workshop/StickerStation.h"
#include "game/workshop/SwapSkinBtn.h"
#include "tests/game/vehicle/GarageFixture.h"

namespace {

using testing_support::GarageFixture;
using zk::MakeSceneController;

// The workshop opened on a garage vehicle, driven to the paint station.
class PainterTest : public GarageFixture {
 protected:
  MakeSceneController* OpenAtPaint(bool painted) {
    Fill(0, 1, painted);
    tld->SetSelectedVehicle(player->vehicleData.front());
    engine::SceneManager::LoadScene("4_MakeScene");
    Frames(120);
    auto* make = engine::FindObjectOfType<MakeSceneController>();
    if (make == nullptr) return nullptr;
    Tap(make->continueBtn.get(), 250);
    return make;
  }
  zk::PaintStation* Paint(MakeSceneController* make) {
    return dynamic_cast<zk::PaintStation*>(make->CurrentStation());
  }
  zk::Painter* ThePainter() { return engine::FindObjectOfType<zk::Painter>(); }
  zk::Vehicle* OnPlatform(MakeSceneController* make) { return make->makeVehicle->vehicle; }
  static glm::vec2 ScreenOf(glm::vec3 world) {
    const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  static glm::vec3 WorldOf(glm::vec2 screen) {
    return engine::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  }
  // A point of the front paint layer, in fractions of its bounds from the centre.
  static glm::vec2 OnBody(zk::Vehicle* v, float fx, float fy) {
    const auto b = v->paintFront->bounds();
    return ScreenOf(b.center + glm::vec3(b.extents.x * fx, b.extents.y * fy, 0.0f));
  }
  static engine::Color PixelAt(const zk::Painter* p, glm::vec2 screen) {
    const glm::vec2 px = p->PaintJobPixelOf(WorldOf(screen));
    return p->CurrentPainting()->GetPixel(static_cast<int>(px.x), static_cast<int>(px.y));
  }
  static bool Near(engine::Color a, engine::Color b, float tol = 0.06f) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
  }
  void Shoot(const std::string& name) {
    const char* dir = std::getenv("ZK_SHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;
    engine::RenderSystem::instance()->RequestScreenshot(std::string(dir) + "/" + name + ".png");
    Frames(2);
  }
  zk::CarouselItemPaintBrush* PaintItem(zk::PaintStation* s, int index) {
    return s->partCarousel->Items()
        .at(static_cast<std::size_t>(index))
        ->GetComponent<zk::CarouselItemPaintBrush>();
  }
};

TEST_F(PainterTest, StrokesLeavePaintExactlyWhereThePointerWent) {
  MakeSceneController* make = OpenAtPaint(false);
  ASSERT_NE(make, nullptr);
  zk::PaintStation* station = Paint(make);
  ASSERT_NE(station, nullptr);
  zk::Vehicle* vehicle = OnPlatform(make);
  zk::Painter* painter = ThePainter();
  ASSERT_TRUE(painter->HasPaintTarget());
  ASSERT_TRUE(painter->IsActive());
  // An edited vehicle with its factory finish: nothing paints until the swap.
  EXPECT_FALSE(vehicle->isUserSkin);
  zk::SwapSkinBtn* swap = station->swapSkinBtn;
  ASSERT_TRUE(Shown(swap));
  engine::InputInjector::Tap(OnBody(vehicle, 0.0f, 0.0f));
  Frames(5);
  EXPECT_FALSE(painter->HasPainted());
  Tap(swap, 60);
  ASSERT_TRUE(vehicle->isUserSkin);
  // The preview now shows the finish not on the vehicle: the factory one.
  EXPECT_EQ(swap->imageLayers.front()->sprite(), vehicle->paintedTextures.front());
  const auto& job = painter->CurrentPainting();
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->width(), vehicle->paintFront->sprite()->rect().width);
  EXPECT_TRUE(Near(job->GetPixel(0, 0), engine::Color::white()));

  zk::CarouselItemPaintBrush* red = PaintItem(station, 0);
  Tap(red->button, 10);
  ASSERT_TRUE(red->isSelected);
  EXPECT_TRUE(station->HasSelectedAPaint);
  const engine::Color colour = red->brushData->colour;

  // A single tap: one stamp, at the tap, gone into the paint job when the press ends.
  const glm::vec2 tap = OnBody(vehicle, -0.5f, 0.1f);
  engine::InputInjector::Tap(tap);
  Frames(3);
  EXPECT_TRUE(painter->HasPainted());
  EXPECT_EQ(painter->StampCount(), 0);
  EXPECT_TRUE(Near(PixelAt(painter, tap), colour)) << "the tap left no paint";

  // A fast drag across the body: paint all along, nothing beside it.
  zk::CarouselItemPaintBrush* blue = PaintItem(station, 1);
  Tap(blue->button, 10);
  EXPECT_FALSE(red->isSelected);
  const engine::Color colour2 = blue->brushData->colour;
  const glm::vec2 from = OnBody(vehicle, -0.6f, -0.35f), to = OnBody(vehicle, 0.6f, -0.35f);
  engine::InputInjector::Drag(from, to, 4);
  Frames(8);
  for (float t = 0.0f; t <= 1.0f; t += 0.05f)
    EXPECT_TRUE(Near(PixelAt(painter, glm::mix(from, to, t)), colour2)) << "gap at " << t;
  // Beyond the brush's reach the body stays white.
  const float reachPx =
      blue->brushData->scale * static_cast<float>(blue->brushData->brush->rect().width) * 0.5f;
  const glm::vec2 a = painter->PaintJobPixelOf(WorldOf(from));
  const int below = static_cast<int>(a.y + reachPx * 1.6f);
  const int above = static_cast<int>(a.y - reachPx * 1.6f);
  for (int x = static_cast<int>(a.x); x < static_cast<int>(painter->PaintJobPixelOf(WorldOf(to)).x);
       x += 8) {
    if (below < job->height()) {
      EXPECT_TRUE(Near(job->GetPixel(x, below), engine::Color::white())) << x << "," << below;
    }
    const float tapY = painter->PaintJobPixelOf(WorldOf(tap)).y;
    if (above >= 0 && std::abs(static_cast<float>(above) - tapY) > reachPx * 2) {
      EXPECT_TRUE(Near(job->GetPixel(x, above), engine::Color::white())) << x << "," << above;
    }
  }
  // The tap's paint is still there under the later stroke's neighbour.
  EXPECT_TRUE(Near(PixelAt(painter, tap), colour));
  Shoot("paint-strokes");

  // Swapping back shows the factory finish; the paint job is kept for a swap back.
  Tap(swap, 60);
  EXPECT_FALSE(vehicle->isUserSkin);
  EXPECT_EQ(swap->imageLayers.front()->sprite(), vehicle->whiteTextures.front());
  EXPECT_EQ(swap->imageLayers.front()->material, painter->PaintingMaterial());
  Tap(swap, 60);
  EXPECT_TRUE(vehicle->isUserSkin);
  EXPECT_TRUE(Near(PixelAt(painter, tap), colour));
}

// Drawn frames take a stroke into the paint job from the frame that drew it, the frame after the
// release; undrawn ones draw the stamps once more then. Both leave the same paint job, byte for
// byte, and neither loses the last drag step or a tap.
TEST_F(PainterTest, AStrokeTakenFromTheFrameThatDrewItEqualsOneDrawnAgain) {
  std::vector<std::vector<std::uint8_t>> jobs;
  for (const bool drawn : {false, true}) {
    SCOPED_TRACE(drawn ? "frames drawn" : "frames not drawn");
    drawFrames = drawn;
    Fresh(640, 360);
    MakeSceneController* make = OpenAtPaint(false);
    ASSERT_NE(make, nullptr);
    zk::PaintStation* station = Paint(make);
    ASSERT_NE(station, nullptr);
    zk::Vehicle* vehicle = OnPlatform(make);
    zk::Painter* painter = ThePainter();
    Tap(station->swapSkinBtn, 60);
    ASSERT_TRUE(vehicle->isUserSkin);
    Tap(PaintItem(station, 0)->button, 10);
    engine::InputInjector::Drag(OnBody(vehicle, -0.6f, 0.0f), OnBody(vehicle, 0.6f, 0.1f), 6);
    Frames(1);
    for (int guard = 0; guard < 30 && painter->IsBrushDown(); ++guard) Frames(1);
    ASSERT_FALSE(painter->IsBrushDown());
    EXPECT_GT(painter->StampCount(), 0) << "the release frame keeps its stamps";
    Frames(1);
    EXPECT_EQ(painter->StampCount(), 0) << "the frame after takes them into the paint job";
    Tap(PaintItem(station, 1)->button, 10);
    const glm::vec2 tap = OnBody(vehicle, 0.2f, -0.3f);
    engine::InputInjector::Tap(tap);
    Frames(4);
    EXPECT_EQ(painter->StampCount(), 0);
    EXPECT_TRUE(Near(PixelAt(painter, tap), PaintItem(station, 1)->brushData->colour));
    EXPECT_TRUE(Near(PixelAt(painter, OnBody(vehicle, 0.6f, 0.1f)),
                     PaintItem(station, 0)->brushData->colour))
        << "the stroke's last step";
    const engine::Texture2D& job = *painter->CurrentPainting();
    jobs.emplace_back(job.data(),
                      job.data() + job.pitch() * static_cast<std::size_t>(job.height()));
  }
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_TRUE(jobs[0] == jobs[1]) << "the two ways differ";
}

TEST_F(PainterTest, AStrokeStartedOffTheBodyPaintsNothingUntilItReachesIt) {
  MakeSceneController* make = OpenAtPaint(true);
  ASSERT_NE(make, nullptr);
  zk::Vehicle* vehicle = OnPlatform(make);
  zk::Painter* painter = ThePainter();
  ASSERT_TRUE(vehicle->isUserSkin) << "a painted vehicle arrives with its paint job";
  // Painting goes on in the vehicle's own paint job.
  EXPECT_EQ(painter->CurrentPainting(), make->makeVehicle->VehicleData->userPaintedTexture);
  const std::vector<std::uint8_t> before(
      painter->CurrentPainting()->data(),
      painter->CurrentPainting()->data() +
          painter->CurrentPainting()->pitch() *
              static_cast<std::size_t>(painter->CurrentPainting()->height()));
  const glm::vec2 off = ScreenOf(vehicle->paintFront->bounds().center + glm::vec3(0, 3.0f, 0));
  engine::InputInjector::Drag(off, off + glm::vec2(40, 0), 3);
  Frames(8);
  EXPECT_FALSE(painter->HasPainted());
  EXPECT_EQ(std::vector<std::uint8_t>(painter->CurrentPainting()->data(),
                                      painter->CurrentPainting()->data() + before.size()),
            before);
  EXPECT_FALSE(painter->IsBrushDown());
}

TEST_F(PainterTest, StickersBakeAtTheirPlaceAndRotationAndComeBackAfterARestart) {
  MakeSceneController* make = OpenAtPaint(false);
  ASSERT_NE(make, nullptr);
  zk::PaintStation* paint = Paint(make);
  zk::Vehicle* vehicle = OnPlatform(make);
  zk::Painter* painter = ThePainter();
  Tap(paint->swapSkinBtn, 60);
  ASSERT_TRUE(vehicle->isUserSkin);
  Tap(make->continueBtn.get(), 250);
  Frames(100);
  auto* stickers = dynamic_cast<zk::StickerStation*>(make->CurrentStation());
  ASSERT_NE(stickers, nullptr) << "a painted vehicle visits the sticker station";
  ASSERT_EQ(painter->GetBrushMode(), zk::BrushMode::Sticker);
  // The first sticker that may be dragged, pulled onto the body.
  zk::CarouselItemStickerBrush* card = nullptr;
  auto items = stickers->partCarousel->Items();
  for (std::size_t i = 0; i < items.size() && card == nullptr; ++i) {
    auto* c = items[i]->GetComponent<zk::CarouselItemStickerBrush>();
    if (c != nullptr && c->draggableBrush->canDrag) {
      stickers->partCarousel->SetIndex(static_cast<int>(i), true);
      Frames(20);
      card = c;
    }
  }
  ASSERT_NE(card, nullptr);
  const glm::vec2 drop = OnBody(vehicle, 0.2f, 0.0f);
  engine::InputInjector::Drag(ScreenCentre(card->draggableBrush), drop, 12);
  Frames(60);
  ASSERT_TRUE(painter->HasPlacedSticker());
  ASSERT_EQ(painter->Stickers().size(), 1u);
  engine::GameObject* sticker = painter->Stickers().front();
  const glm::vec3 at = sticker->transform()->position();
  EXPECT_NEAR(at.x, WorldOf(drop).x, 0.05f);
  EXPECT_NEAR(at.y, WorldOf(drop).y, 0.05f);
  // A drop outside the body places nothing.
  engine::InputInjector::Drag(
      ScreenCentre(card->draggableBrush),
      ScreenOf(vehicle->paintFront->bounds().center + glm::vec3(0, 3.5f, 0)), 12);
  Frames(60);
  EXPECT_EQ(painter->Stickers().size(), 1u);
  // Turned a quarter, then stuck in by leaving forward.
  sticker->transform()->SetLocalEulerAngles({0, 0, 90});
  const engine::Sprite* sprite = card->brushData->brush;
  const float scale = card->brushData->scale;
  const engine::Color tint = card->brushData->colour;
  Shoot("stickers-placed");
  Tap(make->continueBtn.get(), 250);
  EXPECT_TRUE(painter->Stickers().empty());
  const auto job = painter->CurrentPainting();
  ASSERT_NE(job, nullptr);
  // Sprite pixel (u, v) from its centre lands at the sticker's place turned by 90 degrees.
  const auto& tex = sprite->texture();
  const engine::RectInt r = sprite->rect();
  int compared = 0;
  for (int v = -r.height / 3; v <= r.height / 3; v += r.height / 9) {
    for (int u = -r.width / 3; u <= r.width / 3; u += r.width / 9) {
      const engine::Color want =
          tex->GetPixel(r.x + r.width / 2 + u, r.y + r.height / 2 - v);  // row 0 at the top
      if (want.a < 0.99f) continue;
      // Only where the picture is flat around the sample: edges are smoothed when drawn.
      bool flat = true;
      for (int dy : {-8, 8})
        for (int dx : {-8, 8})
          flat = flat &&
                 Near(tex->GetPixel(r.x + r.width / 2 + u + dx, r.y + r.height / 2 - v + dy), want,
                      0.02f) &&
                 tex->GetPixel(r.x + r.width / 2 + u + dx, r.y + r.height / 2 - v + dy).a > 0.99f;
      if (!flat) continue;
      const float ppu = sprite->pixelsPerUnit();
      // Local (u, v) in world units, y up; a quarter turn maps (x, y) to (-y, x).
      const glm::vec3 local{static_cast<float>(u) / ppu * scale,
                            static_cast<float>(v) / ppu * scale, 0.0f};
      const glm::vec3 world = at + glm::vec3(-local.y, local.x, 0.0f);
      const glm::vec2 px = painter->PaintJobPixelOf(world);
      const engine::Color got = job->GetPixel(static_cast<int>(px.x), static_cast<int>(px.y));
      EXPECT_TRUE(
          Near(got, engine::Color(want.r * tint.r, want.g * tint.g, want.b * tint.b), 0.12f))
          << "sticker pixel " << u << "," << v;
      ++compared;
    }
  }
  EXPECT_GT(compared, 4);
  // On to the end: the paint job goes with the vehicle into its slot and into the save.
  Frames(100);
  ASSERT_NE(dynamic_cast<zk::PartStation*>(make->CurrentStation()), nullptr);
  Tap(make->continueBtn.get(), 200);
  if (make != nullptr && Shown(make->makeAnotherBtn.get())) Tap(make->makeAnotherBtn.get(), 300);
  zk::VehicleData* slot = player->vehicleData.front();
  ASSERT_NE(slot->userPaintedTexture, nullptr);
  const std::vector<std::uint8_t> pixels(
      slot->userPaintedTexture->data(),
      slot->userPaintedTexture->data() +
          slot->userPaintedTexture->pitch() *
              static_cast<std::size_t>(slot->userPaintedTexture->height()));
  OpenGarage(120);
  ASSERT_TRUE(SaveExists());
  // A restart on the same files folder.
  Stop();
  Start(1280, 720);
  zk::VehicleData* again = player->vehicleData.front();
  again->Build(this->make);
  ASSERT_NE(again->userPaintedTexture, nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(again->userPaintedTexture->data(),
                                      again->userPaintedTexture->data() + pixels.size()),
            pixels);
}

// A paint job the save cannot give back (not Base64, or a picture far too large) is left out
// quietly: the vehicle keeps everything else and shows its factory finish in the workshop.
TEST_F(PainterTest, ADamagedOrOversizedPaintJobInTheSaveGivesTheFactoryFinish) {
  // A PNG signature and a header chunk claiming 5000 x 5000 pixels.
  const std::vector<std::uint8_t> huge = {0x89, 'P',  'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0,    0, 0,
                                          13,   'I',  'H', 'D', 'R',  0,    0,    0x13, 0x88, 0, 0,
                                          0x13, 0x88, 8,   6,   0,    0,    0,    0,    0,    0, 0};
  for (const std::string& text : {std::string("@@ not a picture @@"), zk::Base64::Encode(huge)}) {
    SCOPED_TRACE(text);
    Fresh();
    zk::VehicleData* slot = player->vehicleData.front();
    zk::VehicleDNA dna = zk::RaceDemoDirector::DemoDesign(1);
    dna.saveSlotPosition = 0;
    dna.skinB64 = text;
    slot->SetDNA(dna);
    slot->SetIsBuilt(false);
    slot->Build(make);
    ASSERT_TRUE(slot->IsValid());
    EXPECT_EQ(slot->userPaintedTexture, nullptr);
    tld->SetSelectedVehicle(slot);
    engine::SceneManager::LoadScene("4_MakeScene");
    Frames(120);
    auto* controller = engine::FindObjectOfType<MakeSceneController>();
    ASSERT_NE(controller, nullptr);
    Tap(controller->continueBtn.get(), 250);
    ASSERT_NE(Paint(controller), nullptr);
    EXPECT_FALSE(OnPlatform(controller)->isUserSkin);
    zk::Painter* painter = ThePainter();
    ASSERT_TRUE(painter->HasPaintTarget());
    EXPECT_TRUE(Near(painter->CurrentPainting()->GetPixel(10, 10), engine::Color::white()));
  }
}

// The same through the real save folder across a restart: the file's paint job is damaged where
// it lies. The game starts without an error, the vehicle keeps body, wheels, parts and team and
// stands in the garage with its factory finish; the other slot's paint job and the coins come
// back as saved.
TEST_F(PainterTest, ADamagedPaintJobInTheSaveFileIsLeftOutQuietlyAcrossARestart) {
  const std::vector<std::uint8_t> huge = {0x89, 'P',  'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0,    0, 0,
                                          13,   'I',  'H', 'D', 'R',  0,    0,    0x13, 0x88, 0, 0,
                                          0x13, 0x88, 8,   6,   0,    0,    0,    0,    0,    0, 0};
  for (const std::string& text :
       {std::string("@@ not a picture @@"), zk::Base64::Encode(huge), std::string("iVBORw0K")}) {
    SCOPED_TRACE(text);
    Fresh();
    Fill(0, 1, true);
    Fill(1, 2, true);
    for (int i : {0, 1}) player->vehicleData.at(static_cast<std::size_t>(i))->RefreshDNA();
    const zk::VehicleDNA design = *player->vehicleData.front()->DNA();
    const auto other = player->vehicleData.at(1)->userPaintedTexture;
    ASSERT_NE(other, nullptr);
    const std::vector<std::uint8_t> otherPixels(
        other->data(), other->data() + other->pitch() * static_cast<std::size_t>(other->height()));
    const int coins = player->NumCoins();
    zk::DataManager::Instance()->Save();
    Stop();  // quitting saves too: the file is damaged after that
    const std::filesystem::path file = std::filesystem::path(dataDir->path()) / "gameSave.json";
    std::string json;
    {
      std::ifstream in(file, std::ios::binary);
      json.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::regex first(R"("skinB64"\s*:\s*"[^"]*")");
    ASSERT_TRUE(std::regex_search(json, first));
    json = std::regex_replace(json, first, "\"skinB64\": \"" + text + "\"",
                              std::regex_constants::format_first_only);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << json;
    Start(1280, 720);
    EXPECT_TRUE(errors.empty()) << errors.front();
    zk::VehicleData* damaged = player->vehicleData.front();
    damaged->Build(make);
    EXPECT_TRUE(damaged->IsValid());
    EXPECT_EQ(damaged->userPaintedTexture, nullptr);
    ASSERT_NE(damaged->DNA(), nullptr);
    EXPECT_EQ(damaged->DNA()->bodyId, design.bodyId);
    EXPECT_EQ(damaged->DNA()->wheelFrontId, design.wheelFrontId);
    EXPECT_EQ(damaged->DNA()->teamId, design.teamId);
    EXPECT_EQ(damaged->DNA()->parts.size(), design.parts.size());
    zk::VehicleData* kept = player->vehicleData.at(1);
    kept->Build(make);
    ASSERT_NE(kept->userPaintedTexture, nullptr);
    EXPECT_TRUE(std::vector<std::uint8_t>(kept->userPaintedTexture->data(),
                                          kept->userPaintedTexture->data() + otherPixels.size()) ==
                otherPixels);
    EXPECT_EQ(player->NumCoins(), coins);
    zk::GarageScreenController* garage = OpenGarage(120);
    ASSERT_NE(garage, nullptr);
    garage->carCarousel->SetIndex(0, true);
    Frames(30);
    zk::CarPedestal* pedestal = garage->CentredPedestal();
    ASSERT_NE(pedestal, nullptr);
    ASSERT_EQ(pedestal->GetVehicleData(), damaged);
    ASSERT_TRUE(pedestal->vehicle);
    EXPECT_FALSE(pedestal->vehicle->isUserSkin);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

}  // namespace
