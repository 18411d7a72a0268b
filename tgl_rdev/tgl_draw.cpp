// The OpenGL device's primitives: points, polylines, polygons with the passes
// of their face style, lines and half-lines clipped to the view volume in
// world space, and grids with their axes, marker and plane lines.
#include "gl_dev.h"

#include <GL/gl.h>

#include <cmath>
#include <limits>

#include "plat/debug.h"
#include "tarn/grid.h"

namespace tgl {
namespace {

constexpr float kTolerance = 1e-5f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// More lines than this in one family of one plane would take the picture
// nowhere; such a family is left out.
constexpr double kMaxFamilyLines = 100000.0;

void Lighting(bool on) {
  if (on) {
    glEnable(GL_LIGHTING);
  } else {
    glDisable(GL_LIGHTING);
  }
}

// Narrows [lo, hi] of the line o + t*dir to the negative side of the plane
// a*x + b*y + c*z + d; false once nothing is left.
bool ClipToPlane(const CPlane3f& p, const CPoint3f& o, const CUnitV3f& dir, float& lo, float& hi) {
  const float distance = p.a * o.x + p.b * o.y + p.c * o.z + p.d;
  const float along = p.a * dir.x + p.b * dir.y + p.c * dir.z;
  if (along > -kTolerance && along < kTolerance) return distance <= 0.0f;
  const float t = -distance / along;
  if (along >= 0.0f) {
    if (t < hi) hi = t;
  } else {
    if (t > lo) lo = t;
  }
  return lo <= hi;
}

}  // namespace

void CGLDev::SetColour(const CRGBf& colour) {
  glColor3f(colour.r, colour.g, colour.b);
  current_.colour = colour;
}

void CGLDev::CountVertices(std::size_t count) {
  // A renderer may keep what it was sent until the picture ends; handing it
  // over every so many vertices keeps the memory of one picture bounded by
  // that, not by the size of the scene.
  unflushedVertices_ += count;
  if (unflushedVertices_ >= kFlushVertices) {
    glFlush();
    unflushedVertices_ = 0;
  }
}

void CGLDev::SendVertices(unsigned mode, int count, const CPoint3f* const* points, const CRGBf* const* colours,
                          const CUnitV3f* const* normals) {
  glBegin(mode);
  for (int i = 0; i < count; ++i) {
    if (colours && colours[i]) {
      glColor3f(colours[i]->r, colours[i]->g, colours[i]->b);
      current_.colour = *colours[i];
    } else {
      colours = nullptr;  // a null entry ends the colours
    }
    if (normals && normals[i]) {
      glNormal3f(normals[i]->x, normals[i]->y, normals[i]->z);
      current_.normal = *normals[i];
    } else {
      normals = nullptr;
    }
    if (points[i]) glVertex3f(points[i]->x, points[i]->y, points[i]->z);
  }
  glEnd();
  CountVertices(static_cast<std::size_t>(count));
}

void CGLDev::FlushBatch() {
  if (batch_.Empty()) return;
  // A renderer may keep the copies it makes of client arrays until the
  // picture is handed over; batches drawn from buffer objects leave none.
  // Batches are handed over less often than immediate-mode vertices: with
  // OSMesa every glFlush waits for the picture so far and copies it out.
  batchedVertices_ += batch_.Draw(current_);
  if (batchedVertices_ >= kFlushBatchedVertices) {
    glFlush();
    batchedVertices_ = 0;
  }
}

void CGLDev::DrawPass(const PassStyle& style, const CRGBf* colour, int count, const CPoint3f* const* points,
                      const CRGBf* const* colours, const CUnitV3f* const* normals) {
  if (Batching()) {
    if (colour) current_.colour = *colour;
    if (batch_.Add(style, count, points, colours, normals, current_)) return;
    FlushBatch();
    if (batch_.Add(style, count, points, colours, normals, current_)) return;
    // No memory for the arrays: this pass goes at once, from the colour and
    // normal the batch left current.
    glColor3f(current_.colour.r, current_.colour.g, current_.colour.b);
    glNormal3f(current_.normal.x, current_.normal.y, current_.normal.z);
    colour = nullptr;
  }
  SetPassState(style);
  if (colour) SetColour(*colour);
  SendVertices(PassPrimitive(style.kind), count, points, colours, normals);
  ClearPassState(style);
}

HRESULT CGLDev::Points(int count, const CPoint3f* const* points, const CRGBf* const* colours) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  if (count < 0 || (count > 0 && !points)) return E_INVALIDARG;
  const PassStyle style{PassStyle::kPoints, false, false};
  DrawPass(style, &CurrentMaterial().Material().PointColor(), count, points, colours, nullptr);
  return S_OK;
}

