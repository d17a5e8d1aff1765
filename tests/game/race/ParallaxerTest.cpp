/*
 * Runs parallax layers through engine frames and checks how they tile, follow, scale and loop
 * against an orthographic main camera. The fixture puts that camera in the scene first; each test
 * then sets up a layer while its object is inactive, wakes it and runs frames before reading
 * anything back. Tests change the camera's size and position between frames and read the layer's
 * tiles, position and scale.
 */
#include "game/race/Parallaxer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"

namespace zk {
namespace {

using engine::GameObject;

class ParallaxerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* main = GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    main->transform()->SetPosition({0, 0, -10});
    camera = main->AddComponent<engine::Camera>();
    camera->orthographicSize = 16;
  }

  // A strip `units` wide (10 pixels a unit), pivot at its bottom-left corner.
  engine::Sprite* Strip(int units) {
    // The vector keeps a share in each sprite, so the raw pointers handed to layers stay valid for
    // the whole test, even when the vector grows. Strip(10) is 100 by 20 pixels, or 10 by 2 units.
    sprites.push_back(engine::Sprite::Create(engine::Texture2D::Create(units * 10, 20),
                                             {0, 0, units * 10, 20}, {0, 0}, 10.0f));
    return sprites.back().get();
  }

  // A layer is configured before it wakes, as a template's would be.
  Parallaxer* Layer(std::vector<engine::Sprite*> list, int authoredTiles = 0) {
    GameObject* go = GameObject::Create("Layer");
    go->SetActive(false);
    go->transform()->SetLocalPosition({0, 0, 10});
    for (int i = 0; i < authoredTiles; ++i)
      GameObject::Create("ParallaxItem", go->transform())->AddComponent<engine::SpriteRenderer>();
    auto* p = go->AddComponent<Parallaxer>();
    p->parallaxSprites = std::move(list);
    go->SetActive(true);
    return p;
  }

  // Eighty is the full view height at the reference size of 40, so tiles are expected to cover
  // that view and not just the one at size 16. At 16:9 it is about 142.2 units wide. The cast
  // avoids integer division.
  static float ViewWidth() {
    return 80.0f * static_cast<float>(engine::Screen::width()) / engine::Screen::height();
  }

  engine::Camera* camera = nullptr;
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
};

TEST_F(ParallaxerTest, TilesRunFromTheLeftOfTheViewRepeatingTheSpritesUntilItIsCovered) {
  engine::Sprite* a = Strip(10);
  engine::Sprite* b = Strip(20);
  GameObject* go = GameObject::Create("Layer");
  go->SetActive(false);
  auto* authored = GameObject::Create("ParallaxItem", go->transform());
  authored->AddComponent<engine::SpriteRenderer>()->color = {1, 1, 1, 0.5f};
  authored->transform()->SetLocalScale({1.01f, 1.01f, 1});
  GameObject::Create("Sun", go->transform());  // not a tile: left alone
  auto* p = go->AddComponent<Parallaxer>();
  p->parallaxSprites = {a, nullptr};  // the gap is filled by the default sprite
  p->defaultSprite = b;
  p->offsetPosition = {3, -7};
  p->UseExplicitSorting = true;
  p->ExplicitSorting = -100;
  go->SetActive(true);
  Frames(1);

  ASSERT_TRUE(p->CanParallax());
  EXPECT_FLOAT_EQ(p->SnapWidth(), 30.0f);
  // Both sprites fall short of the view; then the list repeats until the view is covered.
  int spare = 20 + 2;
  float total = 30.0f;
  // At 16:9 the total climbs from 30 through 40, 60, 70, 90, 100, 120 and 130 to 150, past 142.2
  // in eight steps, so spare ends at 30 and 32 tiles are expected.
  for (int i = 0; total < ViewWidth(); ++i, ++spare) total += i % 2 == 0 ? 10.0f : 20.0f;
  ASSERT_EQ(p->TileCount(), 2 + spare);

  std::vector<GameObject*> tiles;
  for (int i = 0; i < go->transform()->childCount(); ++i) {
    GameObject* c = go->transform()->GetChild(i)->gameObject();
    if (c->name() == "ParallaxItem" && !c->IsDestroyPending()) tiles.push_back(c);
  }
  ASSERT_EQ(static_cast<int>(tiles.size()), p->TileCount());
  EXPECT_EQ(tiles.front(), authored);
  float x = 0.0f;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    auto* r = tiles[i]->GetComponent<engine::SpriteRenderer>();
    // Each tile is drawn 1.01 times its picture and spaced by that, less a hair: the tiles
    // meet, overlapping by a fraction of a pixel so that no column of sky shows between them.
    const float w = (i % 2 == 0 ? 10.0f : 20.0f) * 1.01f - 0.01f;
    EXPECT_EQ(r->sprite(), i % 2 == 0 ? a : b) << i;
    EXPECT_EQ(r->sortingOrder, -100);
    EXPECT_FLOAT_EQ(r->color.a, 0.5f) << i << ": tiles share the authored tint";
    EXPECT_FLOAT_EQ(tiles[i]->transform()->localScale().x, 1.01f) << i;
    const glm::vec3 at = tiles[i]->transform()->localPosition();
    // Positions are centres, hence half a width on top of the running left edge x. The first tile
    // is 10.09 wide and adds 5.045; the second starts at 10.09 and is 20.19 wide.
    EXPECT_NEAR(at.x, 3.0f + x + w / 2.0f - ViewWidth() / 2.0f, 1e-3f) << i;
    EXPECT_FLOAT_EQ(at.y, -7.0f);
    x += w;
  }
  EXPECT_NE(go->transform()->Find("Sun"), nullptr);
}

