// The 4x4 transform CXfm4x4f (products, rotations, inversion, point and vector
// mapping, archiving) and the transform stack CXfmStack4x4f with its lazily
// computed inverse and normal matrices, locks and per-frame user data.
#include "tarn/geometry.h"

#include <cmath>

#include "plat/archive.h"
#include "plat/debug.h"
#include "plat/except.h"

namespace tarn_detail {

// Keeps a row index within 0..3: a bad one asserts in debug builds and otherwise goes to the
// nearest row.
int RowIndex(int index) {
  ASSERT(index >= 0 && index < 4);
  if (index < 0) return 0;
  if (index > 3) return 3;
  return index;
}

}  // namespace tarn_detail

namespace {

// (a * b)[i][j] = sum over k of a[i][k] * b[k][j], accumulated from zero in
// order k = 0..3.
CXfm4x4f Product(const CXfm4x4f& a, const CXfm4x4f& b) {
  // Building the result in a local matrix lets callers assign it to one of the operands, as
  // operator*= and Concatenate do.
  CXfm4x4f r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[i][k] * b[k][j];
      r[i][j] = sum;
    }
  }
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------
// CXfm4x4f

CXfm4x4f operator*(const CXfm4x4f& a, const CXfm4x4f& b) { return Product(a, b); }

CXfm4x4f& CXfm4x4f::Identity() {
  *this = CXfm4x4f();
  return *this;
}

// Points are row vectors, so the translation sits in the last row. Multiplying on the right
// applies it after what the matrix already does.
CXfm4x4f& CXfm4x4f::Translate(float tx, float ty, float tz) {
  CXfm4x4f t;
  t.m_[3] = CPoint4f(tx, ty, tz, 1.0f);
  return *this *= t;
}

CXfm4x4f& CXfm4x4f::Scale(float sx, float sy, float sz) {
  CXfm4x4f s;
  s.m_[0].x = sx;
  s.m_[1].y = sy;
  s.m_[2].z = sz;
  return *this *= s;
}

CXfm4x4f& CXfm4x4f::Rotate(int axis, const CAngle& angle) {
  ASSERT(axis >= 0 && axis <= 2);
  if (axis < 0 || axis > 2) return *this;
  const float rad = angle.Get(CAngle::radians);
  const float c = std::cos(rad);
  const float s = std::sin(rad);
  CXfm4x4f r;
  switch (axis) {
    case 0:
      r.m_[1].y = r.m_[2].z = c;
      r.m_[2].y = s;
      r.m_[1].z = -s;
      break;
    case 1:
      r.m_[0].x = r.m_[2].z = c;
      r.m_[0].z = s;
      r.m_[2].x = -s;
      break;
    default:
      r.m_[0].x = r.m_[1].y = c;
      r.m_[1].x = s;
      r.m_[0].y = -s;
      break;
  }
  return *this *= r;
}

// The operands are the reverse of operator*=: b acts on a point before the existing transform, not
// after it.
CXfm4x4f& CXfm4x4f::Concatenate(const CXfm4x4f& b) {
  *this = Product(b, *this);
  return *this;
}

CXfm4x4f& CXfm4x4f::operator*=(const CXfm4x4f& b) {
  *this = Product(*this, b);
  return *this;
}

CXfm4x4f& CXfm4x4f::Transpose() {
  for (int i = 0; i < 4; ++i) {
    // Starting above the diagonal swaps each pair once; a full loop would swap everything back.
    for (int j = i + 1; j < 4; ++j) {
      const float t = m_[i][j];
      m_[i][j] = m_[j][i];
      m_[j][i] = t;
    }
  }
  return *this;
}

