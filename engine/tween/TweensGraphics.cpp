// The shortcuts of Tweens for what the renderer and the UI draw.
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Passing `t` as the target as well lets Tweens::Kill find the tween and ends it before the
// lambdas would use a destroyed rectangle. Snapping is set on the handle, since To has no
// parameter for it; no step has run yet, so it covers the first one too.
TweenOf<glm::vec2> Tweens::AnchorPos(RectTransform* t, const glm::vec2& to, float duration,
                                     bool snapping) {
  if (!t) return {};
  auto tw = To<glm::vec2>([t] { return t->anchoredPosition(); },
                          [t](glm::vec2 v) { t->SetAnchoredPosition(v); }, to, duration, t);
  tw.SetSnapping(snapping);
  return tw;
}

namespace {

// Index 0 is x and 1 is y. The setter reads the current position and writes back just its own
// axis: with the rectangle at (10, 40) and v = 25 on axis 0, it writes (25, 40). An x and a y
// tween can therefore overlap.
TweenOf<float> AnchorAxis(RectTransform* t, int axis, float to, float duration, bool snapping) {
  if (!t) return {};
  auto tw = Tweens::To<float>([t, axis] { return t->anchoredPosition()[axis]; },
                              [t, axis](float v) {
                                glm::vec2 p = t->anchoredPosition();
                                p[axis] = v;
                                t->SetAnchoredPosition(p);
                              },
                              to, duration, t);
  tw.SetSnapping(snapping);
  return tw;
}

}  // namespace

TweenOf<float> Tweens::AnchorPosX(RectTransform* t, float to, float duration, bool snapping) {
  return AnchorAxis(t, 0, to, duration, snapping);
}

TweenOf<float> Tweens::AnchorPosY(RectTransform* t, float to, float duration, bool snapping) {
  return AnchorAxis(t, 1, to, duration, snapping);
}

// Goes through the 3D shake with z padded: the strength on z is 0, and the setter drops whatever z
// comes back.
Tween Tweens::ShakeAnchorPos(RectTransform* t, float duration, const glm::vec2& strength,
                             int vibrato, float randomness, bool snapping, bool fadeOut) {
  if (!t) return {};
  return Shake([t] { return glm::vec3(t->anchoredPosition(), 0.0f); },
               [t](glm::vec3 v) {
                 t->SetAnchoredPosition({v.x, v.y});
               },
               duration, glm::vec3(strength, 0.0f), vibrato, randomness, snapping, fadeOut, t);
}

// Writes alpha alone, so the red, green and blue may change while the fade runs.
TweenOf<float> Tweens::Fade(Graphic* g, float alpha, float duration) {
  if (!g) return {};
  return To<float>([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration,
                   g);
}

// Writes all four channels, alpha included. Run beside a Fade on the same graphic, the two
// overwrite each other's alpha, and the one stepped later in the frame shows.
TweenOf<Color> Tweens::ColorTo(Graphic* g, const Color& to, float duration) {
  if (!g) return {};
  return To<Color>([g] { return g->color; }, [g](Color c) { g->color = c; }, to, duration, g);
}

TweenOf<float> Tweens::Fade(SpriteRenderer* r, float alpha, float duration) {
  if (!r) return {};
  return To<float>([r] { return r->color.a; }, [r](float a) { r->color.a = a; }, alpha, duration,
                   r);
}

TweenOf<Color> Tweens::ColorTo(SpriteRenderer* r, const Color& to, float duration) {
  if (!r) return {};
  return To<Color>([r] { return r->color; }, [r](Color c) { r->color = c; }, to, duration, r);
}

// The skeleton's colour is read through a getter, so alpha goes back through SetAlpha rather than
// into a field.
TweenOf<float> Tweens::Fade(SkeletonAnimation* s, float alpha, float duration) {
  if (!s) return {};
  return To<float>([s] { return s->color().a; }, [s](float a) { s->SetAlpha(a); }, alpha, duration,
                   s);
}

TweenOf<float> Tweens::Fade(CanvasGroup* g, float alpha, float duration) {
  if (!g) return {};
  return To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration, g);
}

// The lambdas copy `property`, because they run in later frames, when the caller's string may be
// gone. The material itself is the target, so killing the tweens of an object that draws with it
// does not stop this one.
TweenOf<float> Tweens::Float(Material* m, const std::string& property, float to, float duration) {
  if (!m) return {};
  return To<float>([m, property] { return m->GetFloat(property); },
                   [m, property](float v) { m->SetFloat(property, v); }, to, duration, m);
}

TweenOf<Color> Tweens::ColorTo(Material* m, const std::string& property, const Color& to,
                               float duration) {
  if (!m) return {};
  return To<Color>([m, property] { return m->GetColor(property); },
                   [m, property](Color c) { m->SetColor(property, c); }, to, duration, m);
}

}  // namespace engine
