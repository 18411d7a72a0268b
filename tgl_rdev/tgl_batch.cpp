// The OpenGL device's vertex batch: the passes of points, polylines and
// polygons gathered into the device's own vertex arrays and drawn with
// glDrawRangeElements (filled polygons, as triangles), glMultiDrawArrays
// (outlines, vertex passes, line strips) and glDrawArrays (points).
#include "tgl_batch.h"

#include <algorithm>
#include <new>
#include <type_traits>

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

namespace {

// Where the arrays lie in the vertex buffer object: positions, normals and
// colours of kMaxVertices vertices one after the other.
constexpr std::size_t kNormalsAt = VertexBatch::kMaxVertices * sizeof(CPoint3f);
constexpr std::size_t kColoursAt = kNormalsAt + VertexBatch::kMaxVertices * sizeof(CUnitV3f);
constexpr std::size_t kVertexBytes = kColoursAt + VertexBatch::kMaxVertices * sizeof(CRGBf);
static_assert(sizeof(CPoint3f) == 3 * sizeof(GLfloat) && sizeof(CUnitV3f) == 3 * sizeof(GLfloat) &&
                  sizeof(CRGBf) == 3 * sizeof(GLfloat),
              "the arrays hold three floats per vertex");

}  // namespace

bool VertexBatch::CurrentContextMapsBuffers() {
  // "major.minor", then anything.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version && version[0] >= '3' && version[0] <= '9' && version[1] == '.';
}

void VertexBatch::UseContext(const void* context, bool bufferObjects) {
  if (context == context_) return;
  ForgetContext();
  context_ = context;
  buffersWanted_ = bufferObjects;
}

void VertexBatch::ForgetContext() {
  // Deleting the context deletes its buffer objects, mapped or not.
  used_ = 0;
  indexCount_ = 0;
  runCount_ = 0;
  segments_.clear();
  if (inBuffers_) {
    arrays_ = Arrays{};
    capacity_ = 0;
  }
  inBuffers_ = false;
  vertexBuffer_ = indexBuffer_ = 0;
  context_ = nullptr;
  buffersWanted_ = false;
}

bool VertexBatch::MapBuffers() {
  const auto vertexBytes = static_cast<GLsizeiptr>(kVertexBytes);
  const auto indexBytes = static_cast<GLsizeiptr>(3 * kMaxVertices * sizeof(GLuint));
  if (!vertexBuffer_) {
    GLuint names[2] = {0, 0};
    glGenBuffers(2, names);
    vertexBuffer_ = names[0];
    indexBuffer_ = names[1];
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, vertexBytes, nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, nullptr, GL_STREAM_DRAW);
  }
  // The whole buffer is written anew: what it held may be thrown away, so
  // that mapping never waits for an earlier draw to read it.
  const GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  void* vertices = glMapBufferRange(GL_ARRAY_BUFFER, 0, vertexBytes, access);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  void* indices = vertices ? glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, access) : nullptr;
  if (!indices) {
    if (vertices) {
      glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
      glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    const GLuint names[2] = {vertexBuffer_, indexBuffer_};
    glDeleteBuffers(2, names);
    vertexBuffer_ = indexBuffer_ = 0;
    buffersWanted_ = false;
    // The errors the refusal left are the batch's, not the caller's.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  if (!indices) return false;
  auto* base = static_cast<unsigned char*>(vertices);
  arrays_.positions = reinterpret_cast<CPoint3f*>(base);
  arrays_.normals = reinterpret_cast<CUnitV3f*>(base + kNormalsAt);
  arrays_.colours = reinterpret_cast<CRGBf*>(base + kColoursAt);
  arrays_.indices = static_cast<GLuint*>(indices);
  capacity_ = kMaxVertices;
  inBuffers_ = true;
  return true;
}

bool VertexBatch::UnmapBuffers() {
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const bool vertices = glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const bool indices = glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER) == GL_TRUE;
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  arrays_ = Arrays{};
  inBuffers_ = false;
  capacity_ = 0;
  return vertices && indices;
}

bool VertexBatch::Writable(std::size_t vertices) {
  if (inBuffers_) {
    if (vertices <= capacity_) return true;
    // A pass larger than a batch, in an empty batch: into arrays of its own.
    UnmapBuffers();
  }
  if (used_ == 0 && vertices <= kMaxVertices && buffersWanted_ && MapBuffers()) return true;
  if (!ReserveOwn(vertices)) return false;
  arrays_ = {ownPositions_.get(), ownNormals_.get(), ownColours_.get(), ownIndices_.get()};
  capacity_ = ownCapacity_;
  return true;
}

