#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::Color;
using render_test::Near;

class MaterialDrawingTest : public render_test::RenderTest {
 protected:
  // A 16x16 layer sprite: an opaque white left half, a transparent right half, in a 32x16
  // atlas whose other half is solid grey.
  std::shared_ptr<engine::Sprite> HalfLayer() {
    auto atlas = engine::Texture2D::Create(32, 16, {0.5f, 0.5f, 0.5f, 1});
    for (int y = 0; y < 16; ++y)
      for (int x = 16; x < 32; ++x) atlas->SetPixel(x, y, x < 24 ? Color::white() : Color::clear());
    atlas->Apply();
    return engine::Sprite::Create(atlas, {16, 0, 16, 16}, {0.5f, 0.5f}, 16.0f);
  }
  // Paint: red top half, blue bottom half.
  std::shared_ptr<engine::Texture2D> Paint() {
    auto p = engine::Texture2D::Create(16, 16, {0, 0, 1, 1});
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) p->SetPixel(x, y, {1, 0, 0, 1});
    p->Apply();
    return p;
  }
};

TEST_F(MaterialDrawingTest, PaintLayerShowsThePaintThroughTheAtlasRectangleMaskedByTheLayer) {
  MakeCamera(32, 32, 1.0f);  // 16 px per unit over a 2-unit view
  auto layer = HalfLayer();
  auto* r = Put(layer, {0, 0, 0});
  engine::Material painted(engine::Shader::PaintLayer);
  painted.SetTexture("_PaintedTex", Paint());
  painted.SetVector("_AtlasPosSize", layer->textureRectVector());
  r->SetSharedMaterial(&painted);
  Frames(1);
  auto tex = ReadBack();
  EXPECT_TRUE(Near(tex->GetPixel(10, 11), {1, 0, 0, 1}));  // top-left quarter: red paint
  EXPECT_TRUE(Near(tex->GetPixel(10, 20), {0, 0, 1, 1}));  // bottom-left: blue paint
  EXPECT_TRUE(Near(tex->GetPixel(20, 11), {0, 0, 0, 1}));  // layer transparent: no paint
  ExpectGolden(*tex, "paint_layer");

  // Painting into the paint texture shows after Apply, through the cached composite.
  auto paint = std::static_pointer_cast<engine::Texture2D>(painted.GetTexture("_PaintedTex"));
  paint->Fill({0, 1, 0, 1});
  Frames(1);
  EXPECT_TRUE(Near(ReadBack()->GetPixel(10, 11), {1, 0, 0, 1}));  // not applied yet
  paint->Apply();
  Frames(1);
  EXPECT_TRUE(Near(ReadBack()->GetPixel(10, 11), {0, 1, 0, 1}));
}

TEST_F(MaterialDrawingTest, RenderTextureReadBackAndThePaintingMaterialShowTheLiveDrawing) {
  // A second camera renders a green quad into a live texture, which the painting material
  // shows on the layer seen by the first camera.
  MakeCamera(32, 32, 1.0f);
  auto mainTarget = target;
  auto* liveGo = engine::GameObject::Create("LiveCamera");
  liveGo->transform()->SetPosition({100, 0, -10});
  auto* liveCam = liveGo->AddComponent<engine::Camera>();
  liveCam->orthographicSize = 1.0f;
  liveCam->depth = -1;  // drawn before the camera that shows its picture
  liveCam->backgroundColor = {1, 1, 0, 1};
  auto live = engine::RenderTexture::Create(16, 16);
  liveCam->SetTargetTexture(live);
  auto* quadGo = engine::GameObject::Create("Quad");
  quadGo->transform()->SetPosition({100, -0.5f, 0});
  quadGo->transform()->SetLocalScale({2, 1, 1});
  auto* quad = quadGo->AddComponent<engine::MeshRenderer>();
  engine::Material unlit(engine::Shader::Unlit);
  unlit.SetTexture("_MainTex", engine::Texture2D::Create(4, 4, {0, 1, 0, 1}));
  quad->SetSharedMaterial(&unlit);
  liveCam->cullingMask = 1u << 5;
  quadGo->SetLayer(5);

  auto* r = Put(HalfLayer(), {0, 0, 0});
  engine::Material painting(engine::Shader::Painting);
  painting.SetTexture("_RenderTex", live);
  r->SetSharedMaterial(&painting);
  Frames(1);

  // The live texture read back: yellow clear colour above, the green quad in the lower half.
  auto back = engine::Texture2D::Create(16, 16);
  ASSERT_TRUE(back->ReadPixels(*live, {0, 0, 16, 16}, 0, 0));
  EXPECT_TRUE(Near(back->GetPixel(8, 3), {1, 1, 0, 1}));
  EXPECT_TRUE(Near(back->GetPixel(8, 12), {0, 1, 0, 1}));
  ExpectGolden(*back, "render_texture");
  // Partial copies clip to both textures.
  auto small = engine::Texture2D::Create(4, 4, {1, 0, 1, 1});
  ASSERT_TRUE(small->ReadPixels(*live, {14, 14, 8, 8}, 1, 1));
  EXPECT_TRUE(Near(small->GetPixel(0, 0), {1, 0, 1, 1}));  // untouched
  EXPECT_TRUE(Near(small->GetPixel(1, 1), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(small->GetPixel(3, 3), {1, 0, 1, 1}));  // outside the source

  target = mainTarget;
  auto tex = ReadBack();
  EXPECT_TRUE(Near(tex->GetPixel(10, 11), {1, 1, 0, 1}));
  EXPECT_TRUE(Near(tex->GetPixel(10, 20), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(tex->GetPixel(20, 20), {0, 0, 0, 1}));

  // With a transparent live drawing, the canvas picture shows where nothing was drawn.
  liveCam->backgroundColor = Color::clear();
  painting.SetTexture("CanvasTexture", engine::Texture2D::Create(8, 8, {1, 0, 0, 1}));
  Frames(1);
  tex = ReadBack();
  EXPECT_TRUE(Near(tex->GetPixel(10, 11), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(tex->GetPixel(10, 20), {0, 1, 0, 1}));
}

}  // namespace