// Gauss-Jordan elimination: the steps that turn a into the identity turn b from the identity into
// the inverse. Work is done on copies, so a return of 0 leaves the matrix unchanged.
int CXfm4x4f::Invert(float tolerance) {
  CXfm4x4f a = *this;
  CXfm4x4f b;  // identity
  for (int i = 0; i < 4; ++i) {
    // Partial pivoting; ties keep the upper row.
    int p = i;
    float big = std::fabs(a.m_[i][i]);
    for (int k = i + 1; k < 4; ++k) {
      const float v = std::fabs(a.m_[k][i]);
      if (v > big) {
        big = v;
        p = k;
      }
    }
    // The limit is absolute, not relative to the matrix: with a tolerance of 1e-5, a uniform scale
    // of 1e-6 counts as singular although an inverse exists.
    if (big < tolerance) return 0;
    if (p != i) {
      const CPoint4f ta = a.m_[i];
      a.m_[i] = a.m_[p];
      a.m_[p] = ta;
      const CPoint4f tb = b.m_[i];
      b.m_[i] = b.m_[p];
      b.m_[p] = tb;
    }
    // Kept in a local because the loop overwrites a.m_[i][i] with 1 when j reaches i.
    const float pivot = a.m_[i][i];
    for (int j = 0; j < 4; ++j) {
      a.m_[i][j] /= pivot;
      b.m_[i][j] /= pivot;
    }
    for (int k = 0; k < 4; ++k) {
      if (k == i) continue;
      // Saved for the same reason: a.m_[k][i] becomes 0 part-way through the loop, while the later
      // columns and b still need the factor.
      const float f = a.m_[k][i];
      for (int j = 0; j < 4; ++j) {
        a.m_[k][j] -= f * a.m_[i][j];
        b.m_[k][j] -= f * b.m_[i][j];
      }
    }
  }
  *this = b;
  return 1;
}

// The fourth column is ignored and there is no division by w, so this suits affine transforms
// only. Each input is copied first, so out and in may be the same array.
void CXfm4x4f::Transform(CPoint3f* out, const CPoint3f* in, int count) const {
  const CPoint4f& r0 = m_[0];
  const CPoint4f& r1 = m_[1];
  const CPoint4f& r2 = m_[2];
  const CPoint4f& r3 = m_[3];
  for (int n = 0; n < count; ++n) {
    const CPoint3f p = in[n];
    out[n] = CPoint3f(p.x * r0.x + p.y * r1.x + p.z * r2.x + r3.x,
                      p.x * r0.y + p.y * r1.y + p.z * r2.y + r3.y,
                      p.x * r0.z + p.y * r1.z + p.z * r2.z + r3.z);
  }
}

// Directions skip the translation row and are not normalized afterwards, so a scale of 2 doubles
// their length.
void CXfm4x4f::Transform(CUnitV3f* out, const CUnitV3f* in, int count) const {
  const CPoint4f& r0 = m_[0];
  const CPoint4f& r1 = m_[1];
  const CPoint4f& r2 = m_[2];
  for (int n = 0; n < count; ++n) {
    const CUnitV3f v = in[n];
    out[n] = CUnitV3f(v.x * r0.x + v.y * r1.x + v.z * r2.x,
                      v.x * r0.y + v.y * r1.y + v.z * r2.y,
                      v.x * r0.z + v.y * r1.z + v.z * r2.z);
  }
}

void CXfm4x4f::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    for (const CPoint4f& row : m_) ar << row;
  } else {
    CXfm4x4f in;
    for (CPoint4f& row : in.m_) ar >> row;
    *this = in;
  }
}

// ---------------------------------------------------------------------------
// CXfmStack4x4f

CXfmStack4x4f::CXfmStack4x4f() : top_(plat::Allocate([] { return new Frame; })) {}

CXfmStack4x4f::~CXfmStack4x4f() {
  while (top_ != nullptr) {
    Frame* next = top_->next;
    // The destructor has no release function to call, so user data must be gone before the stack
    // is destroyed.
    ASSERT(top_->userData == nullptr);
    delete top_;
    top_ = next;
  }
}

// The new frame is linked only once it exists, so a failed allocation that throws leaves the stack
// as it was. Only the forward matrix is copied from the old top.
void CXfmStack4x4f::Push() {
  Frame* frame = plat::Allocate([] { return new Frame; });
  frame->forward = top_->forward;
  frame->next = top_;
  top_ = frame;
  ++depth_;
}

// Checks neither for a lock nor for the last frame; Pop and ClearToLock do that, since top_ must
// never become null.
void CXfmStack4x4f::RemoveTop(Release release) {
  Frame* frame = top_;
  if (frame->userData != nullptr && release != nullptr) frame->userData = release(frame->userData);
  top_ = frame->next;
  delete frame;
  --depth_;
}

void CXfmStack4x4f::Pop(Release release) {
  ASSERT(top_->next != nullptr);
  ASSERT(!top_->lock);
  if (top_->next == nullptr || top_->lock) return;
  RemoveTop(release);
}

CXfmStack4x4f& CXfmStack4x4f::Concatenate(const CXfm4x4f& m) {
  top_->forward.Concatenate(m);
  // The inverse and normal matrices are derived from forward, so Changed() has to follow its
  // modification here and in the operators below.
  Changed();
  return *this;
}