HRESULT CGLDev::Polyline(int count, const CPoint3f* const* points, const CRGBf* const* colours) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  if (count < 0 || (count > 0 && !points)) return E_INVALIDARG;
  const WORD bits = CurrentMaterial().drawBits;
  const PassStyle style{PassStyle::kLineStrips, (bits & kDrawLitLines) != 0, (bits & kDrawSmoothLines) != 0};
  DrawPass(style, &CurrentMaterial().Material().LineColor(), count, points, colours, nullptr);
  return S_OK;
}

HRESULT CGLDev::Polygon(int count, const CPoint3f* const* points, const CRGBf* const* colours,
                        const CUnitV3f* const* normals, const CPoint3f* const*) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  if (count < 0 || (count > 0 && !points)) return E_INVALIDARG;
  const CTarnMaterial& m = CurrentMaterial().Material();
  const WORD bits = CurrentMaterial().drawBits;
  const bool lit = (bits & kDrawLitFaces) != 0;
  const bool smooth = (bits & kDrawSmoothFaces) != 0;
  // Up to three passes by the face style: filled, outlined, its vertices.
  // Lit passes take their colour from the lights; the vertex pass is flat.
  const struct {
    WORD styleBit;
    PassStyle style;
    const CRGBf& colour;
  } passes[] = {{CTarnMaterial::kFacesFilled, {PassStyle::kFilledPolygons, lit, smooth}, m.FaceColor()},
                {CTarnMaterial::kFaceEdges, {PassStyle::kPolygonOutlines, lit, smooth}, m.LineColor()},
                {CTarnMaterial::kFacePoints, {PassStyle::kPolygonVertices, lit, false}, m.PointColor()}};
  for (const auto& pass : passes) {
    if (!(m.FaceStyle() & pass.styleBit)) continue;
    DrawPass(pass.style, lit ? nullptr : &pass.colour, count, points, colours, normals);
  }
  if (!Batching()) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  return S_OK;
}

HRESULT CGLDev::Polygon2(int, const CPoint3f* const*, const CRGBf* const*, const CUnitV3f* const*,
                         const CPoint3f* const*) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  return E_NOTIMPL;
}

HRESULT CGLDev::Mesh(int, int, const CPoint3f* const*, const CRGBf* const*, const CUnitV3f* const*,
                     const CPoint3f* const*) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  return E_NOTIMPL;
}

// ---------------------------------------------------------------------------
// Lines in world space

void CGLDev::DrawLines(int count, const CLine3f* const* lines, float from) {
  FlushBatch();
  glMatrixMode(GL_MODELVIEW);
  {
    GLfloat values[16];
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) values[row * 4 + col] = view_[row][col];
    glLoadMatrixf(values);
  }
  glShadeModel(GL_FLAT);
  Lighting(false);
  SetColour(CurrentMaterial().Material().LineColor());
  for (int i = 0; i < count; ++i) {
    if (!lines[i]) continue;
    CPoint3f origin;
    CUnitV3f direction;
    stack_.PointXfm(&origin, &lines[i]->origin, 1);
    stack_.VectorXfm(&direction, &lines[i]->direction, 1);
    float lo = from;
    float hi = kInfinity;
    bool inside = true;
    for (int p = 0; p < 6 && inside; ++p) inside = ClipToPlane(planes_[p], origin, direction, lo, hi);
    if (!inside || !std::isfinite(lo) || !std::isfinite(hi)) continue;
    glBegin(GL_LINE_STRIP);
    glVertex3f(origin.x + lo * direction.x, origin.y + lo * direction.y, origin.z + lo * direction.z);
    glVertex3f(origin.x + hi * direction.x, origin.y + hi * direction.y, origin.z + hi * direction.z);
    glEnd();
  }
  LoadModelview();
}

