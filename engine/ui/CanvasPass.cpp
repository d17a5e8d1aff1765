/*
 * Draws canvases and casts pointer rays through them by walking their object trees depth first.
 * Draw fits the root, lets the active graphics prepare, then DrawTree hands alpha and clip down
 * from parent to child. Raycast walks in the same order with the same mask rectangles, then
 * reverses its hits so that what is drawn last comes first. DrawScreenCanvases is registered as a
 * render pass and picks the canvases that belong to the given camera.
 */
#include "engine/ui/CanvasPass.h"

#include <algorithm>
#include <optional>

#include "engine/core/BorrowedVector.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"

namespace engine {

namespace {

// The mask's screen bounds in target pixels (y down).
RectInt MaskRect(const RectTransform& rt, const glm::mat4& toPx) {
  // Takes the bounds of all four corners, so a rotated mask clips to its upright bounding box.
  // Edges round outwards: from 10.4 to 20.2, x is 10 and the width 11, which reaches 21.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec3& c : rt.GetWorldCorners()) {
    const glm::vec4 p = toPx * glm::vec4(c, 1);
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return {static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)),
          static_cast<int>(std::ceil(hi.x - std::floor(lo.x))),
          static_cast<int>(std::ceil(hi.y - std::floor(lo.y)))};
}

RectInt Intersect(const RectInt& a, const RectInt& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width),
            y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that don't meet give a size of zero, not a negative one: 0..10 with 20..25 gives x
  // 20 and width 0.
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A running total over all canvases and frames, read through graphicsCulled.
std::uint64_t g_culled = 0;

// The object's enabled graphics, by index: a graphic may add components while it prepares.
template <class F>
void EachGraphic(const GameObject& go, F&& f) {
  const auto& comps = go.components();
  for (std::size_t i = 0; i < comps.size(); ++i)
    if (auto* g = dynamic_cast<Graphic*>(comps[i].get());
        g && !g->IsDestroyPending() && g->enabled())
      f(g);
}

struct Walk {
  glm::mat4 toPx;
  RenderDevice* device = nullptr;
  std::vector<Graphic*> drawn;

  // The graphic's rectangle lies wholly outside what can show: the target, or the mask.
  bool OffTarget(const Graphic& g, const std::optional<RectInt>& clip) const {
    const RectTransform* rt = g.rectTransform();
    // Without a rectangle there is nothing to test, so the graphic is kept.
    if (rt == nullptr) return false;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& c : rt->GetWorldCorners()) {
      const glm::vec4 p = toPx * glm::vec4(c, 1);
      lo = glm::min(lo, glm::vec2(p));
      hi = glm::max(hi, glm::vec2(p));
    }
    const glm::ivec2 size = device->targetSize();
    float x0 = 0, y0 = 0, x1 = static_cast<float>(size.x), y1 = static_cast<float>(size.y);
    // The mask can only narrow the target's bounds. With a mask starting at x 50, a graphic ending
    // at 48 is left out, while one ending at 49.5 is kept by the slack below.
    if (clip) {
      x0 = std::max(x0, static_cast<float>(clip->x));
      y0 = std::max(y0, static_cast<float>(clip->y));
      x1 = std::min(x1, static_cast<float>(clip->x + clip->width));
      y1 = std::min(y1, static_cast<float>(clip->y + clip->height));
    }
    // A pixel of slack for rounding at the edges.
    return hi.x < x0 - 1 || lo.x > x1 + 1 || hi.y < y0 - 1 || lo.y > y1 + 1;
  }

  // Runs over the whole tree before the first draw, so the preparing of one graphic doesn't fall
  // between the draws of others.
  void Prepare(GameObject& go) {
    if (!go.activeInHierarchy()) return;
    EachGraphic(go, [&](Graphic* g) { g->Prepare(*device); });
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) Prepare(*t->GetChild(i)->gameObject());
  }

  // Alpha and clip are passed by value, so a group or mask affects its own object and what lies
  // below it, but not its siblings. Nested groups of 0.5 and 0.5 draw at 0.25.
  void DrawTree(GameObject& go, float alpha, std::optional<RectInt> clip) {
    if (!go.activeSelf()) return;
    if (auto* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) alpha *= g->alpha;
    const std::optional<RectInt> outer = clip;
    if (auto* m = go.GetComponent<RectMask2D>(); m && m->enabled()) {
      if (auto* rt = dynamic_cast<RectTransform*>(go.transform())) {
        const RectInt r = MaskRect(*rt, toPx);
        clip = clip ? Intersect(*clip, r) : r;
        device->SetClip(clip);
      }
    }
    // At zero alpha the object's graphics are skipped; the children are still walked, but their
    // alpha stays zero as it is a product.
    if (alpha > 0.0f) {
      UIDrawContext ctx{*device, toPx, alpha};
      EachGraphic(go, [&](Graphic* g) {
        // Only graphics that promise to stay inside their rectangle may be skipped by it; others
        // could still show outside.
        if (g->DrawsInsideRect() && OffTarget(*g, clip)) {
          ++g_culled;
          return;
        }
        g->Draw(ctx);
      });
    }
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) DrawTree(*t->GetChild(i)->gameObject(), alpha, clip);
    // The clip is state on the device, so it must be put back or the next siblings would be cut by
    // this mask.
    if (clip != outer) device->SetClip(outer);
  }
};

