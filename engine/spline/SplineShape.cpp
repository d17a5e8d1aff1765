#include "engine/spline/SplineShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/physics2d/ChainCollider2D.h"
#include "engine/physics2d/PolygonGeometry.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SplineShape);

namespace {
// Clips a convex polygon to the half-plane where coordinate `axis` is >= (or <=) `at`.
std::vector<glm::vec2> Clip(const std::vector<glm::vec2>& poly, int axis, float at,
                            bool keepAbove) {
  std::vector<glm::vec2> out;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2 a = poly[i], b = poly[(i + 1) % n];
    const bool inA = keepAbove ? a[axis] >= at : a[axis] <= at;
    const bool inB = keepAbove ? b[axis] >= at : b[axis] <= at;
    if (inA) out.push_back(a);
    if (inA != inB) {
      // Computed the same way whichever way the edge runs, so neighbouring pieces meet
      // exactly (no cracks between them when drawn).
      const glm::vec2 lo = a[axis] < b[axis] ? a : b, hi = a[axis] < b[axis] ? b : a;
      glm::vec2 p = lo + (hi - lo) * ((at - lo[axis]) / (hi[axis] - lo[axis]));
      p[axis] = at;
      out.push_back(p);
    }
  }
  return out;
}
}  // namespace

// Adds a convex polygon cut along the texture's repeat lines, so every triangle's texture
// coordinates stay within one repeat (renderers need not support wrapping).
void SplineShape::AddTiled(const std::vector<glm::vec2>& poly, float scale, ShapeMesh& mesh) {
  if (poly.size() < 3) return;
  glm::vec2 lo = poly[0], hi = poly[0];
  for (const glm::vec2& p : poly) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Absurd sizes (or coordinates an int can't hold): nothing sensible to draw.
  const glm::vec2 clo = lo / scale, chi = hi / scale;
  if (!(std::fabs(clo.x) < 1e8f && std::fabs(clo.y) < 1e8f && std::fabs(chi.x) < 1e8f &&
        std::fabs(chi.y) < 1e8f))
    return;
  const int x0 = static_cast<int>(std::floor(clo.x)), x1 = static_cast<int>(std::floor(chi.x));
  const int y0 = static_cast<int>(std::floor(clo.y)), y1 = static_cast<int>(std::floor(chi.y));
  if (x1 - x0 > 4096 || y1 - y0 > 4096 ||
      static_cast<double>(x1 - x0 + 1) * static_cast<double>(y1 - y0 + 1) > kMaxPieces)
    return;
  for (int cx = x0; cx <= x1; ++cx) {
    std::vector<glm::vec2> col = Clip(Clip(poly, 0, cx * scale, true), 0, (cx + 1) * scale, false);
    if (col.size() < 3) continue;
    for (int cy = y0; cy <= y1; ++cy) {
      std::vector<glm::vec2> cell =
          Clip(Clip(col, 1, cy * scale, true), 1, (cy + 1) * scale, false);
      if (cell.size() < 3 || std::fabs(PolygonGeometry::SignedArea(cell)) < 1e-8f) continue;
      if (PolygonGeometry::SignedArea(cell) < 0) std::reverse(cell.begin(), cell.end());
      // A fan around the centre: a cell drawn as two triangles forming an upright rectangle
      // may be drawn as a pixel rectangle by simple rasterisers, which leaves cracks.
      glm::vec2 centre(0.0f);
      for (const glm::vec2& p : cell) centre += p;
      centre /= static_cast<float>(cell.size());
      const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
      auto add = [&](const glm::vec2& p) {
        mesh.vertices.emplace_back(p.x, p.y, 0.0f);
        mesh.uvs.emplace_back(p.x / scale - static_cast<float>(cx),
                              p.y / scale - static_cast<float>(cy));
      };
      add(centre);
      for (const glm::vec2& p : cell) add(p);
      const auto count = static_cast<std::uint32_t>(cell.size());
      for (std::uint32_t k = 0; k < count; ++k)
        mesh.indices.insert(mesh.indices.end(),
                            {first, first + 1 + k, first + 1 + (k + 1) % count});
    }
  }
}

void SplineShape::Visit(FieldVisitor& v) {
  Field(v, "spline", spline_);
  Field(v, "samplesPerSegment", samplesPerSegment);
  Field(v, "fillDepth", fillDepth);
  Field(v, "edgeWidth", edgeWidth);
  Field(v, "fillTextureScale", fillTextureScale);
  Field(v, "edgeTextureLength", edgeTextureLength);
  Field(v, "bakeCollider", bakeCollider);
  Field(v, "fillTexture", fillTexture);
  Field(v, "edgeTexture", edgeTexture);
  if (v.IsReading()) {
    if (const std::string problem = Problem(); !problem.empty()) {
      v.Fail("spline", problem);
    } else if (const std::string edge = ZeroLengthEdge(); !edge.empty()) {
      v.Fail("spline", edge);
    }
  }
}

std::string SplineShape::ZeroLengthEdge() const {
  const std::vector<SplineControlPoint>& pts = spline_.points;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i + (spline_.isOpenEnded ? 1 : 0) < n; ++i) {
    const glm::vec3 a = pts[i].position, b = pts[(i + 1) % n].position;
    if (std::hypot(b.x - a.x, b.y - a.y) < 0.01f)
      return "points/" + std::to_string(i) + " and points/" + std::to_string((i + 1) % n) +
             " are in one place (a zero-length edge)";
  }
  return {};
}