CXfmStack4x4f& CXfmStack4x4f::operator*=(const CXfm4x4f& m) {
  top_->forward *= m;
  Changed();
  return *this;
}

CXfmStack4x4f& CXfmStack4x4f::operator=(const CXfm4x4f& m) {
  top_->forward = m;
  Changed();
  return *this;
}

// Inverts on first use and keeps the result in the top frame, though the method is const. A
// singular matrix is marked valid as well as singular, so the failed inversion is not repeated.
// The pointer refers into the frame and must not outlive it.
const CXfm4x4f* CXfmStack4x4f::BackXfm() const {
  Frame* f = top_;
  if (!(f->flags & kBackValid)) {
    f->back = f->forward;
    if (!f->back.Invert(TarnTolerance)) f->flags |= kSingular;
    f->flags |= kBackValid;
  }
  return (f->flags & kSingular) ? nullptr : &f->back;
}

// Normals need the transposed inverse to stay perpendicular to surfaces under uneven scaling. When
// no inverse exists, BackXfm has set kSingular, which makes the result null.
const CXfm4x4f* CXfmStack4x4f::NormalXfm() const {
  Frame* f = top_;
  if (!(f->flags & kNormalValid)) {
    if (const CXfm4x4f* back = BackXfm()) {
      f->normal = *back;
      f->normal.Transpose();
    }
    f->flags |= kNormalValid;
  }
  return (f->flags & kSingular) ? nullptr : &f->normal;
}

// The inverse of the normal matrix is simply the transposed forward matrix, so this works for a
// singular transform too and never returns null.
const CXfm4x4f* CXfmStack4x4f::NormalBackXfm() const {
  Frame* f = top_;
  if (!(f->flags & kNormalBackValid)) {
    f->normalBack = f->forward;
    f->normalBack.Transpose();
    f->flags |= kNormalBackValid;
  }
  return &f->normalBack;
}

int CXfmStack4x4f::NormalXfm(CUnitV3f* out, const CUnitV3f* in, int count) const {
  const CXfm4x4f* m = NormalXfm();
  if (m == nullptr) return 0;
  m->Transform(out, in, count);
  return 1;
}

int CXfmStack4x4f::PointBackXfm(CPoint3f* out, const CPoint3f* in, int count) const {
  const CXfm4x4f* m = BackXfm();
  if (m == nullptr) return 0;
  m->Transform(out, in, count);
  return 1;
}

int CXfmStack4x4f::VectorBackXfm(CUnitV3f* out, const CUnitV3f* in, int count) const {
  const CXfm4x4f* m = BackXfm();
  if (m == nullptr) return 0;
  m->Transform(out, in, count);
  return 1;
}

int CXfmStack4x4f::NormalBackXfm(CUnitV3f* out, const CUnitV3f* in, int count) const {
  NormalBackXfm()->Transform(out, in, count);
  return 1;
}

// Locking a frame that is already locked returns its present key. Key 0 is never given out,
// because ClearToLock takes it to mean the whole stack.
DWORD CXfmStack4x4f::Lock() {
  ASSERT(!top_->lock);
  if (top_->lock) return top_->key;
  // Keys come from a counter of the stack; after it wraps, skip 0 and any key
  // still held by a living frame.
  DWORD key;
  bool taken;
  do {
    key = ++lastKey_;
    taken = key == 0;
    for (const Frame* f = top_->next; f != nullptr && !taken; f = f->next) taken = f->key == key;
  } while (taken);
  top_->lock = 1;
  top_->key = key;
  return key;
}

// Key 0 unwinds to the bottom frame and resets it to identity, but stops with 0 at a locked frame,
// by then having removed those above it. Any other key unwinds to the frame holding it, whose
// matrix stays as it is.
int CXfmStack4x4f::ClearToLock(DWORD key, int unlock, Release release) {
  if (key == 0) {
    for (;;) {
      ASSERT(!top_->lock);
      if (top_->lock) return 0;
      if (top_->next == nullptr) {
        top_->forward.Identity();
        Changed();
        return 1;
      }
      RemoveTop(release);
    }
  }

  // The search comes before any removal, so an unknown key leaves the stack untouched.
  const Frame* keyed = top_;
  while (keyed != nullptr && !(keyed->lock && keyed->key == key)) keyed = keyed->next;
  ASSERT(keyed != nullptr);
  if (keyed == nullptr) return 0;

  while (top_ != keyed) RemoveTop(release);
  if (unlock) {
    top_->lock = 0;
    top_->key = 0;
  }
  return 1;
}

int CXfmStack4x4f::Depth() const { return depth_; }
