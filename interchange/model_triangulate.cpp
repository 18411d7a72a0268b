// Concave faces cut into triangles: ear clipping of the face's corners
// projected onto the plane across its largest normal component.
#include <cmath>
#include <vector>

#include "model_impl.h"

namespace tarn_interchange {

namespace {

struct Point2 {
  float x, y;
};

float Cross(const Point2& a, const Point2& b, const Point2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool Same(const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; }

bool Inside(const Point2& p, const Point2& a, const Point2& b, const Point2& c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

}  // namespace

std::vector<unsigned> Triangulate(const aiMesh& mesh, const aiFace& face) {
  const unsigned n = face.mNumIndices;
  // Drop the axis the normal points along most; keep the winding
  // counter-clockwise in the projection.
  const aiVector3D normal = Newell(mesh, face);
  const float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
  const int drop = ax >= ay && ax >= az ? 0 : ay >= az ? 1 : 2;
  const float sign = normal[static_cast<unsigned>(drop)] < 0.0f ? -1.0f : 1.0f;
  std::vector<Point2> p(n);
  for (unsigned i = 0; i < n; ++i) {
    const aiVector3D& v = mesh.mVertices[face.mIndices[i]];
    if (drop == 0) p[i] = {v.y * sign, v.z};
    if (drop == 1) p[i] = {v.z * sign, v.x};
    if (drop == 2) p[i] = {v.x * sign, v.y};
  }
  std::vector<unsigned> left(n);
  for (unsigned i = 0; i < n; ++i) left[i] = i;
  std::vector<unsigned> triangles;
  triangles.reserve(3 * (n - 2));
  while (left.size() > 3) {
    bool cut = false;
    for (std::size_t i = 0; i < left.size() && !cut; ++i) {
      const unsigned a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
      if (Cross(p[a], p[b], p[c]) <= 0.0f) continue;  // a reflex corner is no ear
      bool empty = true;
      for (unsigned other : left) {
        // Corners at the ear's own corners (the two sides of a cut to a
        // hole meet there) do not block it.
        if (Same(p[other], p[a]) || Same(p[other], p[b]) || Same(p[other], p[c])) continue;
        if (Inside(p[other], p[a], p[b], p[c])) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      triangles.insert(triangles.end(), {a, b, c});
      left.erase(left.begin() + static_cast<long>(i));
      cut = true;
    }
    if (!cut) {
      // A face that crosses itself has no ear: the rest as a fan.
      for (std::size_t i = 1; i + 1 < left.size(); ++i) triangles.insert(triangles.end(), {left[0], left[i], left[i + 1]});
      left.clear();
    }
  }
  if (left.size() == 3) triangles.insert(triangles.end(), {left[0], left[1], left[2]});
  return triangles;
}

}  // namespace tarn_interchange