std::string SplineShape::Problem() const {
  const std::vector<SplineControlPoint>& pts = spline_.points;
  const bool closed = !spline_.isOpenEnded;
  const std::size_t n = pts.size();
  const std::size_t needed = closed ? 3 : 2;
  if (n < needed)
    return "the ground needs at least " + std::to_string(needed) + " points, the spline has " +
           std::to_string(n);
  auto fine = [](const glm::vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
           std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate;
  };
  for (std::size_t i = 0; i < n; ++i)
    if (!fine(pts[i].position) || !fine(pts[i].position + pts[i].leftTangent) ||
        !fine(pts[i].position + pts[i].rightTangent))
      return "points/" + std::to_string(i) + " is not a finite position within " +
             std::to_string(static_cast<long>(kMaxCoordinate)) + " units";
  // Compared only with the few different places found so far.
  std::vector<glm::vec2> places{glm::vec2(pts[0].position)};
  for (std::size_t i = 1; i < n && places.size() < needed; ++i) {
    const glm::vec2 p(pts[i].position);
    bool seen = false;
    for (const glm::vec2& q : places) seen = seen || std::hypot(p.x - q.x, p.y - q.y) < 0.01f;
    if (!seen) places.push_back(p);
  }
  const std::size_t distinct = places.size();
  if (distinct < needed)
    return "the ground needs at least " + std::to_string(needed) +
           " points in different places, the spline has " + std::to_string(distinct);
  // The pieces the meshes would take: the edge strip one per texture repeat and sample, the
  // fill one per repeat cell of the area under (or inside) the edge.
  const std::vector<glm::vec3> samples = spline_.Sample(std::clamp(samplesPerSegment, 1, 256));
  double length = 0;
  glm::dvec2 lo(samples[0].x, samples[0].y), hi = lo;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    length += std::hypot(static_cast<double>(samples[i].x) - samples[i - 1].x,
                         static_cast<double>(samples[i].y) - samples[i - 1].y);
    lo = glm::min(lo, glm::dvec2(samples[i].x, samples[i].y));
    hi = glm::max(hi, glm::dvec2(samples[i].x, samples[i].y));
  }
  if (edgeWidth > 0.0f) {
    const double repeat = edgeTextureLength > 1e-6f ? edgeTextureLength : 1.0;
    if (length / repeat + static_cast<double>(samples.size()) > kMaxPieces)
      return "edgeTextureLength " + std::to_string(edgeTextureLength) +
             " cuts the edge into more than " + std::to_string(static_cast<long>(kMaxPieces)) +
             " pieces";
  }
  const double scale = fillTextureScale > 1e-6f ? fillTextureScale : 1.0;
  const double depth = closed ? 0.0 : std::max(0.0f, fillDepth);
  const double cells = ((hi.x - lo.x) / scale + 1) * ((hi.y - lo.y + depth) / scale + 1);
  if (!(cells <= kMaxPieces))
    return "fillTextureScale " + std::to_string(fillTextureScale) +
           " cuts the fill into more than " + std::to_string(static_cast<long>(kMaxPieces)) +
           " pieces";
  return {};
}

void SplineShape::Awake() {
  RefreshShape();
}

void SplineShape::RefreshShape() {
  edge_.clear();
  fill_.Clear();
  edgeStrip_.Clear();
  if (!Problem().empty()) {
    // Nothing to stand on rather than a crash; the file's reader reported why.
    if (auto* chain = GetComponent<ChainCollider2D>(); chain && bakeCollider)
      chain->SetPoints({}, false);
    return;
  }
  for (const glm::vec3& p : spline_.Sample(std::clamp(samplesPerSegment, 1, 256)))
    edge_.emplace_back(p.x, p.y);
  // Same tolerance the solver needs; the meshes then match the collider.
  edge_ = PolygonGeometry::CleanPath(edge_, 0.01f, !spline_.isOpenEnded);
  BuildFill();
  BuildEdge();
  if (!bakeCollider) return;
  auto* chain = GetComponent<ChainCollider2D>();
  if (chain == nullptr) chain = gameObject()->AddComponent<ChainCollider2D>();
  chain->SetPoints(edge_, !spline_.isOpenEnded);
}

