// The OpenGL device's vertex batch: consecutive primitive passes that share
// the device's OpenGL state (material, transform, lights, front faces) kept
// in vertex arrays of the device's own and drawn with a few array calls when
// that state is about to change, at the end of the scene, or when the arrays
// are full. The arrays keep their memory from batch to batch and from frame
// to frame, so that a primitive allocates nothing.
//
// Every pixel is the one the immediate-mode calls draw (glBegin, per vertex
// glColor3f / glNormal3f / glVertex3f, glEnd): the passes keep their order,
// filled polygons become the triangles OpenGL makes of a polygon itself
// (v[i+1], v[i+2], v[0], the first vertex last so that it gives a flat
// polygon its colour) in the same order, outline and vertex passes stay
// polygons drawn in line and point mode with their polygon offset, and every
// vertex carries the colour or normal that would have been current at its
// glVertex3f.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tarn/geometry.h"

namespace tgl {

// The colour and normal OpenGL would hold as current: what the last
// glColor3f and glNormal3f set.
struct CurrentAttribs {
  CRGBf colour{1.0f, 1.0f, 1.0f};
  CUnitV3f normal{0.0f, 0.0f, 1.0f};
};

// How one pass of a primitive is drawn.
struct PassStyle {
  enum Kind : std::uint8_t { kFilledPolygons, kPolygonOutlines, kPolygonVertices, kLineStrips, kPoints };
  Kind kind = kPoints;
  bool lit = false;     // lighting on: vertices carry normals; off: colours
  bool smooth = false;  // smooth shading, else flat
  bool operator==(const PassStyle& other) const {
    return kind == other.kind && lit == other.lit && smooth == other.smooth;
  }
};

// The state of one pass as the immediate-mode calls set it: polygon mode and
// polygon offset (outlines and vertex passes are pulled a little toward the
// eye, so that they pass the depth test over their own filled face),
// lighting and shading; and its undoing after the pass (the offset off,
// polygons filled again).
void SetPassState(const PassStyle& style);
void ClearPassState(const PassStyle& style);
// The mode of the pass's glBegin.
GLenum PassPrimitive(PassStyle::Kind kind);

class VertexBatch {
 public:
  // The most vertices one batch holds; a pass with more is a batch of its
  // own, in arrays made for it and given back after it is drawn.
  static constexpr std::size_t kMaxVertices = 1u << 16;

  VertexBatch() = default;
  VertexBatch(const VertexBatch&) = delete;
  VertexBatch& operator=(const VertexBatch&) = delete;

  bool Empty() const { return segments_.empty(); }
  std::size_t Vertices() const { return used_; }

  // The context the batch draws in (any token naming it), and whether its
  // OpenGL has buffer objects that can be mapped for writing (3.0 and
  // later). Where it has, the batch gathers its vertices and indices
  // straight into two buffer objects of that context, mapped while they
  // fill and unmapped to draw, so that OpenGL copies nothing out of the
  // device's memory; where it has not, or a buffer cannot be made or
  // mapped, the batch keeps them in arrays of its own. Called at the start
  // of every scene; the buffer objects of an earlier context are forgotten.
  void UseContext(const void* context, bool bufferObjects);
  // Whether the current context's OpenGL maps buffer objects (3.0 or later).
  static bool CurrentContextMapsBuffers();
  // The context is about to be deleted, with the buffer objects in it: the
  // batch forgets them, and what it holds.
  void ForgetContext();

  // Adds one pass of `count` vertices (a null point is left out, as
  // glVertex3f would not have been called for it). `current` holds what
  // OpenGL's current colour and normal would be before the pass and is
  // advanced as the per-vertex glColor3f and glNormal3f would advance them;
  // a null array or a null entry ends the use of its array. False when the
  // pass does not fit (the caller draws what the batch holds and adds it
  // again) or memory for the arrays runs out (the caller draws it with
  // immediate-mode calls); nothing is added then and `current` is as given.
  bool Add(const PassStyle& style, int count, const CPoint3f* const* points, const CRGBf* const* colours,
           const CUnitV3f* const* normals, CurrentAttribs& current);

