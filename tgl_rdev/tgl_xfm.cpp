// The OpenGL device's transform stack: frames with their records of axes and
// orientation, and the modelview matrix kept as the top frame followed by the
// view matrix.
#include "gl_dev.h"

#include <GL/gl.h>

namespace tgl {
namespace {

void LoadMatrix(const CXfm4x4f& m) {
  // Rows of a row-vector matrix are the columns OpenGL reads.
  GLfloat values[16];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) values[row * 4 + col] = m[row][col];
  glLoadMatrixf(values);
}

}  // namespace

void* CGLDev::FreeRecord(void* record) {
  delete static_cast<FrameRecord*>(record);
  return nullptr;
}

void CGLDev::LoadModelview() {
  FlushBatch();
  glMatrixMode(GL_MODELVIEW);
  LoadMatrix(*stack_.Xfm() * view_);
}

HRESULT CGLDev::PushXfm() {
  if (stack_.Depth() >= RDX_MAX_XFM_DEPTH) return E_OUTOFMEMORY;
  // Outside a scene a frame needs no record: nothing would free it, and only
  // drawing reads the axes and orientation a record holds.
  if (!brackets_.inDraw) {
    stack_.Push();
    return S_OK;
  }
  const FrameRecord* top = TopRecord();
  auto* record = new FrameRecord(top ? *top : FrameRecord{axes_, 0});
  try {
    stack_.Push();
  } catch (...) {
    delete record;
    throw;
  }
  stack_.UserData(record);
  return S_OK;
}

HRESULT CGLDev::PopXfm() {
  // The scene's locked frame stays: a pop too many is refused.
  if (stack_.IsLocked()) return E_FAIL;
  stack_.Pop(FreeRecord);
  LoadModelview();
  return S_OK;
}

HRESULT CGLDev::ConcatXfm(const CXfm4x4f* m) {
  if (!m) return E_POINTER;
  stack_.Concatenate(*m);
  LoadModelview();
  return S_OK;
}

HRESULT CGLDev::SetXfm(const CXfm4x4f* m) {
  if (!m) return E_POINTER;
  stack_ = *m;
  LoadModelview();
  return S_OK;
}

HRESULT CGLDev::PushAxes(const CUnitV3f* axes, WORD orientation) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  if (const HRESULT hr = PushXfm(); hr != S_OK) return hr;
  FrameRecord* record = TopRecord();
  if (axes) {
    // Undo the axes in force (on a copy), then turn to the new ones.
    CXfm4x4f undo = record->axes;
    undo.Transpose();
    CXfm4x4f turn;
    for (int i = 0; i < 3; ++i) turn[i] = CPoint4f(axes[i].x, axes[i].y, axes[i].z, 0.0f);
    stack_.Concatenate(undo);
    stack_.Concatenate(turn);
    record->axes = turn;
    LoadModelview();
  }
  record->orientation = orientation;
  FlushBatch();
  glFrontFace(GL_CW + orientation % 2);
  ApplyMaterial();
  return S_OK;
}

}  // namespace tgl