void SplineShape::BuildFill() {
  fill_.Clear();
  const float scale = fillTextureScale > 1e-6f ? fillTextureScale : 1.0f;
  if (edge_.size() < 2) return;
  if (spline_.isOpenEnded) {
    float low = edge_[0].y, minX = edge_[0].x, maxX = edge_[0].x;
    for (auto& p : edge_) {
      low = std::min(low, p.y);
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
    }
    const float bottom = low - std::max(0.0f, fillDepth);
    const double c0d = std::floor(minX / scale), c1d = std::floor(maxX / scale);
    if (!(c1d - c0d < 4096.0)) {
      // Absurd widths: one column per segment, as AddTiled guards.
      for (std::size_t i = 0; i + 1 < edge_.size(); ++i) {
        glm::vec2 a = edge_[i], b = edge_[i + 1];
        if (b.x < a.x) std::swap(a, b);
        AddTiled({{a.x, bottom}, {b.x, bottom}, b, a}, scale, fill_);
      }
      return;
    }
    // Under each repeat column the ground is one block up to the edge's lowest point there:
    // a few large triangles, which a rasteriser can treat as covering whole tiles (hiding what
    // was drawn behind). Above it, one piece per segment up to the edge. Same area, same uvs.
    const int c0 = static_cast<int>(c0d), c1 = static_cast<int>(c1d);
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> lowIn(static_cast<std::size_t>(c1 - c0 + 1), inf);
    // The segment's part inside column c: end points, left to right; false when it has none.
    auto part = [&](glm::vec2 a, glm::vec2 b, int c, glm::vec2& pa, glm::vec2& pb) {
      const float xl = std::max(a.x, static_cast<float>(c) * scale);
      const float xr = std::min(b.x, static_cast<float>(c + 1) * scale);
      if (xr < xl) return false;
      auto at = [&](float x) {
        if (!(b.x > a.x)) return glm::vec2(x, x == a.x ? a.y : b.y);
        if (x == a.x) return a;
        if (x == b.x) return b;
        return glm::vec2(x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
      };
      pa = at(xl);
      pb = at(xr);
      return true;
    };
    auto columnsOf = [&](glm::vec2 a, glm::vec2 b, int& first, int& last) {
      first = std::max(c0, static_cast<int>(std::floor(a.x / scale)));
      last = std::min(c1, static_cast<int>(std::floor(b.x / scale)));
    };
    for (std::size_t i = 0; i + 1 < edge_.size(); ++i) {
      glm::vec2 a = edge_[i], b = edge_[i + 1];
      if (b.x < a.x) std::swap(a, b);
      int first = 0, last = -1;
      columnsOf(a, b, first, last);
      for (int c = first; c <= last; ++c) {
        glm::vec2 pa, pb;
        if (!part(a, b, c, pa, pb)) continue;
        float& l = lowIn[static_cast<std::size_t>(c - c0)];
        l = std::min({l, pa.y, pb.y, a.x == b.x ? std::min(a.y, b.y) : inf});
      }
    }
    for (int c = c0; c <= c1; ++c) {
      const float l = lowIn[static_cast<std::size_t>(c - c0)];
      const float xl = std::max(minX, static_cast<float>(c) * scale);
      const float xr = std::min(maxX, static_cast<float>(c + 1) * scale);
      if (l == inf || !(l > bottom) || !(xr > xl)) continue;
      AddTiled({{xl, bottom}, {xr, bottom}, {xr, l}, {xl, l}}, scale, fill_);
    }
    for (std::size_t i = 0; i + 1 < edge_.size(); ++i) {
      glm::vec2 a = edge_[i], b = edge_[i + 1];
      if (b.x < a.x) std::swap(a, b);
      if (!(b.x > a.x)) continue;  // an upright segment covers nothing
      int first = 0, last = -1;
      columnsOf(a, b, first, last);
      for (int c = first; c <= last; ++c) {
        glm::vec2 pa, pb;
        if (!part(a, b, c, pa, pb) || !(pb.x > pa.x)) continue;
        const float l = lowIn[static_cast<std::size_t>(c - c0)];
        if (!(std::max(pa.y, pb.y) > l)) continue;
        AddTiled({{pa.x, l}, {pb.x, l}, pb, pa}, scale, fill_);
      }
    }
    return;
  }
  for (const auto& piece : PolygonGeometry::ConvexPieces(edge_, 64)) AddTiled(piece, scale, fill_);
}

void SplineShape::BuildEdge() {
  edgeStrip_.Clear();
  const std::size_t n = edge_.size();
  if (n < 2 || !(edgeWidth > 0.0f)) return;
  const bool closed = !spline_.isOpenEnded;
  const float repeat = edgeTextureLength > 1e-6f ? edgeTextureLength : 1.0f;
  auto normalOf = [](glm::vec2 d) {
    const float len = std::hypot(d.x, d.y);
    return len > 1e-9f ? glm::vec2(-d.y, d.x) / len : glm::vec2(0, 1);
  };
  // Left-hand normals of a left-to-right edge point up, away from the fill.
  const bool flip = !closed && edge_.back().x < edge_.front().x;
  const std::size_t count = closed ? n + 1 : n;
  float u = 0.0f;
  std::vector<glm::vec2> tops, bots;
  std::vector<float> us;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t i = k % n;
    const glm::vec2 p = edge_[i];
    glm::vec2 dPrev, dNext;
    if (closed) {
      dPrev = p - edge_[(i + n - 1) % n];
      dNext = edge_[(i + 1) % n] - p;
    } else {
      dPrev = i > 0 ? p - edge_[i - 1] : edge_[1] - edge_[0];
      dNext = i + 1 < n ? edge_[i + 1] - p : p - edge_[n - 2];
    }
    const glm::vec2 sum = normalOf(dPrev) + normalOf(dNext);
    const float len = std::hypot(sum.x, sum.y);
    glm::vec2 nrm = len > 1e-6f ? sum / len : normalOf(dNext);
    if (flip) nrm = -nrm;
    if (k > 0) u += std::hypot(dPrev.x, dPrev.y) / repeat;
    tops.push_back(p + nrm * (edgeWidth * 0.5f));
    bots.push_back(p - nrm * (edgeWidth * 0.5f));
    us.push_back(u);
  }
  // One quad per piece of segment that stays within one texture repeat.
  auto emit = [&](glm::vec2 t0, glm::vec2 b0, glm::vec2 t1, glm::vec2 b1, float ua, float ub,
                  float cell) {
    const auto base = static_cast<std::uint32_t>(edgeStrip_.vertices.size());
    const glm::vec2 c = (t0 + b0 + t1 + b1) * 0.25f;
    for (const glm::vec2& v : {t0, b0, b1, t1, c}) edgeStrip_.vertices.emplace_back(v.x, v.y, 0.0f);
    edgeStrip_.uvs.emplace_back(ua - cell, 1.0f);
    edgeStrip_.uvs.emplace_back(ua - cell, 0.0f);
    edgeStrip_.uvs.emplace_back(ub - cell, 0.0f);
    edgeStrip_.uvs.emplace_back(ub - cell, 1.0f);
    edgeStrip_.uvs.emplace_back((ua + ub) * 0.5f - cell, 0.5f);
    // A fan around the centre, counter-clockwise whichever way the edge runs (two triangles
    // forming an upright rectangle may be drawn as a pixel rectangle, which leaves cracks).
    const glm::vec2 d = t1 - t0, e = b0 - t0;
    const bool ccw = d.x * e.y - d.y * e.x < 0;
    for (std::uint32_t k = 0; k < 4; ++k) {
      const std::uint32_t a = base + k, b = base + (k + 1) % 4;
      if (ccw) {
        edgeStrip_.indices.insert(edgeStrip_.indices.end(), {base + 4, a, b});
      } else {
        edgeStrip_.indices.insert(edgeStrip_.indices.end(), {base + 4, b, a});
      }
    }
  };
  for (std::size_t k = 1; k < us.size(); ++k) {
    const float u0 = us[k - 1], u1 = us[k];
    if (!(u1 > u0)) continue;
    float ua = u0;
    while (ua < u1) {
      const float cell = std::floor(ua + 1e-6f);
      const float ub = std::min(u1, cell + 1.0f);
      if (!(ub > ua)) break;  // beyond float precision: no progress to make
      const float ta = (ua - u0) / (u1 - u0), tb = (ub - u0) / (u1 - u0);
      auto lerp = [](glm::vec2 a, glm::vec2 b, float t) { return a + (b - a) * t; };
      emit(lerp(tops[k - 1], tops[k], ta), lerp(bots[k - 1], bots[k], ta),
           lerp(tops[k - 1], tops[k], tb), lerp(bots[k - 1], bots[k], tb), ua, ub, cell);
      ua = ub;
    }
  }
}

}  // namespace engine
