/*
 * Cleans outlines, builds hulls as a lower and an upper chain, and cuts polygons into convex
 * pieces by clipping ears and merging the triangles back. Hulls and cutting both rest on the sign
 * of Cross, so ConvexPieces first turns its input counter-clockwise. The functions keep no state
 * apart from a per-thread scratch list in ConvexHull.
 */
#include "engine/physics2d/PolygonGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Twice the signed area of triangle o, a, b: positive for a left turn, zero when collinear. (0,0),
// (1,0), (0,1) gives 1.
float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so an ear touched by
// another vertex is refused.
bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Looks at turns alone, so it needs a counter-clockwise outline that winds once. Near-zero turns
// pass, which lets collinear points stay.
bool IsConvex(const std::vector<glm::vec2>& poly) {
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Cross(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]) < -1e-9f) return false;
  return true;
}
}  // namespace

std::vector<glm::vec2> PolygonGeometry::CleanPath(const std::vector<glm::vec2>& points,
                                                  float minDistance, bool closed) {
  std::vector<glm::vec2> out;
  out.reserve(points.size());
  const float min2 = minDistance * minDistance;
  for (const glm::vec2& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!out.empty()) {
      const glm::vec2 d = p - out.back();
      if (d.x * d.x + d.y * d.y <= min2) continue;
    }
    out.push_back(p);
  }
  if (closed) {
    // Several trailing points may lie close to the first, so the end is trimmed repeatedly and the
    // first point stays.
    while (out.size() > 1) {
      const glm::vec2 d = out.back() - out.front();
      if (d.x * d.x + d.y * d.y > min2) break;
      out.pop_back();
    }
  }
  return out;
}

float PolygonGeometry::SignedArea(const std::vector<glm::vec2>& points) {
  // Summed in double because large products far from the origin nearly cancel. A unit square sums
  // to 2 and returns 1.
  double a = 0;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2& p = points[i];
    const glm::vec2& q = points[(i + 1) % n];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return static_cast<float>(a * 0.5);
}

std::vector<glm::vec2> PolygonGeometry::ConvexHull(const std::vector<glm::vec2>& points, float weld,
                                                   float minArea) {
  std::vector<glm::vec2> hull;
  ConvexHull(points, weld, minArea, hull);
  return hull;
}

void PolygonGeometry::ConvexHull(const std::vector<glm::vec2>& points, float weld, float minArea,
                                 std::vector<glm::vec2>& hull) {
  thread_local std::vector<glm::vec2> pts;
  pts.clear();
  // Cleared before `points` is read, so the two must not be the same vector.
  hull.clear();
  for (const glm::vec2& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    bool unique = true;
    for (const glm::vec2& q : pts) {
      const glm::vec2 d = p - q;
      if (d.x * d.x + d.y * d.y < weld * weld) {
        unique = false;
        break;
      }
    }
    if (unique) pts.push_back(p);
  }
  if (pts.size() < 3) return;
  // The chains below need the points ordered by x, then y.
  std::sort(pts.begin(), pts.end(), [](const glm::vec2& a, const glm::vec2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  hull.resize(2 * pts.size());
  std::size_t k = 0;
  // Lower chain, left to right: points that make no strict left turn are popped, collinear ones
  // included.
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // Upper chain, right to left. `t` stops the pops from eating into the finished lower chain. The
  // start point is added again at the end, so the resize drops one.
  for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  hull.resize(k > 0 ? k - 1 : 0);
  if (hull.size() < 3 || SignedArea(hull) < minArea) hull.clear();
}

std::vector<std::vector<glm::vec2>> PolygonGeometry::ConvexPieces(
    const std::vector<glm::vec2>& polygon, int maxVertices) {
  std::vector<glm::vec2> poly = polygon;
  if (poly.size() < 3) return {};
  if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
  if (static_cast<int>(poly.size()) <= maxVertices && IsConvex(poly)) return {poly};

  // Ear clipping into triangles.
  std::vector<std::vector<glm::vec2>> pieces;
  std::vector<std::size_t> idx(poly.size());
  for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  std::size_t guard = 0;
  // Each pass clips one ear or leaves the loop; n points give n - 2 triangles when an ear is found
  // every time.
  while (idx.size() > 3 && guard < 4 * poly.size() * poly.size()) {
    ++guard;
    bool clipped = false;
    for (std::size_t i = 0; i < idx.size(); ++i) {
      const std::size_t ip = idx[(i + idx.size() - 1) % idx.size()];
      const std::size_t ic = idx[i];
      const std::size_t in = idx[(i + 1) % idx.size()];
      const glm::vec2 &a = poly[ip], &b = poly[ic], &c = poly[in];
      if (Cross(a, b, c) <= 0) continue;
      bool ear = true;
      for (std::size_t j : idx) {
        if (j == ip || j == ic || j == in) continue;
        if (InTriangle(poly[j], a, b, c)) {
          ear = false;
          break;
        }
      }
      if (!ear) continue;
      pieces.push_back({a, b, c});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // what is left is degenerate or self-intersecting
  }
  if (idx.size() == 3 && Cross(poly[idx[0]], poly[idx[1]], poly[idx[2]]) > 0)
    pieces.push_back({poly[idx[0]], poly[idx[1]], poly[idx[2]]});

  // Greedy merge of neighbouring pieces while the union stays convex and small enough.
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < pieces.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        auto& A = pieces[i];
        auto& B = pieces[j];
        // A shared edge runs a→b in A and b→a in B.
        for (std::size_t ai = 0; ai < A.size() && !merged; ++ai) {
          const glm::vec2 a0 = A[ai], a1 = A[(ai + 1) % A.size()];
          for (std::size_t bi = 0; bi < B.size(); ++bi) {
            // Exact comparison works because both pieces hold copies of the same input points.
            if (B[bi] != a1 || B[(bi + 1) % B.size()] != a0) continue;
            // Joining {3, 0, 1} and {1, 2, 3} over the edge 1→3 gives 3, 0, 1, 2.
            std::vector<glm::vec2> u;
            for (std::size_t k = 0; k < A.size(); ++k) u.push_back(A[(ai + 1 + k) % A.size()]);
            // u runs a1 ... a0; continue with B from after a0 up to before a1.
            for (std::size_t k = 2; k < B.size(); ++k) u.push_back(B[(bi + k) % B.size()]);
            if (static_cast<int>(u.size()) <= maxVertices && IsConvex(u)) {
              A = std::move(u);
              // The erase shifts later pieces, so B no longer names the merged one. A stays valid
              // since i < j, and `merged` ends the loops so the search starts afresh.
              pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
              merged = true;
            }
            break;
          }
        }
      }
    }
  }
  return pieces;
}

}  // namespace engine