HRESULT CGLDev::Lines(int count, const CLine3f* const* lines) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  if (count < 0 || (count > 0 && !lines)) return E_INVALIDARG;
  DrawLines(count, lines, -kInfinity);
  return S_OK;
}

HRESULT CGLDev::Halflines(int count, const CLine3f* const* lines) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  if (count < 0 || (count > 0 && !lines)) return E_INVALIDARG;
  DrawLines(count, lines, 0.0f);
  return S_OK;
}

// ---------------------------------------------------------------------------
// Grids

HRESULT CGLDev::Grid(const CTarnGrid* grid, float size, const CTarnMaterial* axisMaterial,
                     const CTarnMaterial* major, const CTarnMaterial* minor) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  if (!grid) return E_POINTER;
  if (grid->Attr() & CTarnGrid::kShowAxis) {
    // At the material stack's limit the axes take the current material.
    const bool pushed = PushMaterial(axisMaterial) == S_OK;
    const CLine3f axes[3] = {{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {0, 0, 1}}};
    const CLine3f* axisLines[3] = {&axes[0], &axes[1], &axes[2]};
    Halflines(3, axisLines);
    const CPoint3f v[6] = {{size, 0, 0}, {0, size, 0}, {-size, 0, 0}, {0, -size, 0}, {0, 0, size}, {0, 0, -size}};
    static const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 5}, {5, 2},
                                      {2, 4}, {4, 0}, {1, 5}, {5, 3}, {3, 4}, {4, 1}};
    for (const auto& edge : kEdges) {
      const CPoint3f* ends[2] = {&v[edge[0]], &v[edge[1]]};
      Polyline(2, ends, nullptr);
    }
    if (pushed) PopMaterial();
  }
  if (grid->Attr() & CTarnGrid::kShowPlanes) {
    void* pos = nullptr;
    do {
      const CTarnGridPlane* plane = grid->GridPlaneNext(pos);
      if (!plane) break;
      DrawGridPlane(*plane, major, minor);
      plane->TarnRelease();
    } while (pos);
  }
  return S_OK;
}

void CGLDev::DrawGridPlane(const CTarnGridPlane& plane, const CTarnMaterial* major, const CTarnMaterial* minor) {
  if (!(plane.Attr() & CTarnGridPlane::kActive)) return;
  ASSERT(major != nullptr);
  if (!major) return;
  if (!(plane.Attr() & CTarnGridPlane::kMinorLines)) minor = nullptr;
  // At the transform stack's limit the plane is left out: its transform
  // would replace the caller's.
  if (PushXfm() != S_OK) return;
  ConcatXfm(&plane.Xfm());
  // The view volume's corners in the plane's frame, flattened onto z = 0.
  CPoint3f local[8];
  if (stack_.PointBackXfm(local, corners_, 8)) {
    float rect[4] = {local[0].x, local[0].y, local[0].x, local[0].y};  // xmin, ymin, xmax, ymax
    for (const CPoint3f& p : local) {
      rect[0] = std::fmin(rect[0], p.x);
      rect[1] = std::fmin(rect[1], p.y);
      rect[2] = std::fmax(rect[2], p.x);
      rect[3] = std::fmax(rect[3], p.y);
    }
    const CPoint2f* limits = plane.MinMax();
    const WORD attr = plane.Attr();
    if (attr & CTarnGridPlane::kMinXBounded) rect[0] = std::fmax(rect[0], limits[0].x);
    if (attr & CTarnGridPlane::kMinYBounded) rect[1] = std::fmax(rect[1], limits[0].y);
    if (attr & CTarnGridPlane::kMaxXBounded) rect[2] = std::fmin(rect[2], limits[1].x);
    if (attr & CTarnGridPlane::kMaxYBounded) rect[3] = std::fmin(rect[3], limits[1].y);
    const bool pushed = PushMaterial(major) == S_OK;
    void* pos = nullptr;
    do {
      const CTarnGridLine* family = plane.GridLineNext(pos);
      if (!family) break;
      const WORD kind = family->Attr() & CTarnGridLine::kKindMask;
      ASSERT(kind <= 2);
      if (kind == CTarnGridLine::kParallel) DrawLineFamily(*family, rect, minor);
      family->TarnRelease();
    } while (pos);
    if (pushed) PopMaterial();
  }
  PopXfm();
}