struct Cast {
  glm::vec2 screen;
  glm::vec2 pixel;  // y down
  const Camera* camera;
  Canvas* canvas;
  glm::mat4 toPx;
  std::vector<RaycastResult>* hits;  // appended in drawing order; reversed at the end

  // Both flags change one way only: a group deeper down that blocks ray casts can't undo an
  // ancestor that doesn't, and a point outside one mask stays clipped for the whole subtree.
  void Tree(GameObject& go, bool blocks, bool clipped) {
    if (!go.activeSelf()) return;
    if (auto* g = go.GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts)
      blocks = false;
    if (auto* m = go.GetComponent<RectMask2D>(); m && m->enabled()) {
      if (auto* rt = dynamic_cast<RectTransform*>(go.transform())) {
        const RectInt r = MaskRect(*rt, toPx);
        if (pixel.x < r.x || pixel.y < r.y || pixel.x > r.x + r.width || pixel.y > r.y + r.height)
          clipped = true;
      }
    }
    if (blocks && !clipped) {
      const auto& comps = go.components();
      for (std::size_t i = 0; i < comps.size(); ++i) {
        auto* g = dynamic_cast<Graphic*>(comps[i].get());
        if (!g || g->IsDestroyPending() || !g->enabled() || !g->raycastTarget ||
            !g->Raycast(screen, camera))
          continue;
        RaycastResult r;
        r.gameObject = &go;
        r.camera = camera;
        r.canvas = canvas;
        if (auto w = RectTransform::ScreenPointToWorldPointInRectangle(*g->rectTransform(), screen,
                                                                       camera))
          r.worldPosition = *w;
        hits->push_back(r);
        // One hit per object is enough, even when several of its graphics lie under the point.
        break;
      }
    }
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) Tree(*t->GetChild(i)->gameObject(), blocks, clipped);
  }
};

[[maybe_unused]] const bool registered = RenderSystem::AddPass(&CanvasPass::DrawScreenCanvases);

}  // namespace

void CanvasPass::Draw(Canvas& canvas, RenderDevice& device, const Camera* through) {
  canvas.UpdateRoot();
  Walk w{through ? through->WorldToTargetPixels() : canvas.WorldToPixels(), &device, {}};
  w.Prepare(*canvas.gameObject());
  w.DrawTree(*canvas.gameObject(), 1.0f, std::nullopt);
  // Leaves the device without a clip for whatever is drawn next.
  device.SetClip(std::nullopt);
}

std::uint64_t CanvasPass::graphicsCulled() {
  return g_culled;
}

void CanvasPass::Raycast(Canvas& canvas, glm::vec2 screen, std::vector<RaycastResult>& out) {
  // The caller's earlier hits must keep their place, so only the new ones are reversed: with 2
  // entries already there and 3 added, just the entries at 2 to 4 turn round.
  const std::size_t first = out.size();
  Cast c{screen,
         {screen.x, static_cast<float>(Screen::height()) - screen.y},
         canvas.eventCamera(),
         &canvas,
         canvas.WorldToPixels(),
         &out};
  c.Tree(*canvas.gameObject(), true, false);
  std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

void CanvasPass::DrawScreenCanvases(RenderDevice& device, const Camera* camera) {
  static std::vector<Canvas*> pool;
  BorrowedVector<Canvas*> canvases(pool);
  Canvas::SortedRootCanvases(*canvases);
  for (Canvas* c : *canvases) {
    if (c->renderMode == RenderMode::WorldSpace) {
      // World-space canvases show in every screen camera that sees their layer.
      if (camera && camera->Sees(c->gameObject()->layer())) Draw(*c, device, camera);
      continue;
    }
    // Overlay canvases have no event camera and so match the pass with a null camera. A camera
    // canvas without a worldCamera matches it too, and is drawn like an overlay.
    if (c->eventCamera() != camera) continue;
    Draw(*c, device, nullptr);
  }
}

}  // namespace engine
