// The OpenGL device's vertex batch: the passes of points, polylines and
// polygons gathered into the device's own vertex arrays and drawn with
// glDrawRangeElements (filled polygons, as triangles) and glMultiDrawArrays
// (outlines, vertex passes, line strips) or glDrawArrays (points).
#include "tgl_batch.h"

#include <algorithm>
#include <new>

namespace tgl {

GLenum PassPrimitive(PassStyle::Kind kind) {
  switch (kind) {
    case PassStyle::kLineStrips: return GL_LINE_STRIP;
    case PassStyle::kPoints: return GL_POINTS;
    default: return GL_POLYGON;
  }
}

void SetPassState(const PassStyle& style) {
  switch (style.kind) {
    case PassStyle::kFilledPolygons:
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      break;
    case PassStyle::kPolygonOutlines:
      glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      glPolygonOffset(-1.0f, -1.0f);
      glEnable(GL_POLYGON_OFFSET_LINE);
      break;
    case PassStyle::kPolygonVertices:
      glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
      glPolygonOffset(-1.0f, -1.0f);
      glEnable(GL_POLYGON_OFFSET_POINT);
      break;
    default:
      break;
  }
  if (style.lit) {
    glEnable(GL_LIGHTING);
  } else {
    glDisable(GL_LIGHTING);
  }
  glShadeModel(style.smooth ? GL_SMOOTH : GL_FLAT);
}

void ClearPassState(const PassStyle& style) {
  if (style.kind == PassStyle::kPolygonOutlines) glDisable(GL_POLYGON_OFFSET_LINE);
  if (style.kind == PassStyle::kPolygonVertices) glDisable(GL_POLYGON_OFFSET_POINT);
}

bool VertexBatch::Reserve(std::size_t vertices) {
  if (positions_.capacity() >= vertices) return true;
  try {
    positions_.reserve(vertices);
    normals_.reserve(vertices);
    colours_.reserve(vertices);
    // A polygon of n vertices makes 3 (n - 2) indices, a primitive one run.
    indices_.reserve(3 * vertices);
    runFirsts_.reserve(vertices);
    runCounts_.reserve(vertices);
    segments_.reserve(256);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool VertexBatch::Add(const PassStyle& style, int count, const CPoint3f* const* points, const CRGBf* const* colours,
                      const CUnitV3f* const* normals, CurrentAttribs& current) {
  if (count <= 0) return true;
  const auto size = static_cast<std::size_t>(count);
  // A pass of more vertices than a batch holds is a batch of its own, in
  // arrays made large enough for it alone.
  if (positions_.size() + size > kMaxVertices && (!segments_.empty() || size <= kMaxVertices)) return false;
  if (!Reserve(std::max(size, kMaxVertices))) return false;
  const bool extends = !segments_.empty() && segments_.back().style == style;
  if (!extends) {
    try {
      Segment segment;
      segment.style = style;
      segment.firstVertex = static_cast<std::uint32_t>(positions_.size());
      segment.firstIndex = static_cast<std::uint32_t>(indices_.size());
      segment.firstRun = static_cast<std::uint32_t>(runFirsts_.size());
      segments_.push_back(segment);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  // The vertices as the immediate-mode calls would send them: the arrays fit
  // in the memory reserved, so nothing below allocates.
  const auto first = static_cast<std::uint32_t>(positions_.size());
  CurrentAttribs at = current;
  for (int i = 0; i < count; ++i) {
    if (colours && colours[i]) {
      at.colour = *colours[i];
    } else {
      colours = nullptr;
    }
    if (normals && normals[i]) {
      at.normal = *normals[i];
    } else {
      normals = nullptr;
    }
    if (!points[i]) continue;
    positions_.push_back(*points[i]);
    colours_.push_back(at.colour);
    normals_.push_back(at.normal);
  }
  current = at;
  const auto n = static_cast<std::uint32_t>(positions_.size()) - first;
  Segment& segment = segments_.back();
  // A polygon of fewer than 3 vertices and a line strip of fewer than 2 draw
  // nothing; their vertices are not kept.
  const std::uint32_t least =
      style.kind == PassStyle::kPoints ? 1 : style.kind == PassStyle::kLineStrips ? 2 : 3;
  if (n < least) {
    positions_.resize(first);
    colours_.resize(first);
    normals_.resize(first);
    if (segment.vertexCount == 0) segments_.pop_back();
    return true;
  }
  segment.vertexCount += n;
  switch (style.kind) {
    case PassStyle::kFilledPolygons:
      // The triangles OpenGL makes of the polygon, in its own vertex order.
      for (std::uint32_t i = 0; i + 2 < n; ++i) {
        indices_.push_back(first + i + 1);
        indices_.push_back(first + i + 2);
        indices_.push_back(first);
      }
      segment.indexCount += 3 * (n - 2);
      break;
    case PassStyle::kPoints:
      break;
    default:
      runFirsts_.push_back(static_cast<GLint>(first));
      runCounts_.push_back(static_cast<GLsizei>(n));
      ++segment.runCount;
      break;
  }
  return true;
}

void VertexBatch::DrawSegment(const Segment& segment) {
  SetPassState(segment.style);
  if (segment.style.lit) {
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
  }
  switch (segment.style.kind) {
    case PassStyle::kFilledPolygons:
      glDrawRangeElements(GL_TRIANGLES, segment.firstVertex, segment.firstVertex + segment.vertexCount - 1,
                          static_cast<GLsizei>(segment.indexCount), GL_UNSIGNED_INT, indices_.data() + segment.firstIndex);
      break;
    case PassStyle::kPoints:
      glDrawArrays(GL_POINTS, static_cast<GLint>(segment.firstVertex), static_cast<GLsizei>(segment.vertexCount));
      break;
    default:
      glMultiDrawArrays(PassPrimitive(segment.style.kind), runFirsts_.data() + segment.firstRun,
                        runCounts_.data() + segment.firstRun, static_cast<GLsizei>(segment.runCount));
      break;
  }
  ClearPassState(segment.style);
}

void VertexBatch::Draw(const CurrentAttribs& current) {
  if (segments_.empty()) return;
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, positions_.data());
  glNormalPointer(GL_FLOAT, 0, normals_.data());
  glColorPointer(3, GL_FLOAT, 0, colours_.data());
  for (const Segment& segment : segments_) DrawSegment(segment);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // What the immediate-mode calls would have left current.
  glColor3f(current.colour.r, current.colour.g, current.colour.b);
  glNormal3f(current.normal.x, current.normal.y, current.normal.z);
  Discard();
}

void VertexBatch::Discard() {
  if (positions_.capacity() > kMaxVertices) {
    // The arrays of a pass larger than a batch go; the usual size comes back
    // at the next pass.
    *this = VertexBatch();
    return;
  }
  positions_.clear();
  normals_.clear();
  colours_.clear();
  indices_.clear();
  runFirsts_.clear();
  runCounts_.clear();
  segments_.clear();
}

}  // namespace tgl