void CGLDev::DrawLineFamily(const CTarnGridLine& family, const float rect[4], const CTarnMaterial* minor) {
  if (rect[0] > rect[2] || rect[1] > rect[3]) return;
  const float theta = family.Angle().Get(1);
  const float dx = std::sin(theta);
  const float dy = std::cos(theta);
  const float nx = dy;  // the normal (cos, -sin)
  const float ny = -dx;
  const float s = family.MajorSpacing();
  if (!(s > 0.0f)) return;
  float lo = kInfinity;
  float hi = -kInfinity;
  for (const float x : {rect[0], rect[2]}) {
    for (const float y : {rect[1], rect[3]}) {
      const float d = x * nx + y * ny;
      lo = std::fmin(lo, d);
      hi = std::fmax(hi, d);
    }
  }
  const double kFrom = std::floor(lo / s);
  const double kTo = std::ceil(hi / s);
  const int n = family.MinorIncs();
  if (!std::isfinite(kFrom) || !std::isfinite(kTo) || (kTo - kFrom) * (minor && n > 1 ? n : 1) > kMaxFamilyLines) {
    TRACE("tgl_rdev.dll: a grid line family with too many lines in view is left out\n");
    return;
  }
  for (double k = kFrom; k <= kTo; k += 1.0) {
    const float offset = static_cast<float>(k) * s;
    DrawPlaneLine(rect, nx, ny, dx, dy, offset);
    if (minor && n > 1) {
      const bool pushed = PushMaterial(minor) == S_OK;
      for (int j = 1; j < n; ++j) DrawPlaneLine(rect, nx, ny, dx, dy, offset + static_cast<float>(j) * s / n);
      if (pushed) PopMaterial();
    }
  }
}

void CGLDev::DrawPlaneLine(const float rect[4], float nx, float ny, float dx, float dy, float offset) {
  const CPoint3f origin(offset * nx, offset * ny, 0.0f);
  const CUnitV3f direction(dx, dy, 0.0f);
  // The rectangle's edges as planes, inside on the negative side.
  const CPlane3f edges[4] = {{-1, 0, 0, rect[0]}, {0, -1, 0, rect[1]}, {1, 0, 0, -rect[2]}, {0, 1, 0, -rect[3]}};
  float lo = -kInfinity;
  float hi = kInfinity;
  for (const CPlane3f& edge : edges)
    if (!ClipToPlane(edge, origin, direction, lo, hi)) return;
  if (!std::isfinite(lo) || !std::isfinite(hi)) return;
  const CPoint3f a(origin.x + lo * dx, origin.y + lo * dy, 0.0f);
  const CPoint3f b(origin.x + hi * dx, origin.y + hi * dy, 0.0f);
  const CPoint3f* ends[2] = {&a, &b};
  Polyline(2, ends, nullptr);
}

}  // namespace tgl