  // Draws the passes in order, each in its style, and empties the batch.
  // Leaves OpenGL with polygons filled, no polygon offset, the client arrays
  // off and `current` as the current colour and normal. Returns how many
  // vertices were drawn from the batch's own arrays (none from buffer
  // objects).
  std::size_t Draw(const CurrentAttribs& current);
  // Empties the batch without drawing (a scene that ended without EndDraw).
  void Discard();

 private:
  // How a segment's vertices are drawn. OpenGL draws a filled polygon as
  // the triangles (v1, v2, v0), (v2, v3, v0), ..., and the pixels depend on
  // each triangle's first vertex, so the batch draws exactly those:
  // a polygon of three vertices as the triangle (v1, v2, v0); one of four,
  // flat shaded, as the quad (v1, v2, v3, v0), which OpenGL then cuts into
  // (v1, v2, v0) and (v2, v3, v0) (with smooth shading it cuts a quad
  // (a, b, c, d) into (a, b, c) and (a, c, d), and no order of the corners
  // gives the polygon's triangles); anything else as indexed triangles.
  enum class Draws : std::uint8_t { kTriangles, kQuads, kIndexedTriangles, kRuns, kPoints };
  struct Segment {
    PassStyle style;
    Draws draws = Draws::kPoints;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;  // indexed triangles
    std::uint32_t indexCount = 0;
    std::uint32_t firstRun = 0;  // outlines, vertex passes, line strips: one run per primitive
    std::uint32_t runCount = 0;
  };

  // Arrays for `vertices` vertices that Add can write into: the mapped
  // buffer objects where the batch uses them and the vertices fit, else the
  // batch's own arrays (kept when they hold as many already).
  bool Writable(std::size_t vertices);
  bool ReserveOwn(std::size_t vertices);
  // Makes (the first time) and maps the two buffer objects; false, with
  // the buffer objects given up for this context, when that fails.
  bool MapBuffers();
  // Unmaps them; false when OpenGL lost their contents meanwhile.
  bool UnmapBuffers();
  // The segment the next pass of this style and drawing goes into.
  Segment* SegmentFor(const PassStyle& style, Draws draws);
  // Draws one segment from the arrays set up by Draw; `indices` is the
  // address of the indices, or their offset in the index buffer object
  // when it is bound (an offset is no pointer: nothing is added to null).
  void DrawSegment(const Segment& segment, std::uintptr_t indices);
  // Run arrays for `vertices` vertices (one run per primitive at most).
  bool ReserveRuns(std::size_t vertices);

  // Per vertex its position and, for lit passes, the normal current at it,
  // for unlit ones the colour; a polygon of n vertices makes at most
  // 3 (n - 2) indices. Where Add writes them: the mapped buffer objects or
  // the batch's own arrays.
  struct Arrays {
    CPoint3f* positions = nullptr;
    CUnitV3f* normals = nullptr;
    CRGBf* colours = nullptr;
    GLuint* indices = nullptr;
  };
  Arrays arrays_;
  bool inBuffers_ = false;  // arrays_ are the mapped buffer objects
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::unique_ptr<CPoint3f[]> ownPositions_;
  std::unique_ptr<CUnitV3f[]> ownNormals_;
  std::unique_ptr<CRGBf[]> ownColours_;
  std::unique_ptr<GLuint[]> ownIndices_;
  std::size_t ownCapacity_ = 0;
  // The buffer objects: positions, normals and colours of kMaxVertices
  // vertices one after the other, and the indices.
  const void* context_ = nullptr;
  bool buffersWanted_ = false;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  std::size_t indexCount_ = 0;
  std::size_t runCapacity_ = 0;
  std::unique_ptr<GLint[]> runFirsts_;
  std::unique_ptr<GLsizei[]> runCounts_;
  std::size_t runCount_ = 0;
  std::vector<Segment> segments_;
};

}  // namespace tgl