TEST_F(ParallaxerTest, ALayerWithoutSpritesDropsItsTilesAndStaysPut) {
  Parallaxer* p = Layer({}, 3);
  Frames(1);
  EXPECT_EQ(p->transform()->childCount(), 0);
  EXPECT_FALSE(p->CanParallax());
  camera->transform()->SetPosition({50, 20, -10});
  Frames(2);
  EXPECT_EQ(p->transform()->localPosition(), glm::vec3(0, 0, 10));
  EXPECT_EQ(p->transform()->localScale(), glm::vec3(1));
}

TEST_F(ParallaxerTest, FollowsPartOfTheCamerasMotionAndGrowsAroundTheViewsCentre) {
  Parallaxer* p = Layer({Strip(10)});
  p->speed = {0.5f, 1.0f};
  Frames(1);
  engine::Transform* t = p->transform();
  EXPECT_NEAR(t->localScale().x, 1.4f, 1e-5f);  // size 16 of the reference 40, plus one
  camera->transform()->SetPosition({20, 4, -10});
  Frames(1);
  EXPECT_NEAR(t->localPosition().x, 10.0f, 1e-4f);
  EXPECT_NEAR(t->localPosition().y, 4.0f, 1e-4f);
  EXPECT_FLOAT_EQ(t->localPosition().z, 10.0f);
  // Zoomed right in the layer still grows by 1.2, about the camera's centre.
  camera->orthographicSize = 4;
  Frames(1);
  // By the formula, size 4 would give 4 / 40 + 1 = 1.1, so 1.2 acts as a lower bound.
  EXPECT_NEAR(t->localScale().x, 1.2f, 1e-5f);
  // The layer lay 10 units left of the camera at scale 1.4. At 1.2 that gap shrinks in proportion
  // to about 8.57, which puts x near 11.43. Vertically the two are level, so y stays.
  EXPECT_NEAR(t->localPosition().x, 20.0f - 10.0f * 1.2f / 1.4f, 1e-4f);
  EXPECT_NEAR(t->localPosition().y, 4.0f, 1e-4f);
}

TEST_F(ParallaxerTest, ALoopingLayerSnapsUnderTheCameraAFullPeriodAway) {
  Parallaxer* looping = Layer({Strip(10)});
  looping->loop = true;
  Parallaxer* still = Layer({Strip(10)});
  Frames(1);
  // The 10 unit list at scale 1.4 repeats every 14 world units. The loop tries 5 and 10, both
  // short of that; at 15 the layer takes the camera's own x, not a multiple of 14.
  const float period = 10.0f * 1.4f;
  for (float x = 5.0f; x < period; x += 5.0f) {
    camera->transform()->SetPosition({x, 0, -10});
    Frames(1);
    EXPECT_FLOAT_EQ(looping->transform()->position().x, 0.0f) << x;
  }
  camera->transform()->SetPosition({15, 0, -10});
  Frames(1);
  EXPECT_FLOAT_EQ(looping->transform()->position().x, 15.0f);
  EXPECT_FLOAT_EQ(still->transform()->position().x, 0.0f);
}

TEST_F(ParallaxerTest, WaitsForTheCameraBrainsFirstLiveCamera) {
  auto* brain = camera->gameObject()->AddComponent<engine::CameraBrain>();
  Parallaxer* p = Layer({Strip(10)});
  Frames(2);
  EXPECT_FALSE(p->IsSetup());
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  auto* vc = GameObject::Create("vcam")->AddComponent<engine::VirtualCamera>();
  vc->orthographicSize = 16;
  // The layer has been awake for frames by now, so setup has to be tried again later and not only
  // on waking.
  Frames(2);
  EXPECT_TRUE(p->CanParallax());
}

}  // namespace
}  // namespace zk