bool VertexBatch::ReserveOwn(std::size_t vertices) {
  if (ownCapacity_ >= vertices) return true;
  if (used_ != 0) return false;
  try {
    auto positions = std::make_unique<CPoint3f[]>(vertices);
    auto normals = std::make_unique<CUnitV3f[]>(vertices);
    auto colours = std::make_unique<CRGBf[]>(vertices);
    auto indices = std::make_unique<GLuint[]>(3 * vertices);
    ownPositions_ = std::move(positions);
    ownNormals_ = std::move(normals);
    ownColours_ = std::move(colours);
    ownIndices_ = std::move(indices);
  } catch (const std::bad_alloc&) {
    return false;
  }
  ownCapacity_ = vertices;
  return true;
}

bool VertexBatch::ReserveRuns(std::size_t vertices) {
  if (runCapacity_ >= vertices) return true;
  if (runCount_ != 0) return false;
  try {
    auto runFirsts = std::make_unique<GLint[]>(vertices);
    auto runCounts = std::make_unique<GLsizei[]>(vertices);
    segments_.reserve(256);
    runFirsts_ = std::move(runFirsts);
    runCounts_ = std::move(runCounts);
  } catch (const std::bad_alloc&) {
    return false;
  }
  runCapacity_ = vertices;
  return true;
}

VertexBatch::Segment* VertexBatch::SegmentFor(const PassStyle& style, Draws draws) {
  if (!segments_.empty() && segments_.back().style == style && segments_.back().draws == draws) {
    return &segments_.back();
  }
  try {
    Segment segment;
    segment.style = style;
    segment.draws = draws;
    segment.firstVertex = static_cast<std::uint32_t>(used_);
    segment.firstIndex = static_cast<std::uint32_t>(indexCount_);
    segment.firstRun = static_cast<std::uint32_t>(runCount_);
    segments_.push_back(segment);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return &segments_.back();
}

namespace {

// The vertices of one pass as the immediate-mode calls would send them, each
// with the attribute `Kept` (a normal or a colour) current at it; returns how
// many points were not null.
template <class Kept>
std::size_t CopyVertices(int count, const CPoint3f* const* points, const CRGBf* const* colours,
                         const CUnitV3f* const* normals, CurrentAttribs& at, CPoint3f* position, Kept* kept) {
  std::size_t n = 0;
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
    const CPoint3f* p = points[i];
    if (!p) continue;
    position[n] = *p;
    if constexpr (std::is_same_v<Kept, CUnitV3f>) {
      kept[n] = at.normal;
    } else {
      kept[n] = at.colour;
    }
    ++n;
  }
  return n;
}

}  // namespace

bool VertexBatch::Add(const PassStyle& style, int count, const CPoint3f* const* points, const CRGBf* const* colours,
                      const CUnitV3f* const* normals, CurrentAttribs& current) {
  if (count <= 0) return true;
  const auto size = static_cast<std::size_t>(count);
  // A pass of more vertices than a batch holds is a batch of its own, in
  // arrays made large enough for it alone.
  if (used_ + size > kMaxVertices && (!segments_.empty() || size <= kMaxVertices)) return false;
  if (!Writable(std::max(size, kMaxVertices)) || !ReserveRuns(std::max(size, kMaxVertices))) return false;
  // The vertices go behind those of the batch; they count only once kept.
  const std::size_t first = used_;
  CurrentAttribs at = current;
  CPoint3f* position = arrays_.positions + first;
  const std::size_t n = style.lit
                            ? CopyVertices(count, points, colours, normals, at, position, arrays_.normals + first)
                            : CopyVertices(count, points, colours, normals, at, position, arrays_.colours + first);
  // A polygon of fewer than 3 vertices and a line strip of fewer than 2 draw
  // nothing; their vertices are not kept.
  const std::size_t least =
      style.kind == PassStyle::kPoints ? 1 : style.kind == PassStyle::kLineStrips ? 2 : 3;
  if (n < least) {
    current = at;
    return true;
  }
  Draws draws = Draws::kRuns;
  if (style.kind == PassStyle::kPoints) draws = Draws::kPoints;
  if (style.kind == PassStyle::kFilledPolygons) {
    draws = n == 3                    ? Draws::kTriangles
            : n == 4 && !style.smooth ? Draws::kQuads
                                      : Draws::kIndexedTriangles;
  }
  Segment* segment = SegmentFor(style, draws);
  if (!segment) return false;
  switch (draws) {
    case Draws::kTriangles:
    case Draws::kQuads:
      // The first vertex goes last (see Draws).
      std::rotate(position, position + 1, position + n);
      if (style.lit) {
        std::rotate(arrays_.normals + first, arrays_.normals + first + 1, arrays_.normals + first + n);
      } else {
        std::rotate(arrays_.colours + first, arrays_.colours + first + 1, arrays_.colours + first + n);
      }
      break;
    case Draws::kIndexedTriangles: {
      GLuint* index = arrays_.indices + indexCount_;
      const auto v0 = static_cast<GLuint>(first);
      for (GLuint i = 0; i + 2 < n; ++i, index += 3) {
        index[0] = v0 + i + 1;
        index[1] = v0 + i + 2;
        index[2] = v0;
      }
      indexCount_ += 3 * (n - 2);
      segment->indexCount += static_cast<std::uint32_t>(3 * (n - 2));
      break;
    }
    case Draws::kRuns:
      runFirsts_[runCount_] = static_cast<GLint>(first);
      runCounts_[runCount_] = static_cast<GLsizei>(n);
      ++runCount_;
      ++segment->runCount;
      break;
    case Draws::kPoints:
      break;
  }
  segment->vertexCount += static_cast<std::uint32_t>(n);
  used_ += n;
  current = at;
  return true;
}

void VertexBatch::DrawSegment(const Segment& segment, std::uintptr_t indices) {
  SetPassState(segment.style);
  if (segment.style.lit) {
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
  }
  const auto first = static_cast<GLint>(segment.firstVertex);
  const auto count = static_cast<GLsizei>(segment.vertexCount);
  switch (segment.draws) {
    case Draws::kTriangles:
      glDrawArrays(GL_TRIANGLES, first, count);
      break;
    case Draws::kQuads:
      glDrawArrays(GL_QUADS, first, count);
      break;
    case Draws::kIndexedTriangles:
      glDrawRangeElements(GL_TRIANGLES, segment.firstVertex, segment.firstVertex + segment.vertexCount - 1,
                          static_cast<GLsizei>(segment.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<const GLvoid*>(indices + segment.firstIndex * sizeof(GLuint)));
      break;
    case Draws::kRuns:
      glMultiDrawArrays(PassPrimitive(segment.style.kind), runFirsts_.get() + segment.firstRun,
                        runCounts_.get() + segment.firstRun, static_cast<GLsizei>(segment.runCount));
      break;
    case Draws::kPoints:
      glDrawArrays(GL_POINTS, first, count);
      break;
  }
  ClearPassState(segment.style);
}

std::size_t VertexBatch::Draw(const CurrentAttribs& current) {
  if (segments_.empty()) return 0;
  // From the buffer objects the arrays are offsets into them.
  Arrays from = arrays_;
  const bool buffers = inBuffers_;
  if (buffers) {
    // OpenGL may lose a mapped buffer's contents (and says so); the batch
    // is then not drawn rather than drawn from what is left.
    if (!UnmapBuffers()) {
      Discard();
      return 0;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    from.positions = nullptr;
    from.normals = reinterpret_cast<CUnitV3f*>(kNormalsAt);
    from.colours = reinterpret_cast<CRGBf*>(kColoursAt);
    from.indices = nullptr;
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, from.positions);
  glNormalPointer(GL_FLOAT, 0, from.normals);
  glColorPointer(3, GL_FLOAT, 0, from.colours);
  for (const Segment& segment : segments_) DrawSegment(segment, reinterpret_cast<std::uintptr_t>(from.indices));
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  if (buffers) {
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // What the immediate-mode calls would have left current.
  glColor3f(current.colour.r, current.colour.g, current.colour.b);
  glNormal3f(current.normal.x, current.normal.y, current.normal.z);
  const std::size_t copied = buffers ? 0 : used_;
  Discard();
  return copied;
}

void VertexBatch::Discard() {
  used_ = 0;
  indexCount_ = 0;
  runCount_ = 0;
  segments_.clear();
  if (ownCapacity_ > kMaxVertices) {
    // The arrays of a pass larger than a batch go; the usual size comes back
    // at the next pass.
    if (!inBuffers_) {
      arrays_ = Arrays{};
      capacity_ = 0;
    }
    ownPositions_.reset();
    ownNormals_.reset();
    ownColours_.reset();
    ownIndices_.reset();
    ownCapacity_ = 0;
  }
  if (runCapacity_ > kMaxVertices) {
    runFirsts_.reset();
    runCounts_.reset();
    runCapacity_ = 0;
  }
}

}  // namespace tgl
