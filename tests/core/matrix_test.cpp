// CXfm4x4f (composition order, rotations, inversion, mapping, archive layout)
// and CXfmStack4x4f (frames, cached inverse and normal matrices, user data,
// locks and ClearToLock).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "plat/afx.h"
#include "tarn/geometry.h"

// Readable failure messages for the types compared below.
static void PrintTo(const CPoint3f& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}
static void PrintTo(const CUnitV3f& v, std::ostream* os) {
  *os << "<" << v.x << ", " << v.y << ", " << v.z << ">";
}
static void PrintTo(const CPoint4f& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ", " << p.z << ", " << p.w << ")";
}
static void PrintTo(const CXfm4x4f& m, std::ostream* os) {
  for (int i = 0; i < 4; ++i) PrintTo(m[i], os);
}

namespace {

// A matrix whose elements are all different: m[i][j] = base + 4i + j, with a
// few made fractional.
CXfm4x4f Filled(float base = 1.0f) {
  CXfm4x4f m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      m[i][j] = base + static_cast<float>(4 * i + j) + (i == j ? 0.5f : 0.0f);
  return m;
}

// m[i][j] = 1 + 4i + j: rows in arithmetic progression, so of rank 2.
CXfm4x4f Progression() {
  CXfm4x4f m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = static_cast<float>(1 + 4 * i + j);
  return m;
}

// An invertible matrix with rotation, non-uniform scale and translation.
CXfm4x4f General() {
  CXfm4x4f m;
  m.Rotate(0, CAngle(CAngle::degrees, 30))
      .Scale(2, 3, 0.5f)
      .Rotate(2, CAngle(CAngle::degrees, -70));
  return m.Translate(4, -5, 6);
}

void ExpectNear(const CXfm4x4f& a, const CXfm4x4f& b, float tol = 1e-5f) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a[i][j], b[i][j], tol) << "[" << i << "][" << j << "]";
}

CPoint3f Map(const CXfm4x4f& m, const CPoint3f& p) {
  CPoint3f out;
  m.Transform(&out, &p, 1);
  return out;
}

CUnitV3f Map(const CXfm4x4f& m, const CUnitV3f& v) {
  CUnitV3f out;
  m.Transform(&out, &v, 1);
  return out;
}

void ExpectNear(const CPoint3f& p, const CPoint3f& q, float tol = 1e-5f) {
  EXPECT_NEAR(p.x, q.x, tol);
  EXPECT_NEAR(p.y, q.y, tol);
  EXPECT_NEAR(p.z, q.z, tol);
}

void ExpectNear(const CUnitV3f& p, const CUnitV3f& q, float tol = 1e-5f) {
  EXPECT_NEAR(p.x, q.x, tol);
  EXPECT_NEAR(p.y, q.y, tol);
  EXPECT_NEAR(p.z, q.z, tol);
}

// ---------------------------------------------------------------------------
// CXfm4x4f

TEST(Xfm4x4, NewMatrixIsTheIdentityAndIdentityResets) {
  CXfm4x4f m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(m[i][j], i == j ? 1.0f : 0.0f);
  CXfm4x4f f = Filled();
  EXPECT_EQ(&f.Identity(), &f);
  EXPECT_EQ(f, CXfm4x4f());
}

TEST(Xfm4x4, TranslateMovesPointsButNotVectors) {
  CXfm4x4f m;
  m.Translate(1, 2, 3);
  EXPECT_EQ(m[3], CPoint4f(1, 2, 3, 1));
  EXPECT_EQ(Map(m, CPoint3f(0, 0, 0)), CPoint3f(1, 2, 3));
  EXPECT_EQ(Map(m, CPoint3f(1, 1, 1)), CPoint3f(2, 3, 4));
  EXPECT_EQ(Map(m, CUnitV3f(1, 0, 0)), CUnitV3f(1, 0, 0));
}

TEST(Xfm4x4, CompositionOrder) {
  // Translate then Scale: the scale acts after the translation.
  CXfm4x4f after;
  after.Translate(1, 0, 0).Scale(2, 2, 2);
  EXPECT_EQ(Map(after, CPoint3f(0, 0, 0)), CPoint3f(2, 0, 0));

  // Concatenate puts the scale first.
  CXfm4x4f scale;
  scale.Scale(2, 2, 2);
  CXfm4x4f before;
  before.Translate(1, 0, 0).Concatenate(scale);
  EXPECT_EQ(Map(before, CPoint3f(0, 0, 0)), CPoint3f(1, 0, 0));
  EXPECT_EQ(Map(before, CPoint3f(1, 0, 0)), CPoint3f(3, 0, 0));

  // a *= b is a * b, a.Concatenate(b) is b * a; either operand may be this.
  const CXfm4x4f a = General();
  const CXfm4x4f b = Filled();
  CXfm4x4f ab = a;
  ab *= b;
  EXPECT_EQ(ab, a * b);
  CXfm4x4f ba = a;
  ba.Concatenate(b);
  EXPECT_EQ(ba, b * a);
  CXfm4x4f sq = b;
  sq *= sq;
  EXPECT_EQ(sq, b * b);
  CXfm4x4f sq2 = b;
  sq2.Concatenate(sq2);
  EXPECT_EQ(sq2, b * b);

  // Mapping through a * b is mapping through a, then through b.
  const CPoint3f p(0.5f, -2, 3);
  ExpectNear(Map(a * General(), p), Map(General(), Map(a, p)), 1e-3f);

  // The product's elements, written out for one pair.
  CXfm4x4f x, y;
  x[0] = CPoint4f(1, 2, 0, 0);
  x[1] = CPoint4f(0, 1, 0, 0);
  y[0] = CPoint4f(1, 0, 0, 0);
  y[1] = CPoint4f(3, 1, 0, 0);
  const CXfm4x4f xy = x * y;
  EXPECT_EQ(xy[0], CPoint4f(7, 2, 0, 0));
  EXPECT_EQ(xy[1], CPoint4f(3, 1, 0, 0));
}

TEST(Xfm4x4, RotateAboutEachAxis) {
  const CAngle quarter(CAngle::degrees, 90);
  const struct {
    int axis;
    CPoint3f in, out;
  } cases[] = {
      {2, {1, 0, 0}, {0, -1, 0}}, {2, {0, 1, 0}, {1, 0, 0}},  {2, {0, 0, 1}, {0, 0, 1}},
      {0, {0, 1, 0}, {0, 0, -1}}, {0, {0, 0, 1}, {0, 1, 0}},  {0, {1, 0, 0}, {1, 0, 0}},
      {1, {1, 0, 0}, {0, 0, 1}},  {1, {0, 0, 1}, {-1, 0, 0}}, {1, {0, 1, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    CXfm4x4f m;
    m.Rotate(c.axis, quarter);
    ExpectNear(Map(m, c.in), c.out, 1e-6f);
  }

  // A general angle: (1, 0, 0) goes to (cos, -sin, 0) about z.
  CXfm4x4f m;
  m.Rotate(2, CAngle(CAngle::radians, 0.5f));
  ExpectNear(Map(m, CPoint3f(1, 0, 0)), CPoint3f(std::cos(0.5f), -std::sin(0.5f), 0), 1e-6f);

  // The rotation is applied after what the matrix already does.
  CXfm4x4f tr;
  tr.Translate(1, 0, 0).Rotate(2, quarter);
  ExpectNear(Map(tr, CPoint3f(0, 0, 0)), CPoint3f(0, -1, 0), 1e-6f);
}

TEST(Xfm4x4, RotateAboutAnUnknownAxisIsReportedAndIgnored) {
  plat::AssertCapture cap;
  CXfm4x4f m = Filled();
  EXPECT_EQ(&m.Rotate(3, CAngle(CAngle::degrees, 30)), &m);
  m.Rotate(-1, CAngle(CAngle::degrees, 30));
  EXPECT_EQ(m, Filled());
  ASSERT_EQ(cap.Count(), 2u);
  EXPECT_EQ(cap.Reports()[0].file, "matrix");
}

TEST(Xfm4x4, Transpose) {
  CXfm4x4f m = Filled();
  m.Transpose();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(m[i][j], Filled()[j][i]);
  m.Transpose();
  EXPECT_EQ(m, Filled());
}

TEST(Xfm4x4, Invert) {
  CXfm4x4f s;
  s.Scale(2, 4, 8);
  EXPECT_EQ(s.Invert(TarnTolerance), 1);
  CXfm4x4f diag;
  diag.Scale(0.5f, 0.25f, 0.125f);
  EXPECT_EQ(s, diag);

  // A general matrix times its inverse is the identity, both ways round.
  const CXfm4x4f g = General();
  CXfm4x4f inv = g;
  ASSERT_EQ(inv.Invert(TarnTolerance), 1);
  ExpectNear(g * inv, CXfm4x4f());
  ExpectNear(inv * g, CXfm4x4f());

  // Zeros on the diagonal need pivoting: a cyclic permutation with translation.
  CXfm4x4f perm;
  perm[0] = CPoint4f(0, 1, 0, 0);
  perm[1] = CPoint4f(0, 0, 1, 0);
  perm[2] = CPoint4f(1, 0, 0, 0);
  perm[3] = CPoint4f(5, 6, 7, 1);
  CXfm4x4f pinv = perm;
  ASSERT_EQ(pinv.Invert(TarnTolerance), 1);
  ExpectNear(perm * pinv, CXfm4x4f(), 1e-6f);
  ExpectNear(Map(pinv, Map(perm, CPoint3f(1, 2, 3))), CPoint3f(1, 2, 3), 1e-5f);
}

TEST(Xfm4x4, InvertRefusesSmallPivotsAndLeavesTheMatrix) {
  const float below = std::nextafter(1e-5f, 0.0f);
  const struct {
    CXfm4x4f m;
    float tolerance;
    int result;
  } cases[] = {
      {CXfm4x4f().Scale(1e-5f, 1, 1), TarnTolerance, 1},  // pivot equal to the tolerance
      {CXfm4x4f().Scale(1, below, 1), TarnTolerance, 0},
      {CXfm4x4f().Scale(1, 1, 0), TarnTolerance, 0},
      {CXfm4x4f().Scale(0.5f, 1, 1), 0.6f, 0},  // the caller's tolerance counts
      {CXfm4x4f().Scale(0.5f, 1, 1), 0.5f, 1},
      {Progression(), TarnTolerance, 0},  // rank 2
  };
  for (const auto& c : cases) {
    CXfm4x4f m = c.m;
    EXPECT_EQ(m.Invert(c.tolerance), c.result);
    if (c.result == 0) {
      EXPECT_EQ(m, c.m);
    }
  }

  CXfm4x4f zeroRow = General();
  zeroRow[1] = CPoint4f(0, 0, 0, 0);
  const CXfm4x4f before = zeroRow;
  EXPECT_EQ(zeroRow.Invert(TarnTolerance), 0);
  EXPECT_EQ(zeroRow, before);
}

TEST(Xfm4x4, TransformArraysInPlace) {
  const CXfm4x4f g = General();
  CPoint3f pts[3] = {{1, 2, 3}, {-1, 0, 4}, {0, 0, 0}};
  CPoint3f expected[3];
  for (int i = 0; i < 3; ++i) {
    const CPoint3f& p = pts[i];
    expected[i] = CPoint3f(p.x * g[0].x + p.y * g[1].x + p.z * g[2].x + g[3].x,
                           p.x * g[0].y + p.y * g[1].y + p.z * g[2].y + g[3].y,
                           p.x * g[0].z + p.y * g[1].z + p.z * g[2].z + g[3].z);
  }
  g.Transform(pts, pts, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pts[i], expected[i]) << i;

  CUnitV3f vecs[2] = {{1, 0, 0}, {0, 2, -1}};
  const CUnitV3f vexp[2] = {{g[0].x, g[0].y, g[0].z},
                            {2 * g[1].x - g[2].x, 2 * g[1].y - g[2].y, 2 * g[1].z - g[2].z}};
  g.Transform(vecs, vecs, 2);
  ExpectNear(vecs[0], vexp[0], 1e-6f);
  ExpectNear(vecs[1], vexp[1], 1e-6f);

  // Column 3 is never used to divide.
  CXfm4x4f w;
  w[0].w = 5;
  w[3].w = 3;
  EXPECT_EQ(Map(w, CPoint3f(1, 2, 3)), CPoint3f(1, 2, 3));

  CPoint3f untouched(7, 7, 7);
  g.Transform(&untouched, &untouched, 0);
  EXPECT_EQ(untouched, CPoint3f(7, 7, 7));
}

TEST(Xfm4x4, RowIndexOutOfRangeIsReportedAndClamped) {
  plat::AssertCapture cap;
  CXfm4x4f m = Filled();
  const CXfm4x4f& cm = m;
  EXPECT_EQ(cm[4], Filled()[3]);
  EXPECT_EQ(cm[-2], Filled()[0]);
  m[9] = CPoint4f(0, 0, 0, 0);
  EXPECT_EQ(m[3], CPoint4f(0, 0, 0, 0));
  ASSERT_EQ(cap.Count(), 3u);
  EXPECT_EQ(cap.Reports()[0].file, "matrix");
}

TEST(Xfm4x4, SerializeWritesSixtyFourBytesRowByRow) {
  const CXfm4x4f m = Filled(0.25f);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    CXfm4x4f copy = m;
    copy.Serialize(ar);
    ar.Close();
  }
  ASSERT_EQ(file.GetLength(), 64u);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      std::uint32_t u = 0;
      for (int b = 0; b < 4; ++b)
        u |= static_cast<std::uint32_t>(file.Data()[16 * i + 4 * j + b]) << (8 * b);
      EXPECT_EQ(u, std::bit_cast<std::uint32_t>(m[i][j])) << i << " " << j;
    }
  }

  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    CXfm4x4f back;
    back.Serialize(ar);
    EXPECT_EQ(back, m);
  }

  // A short stream throws and leaves the matrix as it was.
  CMemFile shortFile;
  shortFile.Write(file.Data(), 60);
  shortFile.SeekToBegin();
  CArchive ar(&shortFile, CArchive::load);
  CXfm4x4f target = General();
  EXPECT_THROW(target.Serialize(ar), CArchiveException);
  EXPECT_EQ(target, General());
}

// ---------------------------------------------------------------------------
// CXfmStack4x4f

// Release functions that count their calls and clear the cell.
int g_released = 0;
void* CountRelease(void*) {
  ++g_released;
  return nullptr;
}

TEST(XfmStack, NewStackHasOneIdentityFrame) {
  CXfmStack4x4f stack;
  EXPECT_EQ(stack.Depth(), 1);
  EXPECT_EQ(*stack.Xfm(), CXfm4x4f());
  const CXfm4x4f& top = stack;
  EXPECT_EQ(&top, stack.Xfm());
  EXPECT_EQ(stack.UserData(), nullptr);
  EXPECT_FALSE(stack.IsLocked());
  ASSERT_NE(stack.BackXfm(), nullptr);
  EXPECT_EQ(*stack.BackXfm(), CXfm4x4f());
}

TEST(XfmStack, PushCopiesTheTopAndPopRestoresIt) {
  CXfmStack4x4f stack;
  stack = CXfm4x4f().Translate(1, 2, 3);
  int data = 0;
  stack.UserData(&data);
  stack.Push();
  EXPECT_EQ(stack.Depth(), 2);
  EXPECT_EQ(*stack.Xfm(), CXfm4x4f().Translate(1, 2, 3));
  EXPECT_EQ(stack.UserData(), nullptr);  // user data is per frame
  stack *= CXfm4x4f().Scale(2, 2, 2);
  CPoint3f p(1, 1, 1);
  stack.PointXfm(&p, &p, 1);
  EXPECT_EQ(p, CPoint3f(4, 6, 8));
  stack.Pop(nullptr);
  EXPECT_EQ(stack.Depth(), 1);
  EXPECT_EQ(*stack.Xfm(), CXfm4x4f().Translate(1, 2, 3));
  EXPECT_EQ(stack.UserData(), &data);
  stack.UserData(nullptr);
}

TEST(XfmStack, ChangesComposeLikeTheMatrix) {
  const CXfm4x4f a = General();
  const CXfm4x4f b = Filled();
  CXfmStack4x4f stack;
  stack = a;
  EXPECT_EQ(&(stack *= b), &stack);
  EXPECT_EQ(*stack.Xfm(), a * b);
  stack = a;
  EXPECT_EQ(&stack.Concatenate(b), &stack);
  EXPECT_EQ(*stack.Xfm(), b * a);
  EXPECT_EQ(&(stack = b), &stack);
  EXPECT_EQ(*stack.Xfm(), b);

  CUnitV3f v(1, 0, 0);
  stack.VectorXfm(&v, &v, 1);
  EXPECT_EQ(v, CUnitV3f(b[0].x, b[0].y, b[0].z));
}

TEST(XfmStack, InverseAndNormalMatrices) {
  CXfmStack4x4f stack;
  stack = General();
  CXfm4x4f inv = General();
  ASSERT_EQ(inv.Invert(TarnTolerance), 1);
  ASSERT_NE(stack.BackXfm(), nullptr);
  EXPECT_EQ(*stack.BackXfm(), inv);
  CXfm4x4f normal = inv;
  normal.Transpose();
  ASSERT_NE(stack.NormalXfm(), nullptr);
  EXPECT_EQ(*stack.NormalXfm(), normal);
  CXfm4x4f normalBack = General();
  normalBack.Transpose();
  EXPECT_EQ(*stack.NormalBackXfm(), normalBack);

  // Points back through the inverse.
  CPoint3f p(1, -2, 3);
  stack.PointXfm(&p, &p, 1);
  EXPECT_EQ(stack.PointBackXfm(&p, &p, 1), 1);
  ExpectNear(p, CPoint3f(1, -2, 3), 1e-4f);
  CUnitV3f v(0, 1, 0);
  stack.VectorXfm(&v, &v, 1);
  EXPECT_EQ(stack.VectorBackXfm(&v, &v, 1), 1);
  ExpectNear(v, CUnitV3f(0, 1, 0), 1e-5f);

  // A normal stays perpendicular to the surface under a non-uniform scale.
  stack = CXfm4x4f().Scale(2, 1, 1);
  CUnitV3f n(1, 1, 0);  // normal of the plane x + y = c
  EXPECT_EQ(stack.NormalXfm(&n, &n, 1), 1);
  EXPECT_EQ(n, CUnitV3f(0.5f, 1, 0));  // not re-normalized
  CUnitV3f t(1, -1, 0);  // a tangent of that plane
  stack.VectorXfm(&t, &t, 1);
  EXPECT_FLOAT_EQ(Dot(n, t), 0.0f);
  CUnitV3f nb(1, 1, 0);
  EXPECT_EQ(stack.NormalBackXfm(&nb, &nb, 1), 1);
  EXPECT_EQ(nb, CUnitV3f(2, 1, 0));
}

TEST(XfmStack, SingularTopRefusesEveryInverseOperation) {
  CXfmStack4x4f stack;
  stack = CXfm4x4f().Scale(0, 1, 1);
  EXPECT_EQ(stack.BackXfm(), nullptr);
  EXPECT_EQ(stack.NormalXfm(), nullptr);
  EXPECT_EQ(stack.BackXfm(), nullptr);  // asked again, from the cache

  CPoint3f p(1, 2, 3);
  CUnitV3f v(1, 2, 3);
  EXPECT_EQ(stack.PointBackXfm(&p, &p, 1), 0);
  EXPECT_EQ(stack.VectorBackXfm(&v, &v, 1), 0);
  EXPECT_EQ(stack.NormalXfm(&v, &v, 1), 0);
  EXPECT_EQ(p, CPoint3f(1, 2, 3));
  EXPECT_EQ(v, CUnitV3f(1, 2, 3));

  ASSERT_NE(stack.NormalBackXfm(), nullptr);
  EXPECT_EQ(stack.NormalBackXfm(&v, &v, 1), 1);
  EXPECT_EQ(v, CUnitV3f(0, 2, 3));

  // The forward operations are unaffected.
  stack.PointXfm(&p, &p, 1);
  EXPECT_EQ(p, CPoint3f(0, 2, 3));
}

TEST(XfmStack, EveryChangeInvalidatesTheCaches) {
  const CXfm4x4f two = CXfm4x4f().Scale(2, 2, 2);
  const CXfm4x4f half = CXfm4x4f().Scale(0.5f, 0.5f, 0.5f);
  const CXfm4x4f four = CXfm4x4f().Scale(4, 4, 4);
  const CXfm4x4f quarter = CXfm4x4f().Scale(0.25f, 0.25f, 0.25f);
  const CXfm4x4f singular = CXfm4x4f().Scale(1, 0, 1);

  CXfmStack4x4f stack;
  // Read every cache, then change the matrix in each way in turn.
  auto readAll = [&] {
    (void)stack.BackXfm();
    (void)stack.NormalXfm();
    (void)stack.NormalBackXfm();
  };
  auto expectInverse = [&](const CXfm4x4f& forward, const CXfm4x4f& inverse) {
    EXPECT_EQ(*stack.Xfm(), forward);
    ASSERT_NE(stack.BackXfm(), nullptr);
    EXPECT_EQ(*stack.BackXfm(), inverse);
    ASSERT_NE(stack.NormalXfm(), nullptr);
    EXPECT_EQ(*stack.NormalXfm(), inverse);  // diagonal: its own transpose
    EXPECT_EQ(*stack.NormalBackXfm(), forward);
  };

  readAll();
  stack = two;
  expectInverse(two, half);
  readAll();
  stack *= two;
  expectInverse(four, quarter);
  readAll();
  stack.Concatenate(half);
  expectInverse(two, half);

  // Becoming singular and recovering.
  readAll();
  stack = singular;
  EXPECT_EQ(stack.BackXfm(), nullptr);
  EXPECT_EQ(stack.NormalXfm(), nullptr);
  stack = two;
  expectInverse(two, half);

  // A pushed frame has caches of its own; popping brings back the lower ones.
  stack.Push();
  expectInverse(two, half);
  stack *= two;
  expectInverse(four, quarter);
  stack.Pop(nullptr);
  expectInverse(two, half);

  // Clearing resets the bottom frame to the identity, caches included.
  readAll();
  EXPECT_EQ(stack.ClearToLock(0, 0, nullptr), 1);
  expectInverse(CXfm4x4f(), CXfm4x4f());
}

TEST(XfmStack, PopRefusesTheBottomAndLockedFrames) {
  CXfmStack4x4f stack;
  stack = CXfm4x4f().Translate(1, 0, 0);
  {
    plat::AssertCapture cap;
    stack.Pop(CountRelease);
    EXPECT_EQ(stack.Depth(), 1);
    EXPECT_EQ(*stack.Xfm(), CXfm4x4f().Translate(1, 0, 0));
    ASSERT_EQ(cap.Count(), 1u);
    EXPECT_EQ(cap.Reports()[0].file, "matrix");
  }

  stack.Push();
  const DWORD key = stack.Lock();
  {
    plat::AssertCapture cap;
    stack.Pop(nullptr);
    EXPECT_EQ(stack.Depth(), 2);
    EXPECT_TRUE(stack.IsLocked());
    EXPECT_EQ(cap.Count(), 1u);
  }
  EXPECT_EQ(stack.ClearToLock(key, 1, nullptr), 1);
  stack.Pop(nullptr);
  EXPECT_EQ(stack.Depth(), 1);
}

// Records the user data it is given.
struct Tracker {
  static void* Release(void* p) {
    released.push_back(p);
    return nullptr;
  }
  static inline std::vector<void*> released;
};

TEST(XfmStack, PopReleasesUserDataOnlyWhenThereIsSome) {
  Tracker::released.clear();
  int a = 0, b = 0;
  CXfmStack4x4f stack;
  stack.Push();
  stack.UserData(&a);
  stack.Push();
  stack.Push();
  stack.UserData(&b);
  stack.Push();  // no user data

  stack.Pop(Tracker::Release);
  EXPECT_TRUE(Tracker::released.empty());
  stack.Pop(Tracker::Release);
  ASSERT_EQ(Tracker::released.size(), 1u);
  EXPECT_EQ(Tracker::released[0], &b);
  stack.Pop(nullptr);  // nothing to release
  EXPECT_EQ(stack.UserData(), &a);
  stack.Pop(Tracker::Release);
  ASSERT_EQ(Tracker::released.size(), 2u);
  EXPECT_EQ(Tracker::released[1], &a);
  EXPECT_EQ(stack.Depth(), 1);
}

TEST(XfmStack, LockKeysAreNonZeroAndDistinct) {
  CXfmStack4x4f stack;
  std::vector<DWORD> keys;
  keys.push_back(stack.Lock());
  for (int i = 0; i < 5; ++i) {
    stack.Push();
    keys.push_back(stack.Lock());
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_NE(keys[i], 0u);
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(keys[i], keys[j]);
  }

  // Locking again is reported and keeps the frame's key.
  plat::AssertCapture cap;
  EXPECT_EQ(stack.Lock(), keys.back());
  EXPECT_EQ(cap.Count(), 1u);
  cap.Clear();

  // Unlock everything down to the bottom, then unlock the bottom as well.
  EXPECT_EQ(stack.ClearToLock(keys[0], 1, nullptr), 1);
  EXPECT_EQ(stack.Depth(), 1);
  EXPECT_FALSE(stack.IsLocked());
  EXPECT_EQ(cap.Count(), 0u);
}

TEST(XfmStack, ClearToLockReturnsToTheKeyedFrame) {
  g_released = 0;
  int data[3] = {};
  CXfmStack4x4f stack;
  stack.Push();
  stack = CXfm4x4f().Translate(1, 2, 3);
  const DWORD key = stack.Lock();
  stack.Push();
  stack.UserData(&data[0]);
  stack.Push();
  stack.Push();
  stack.UserData(&data[1]);

  EXPECT_EQ(stack.ClearToLock(key, 1, CountRelease), 1);
  EXPECT_EQ(stack.Depth(), 2);
  EXPECT_FALSE(stack.IsLocked());
  EXPECT_EQ(*stack.Xfm(), CXfm4x4f().Translate(1, 2, 3));  // the keyed frame keeps its matrix
  EXPECT_EQ(g_released, 2);

  // unlock = 0 keeps the lock; frames locked on the way are removed too.
  const DWORD outer = stack.Lock();
  stack.Push();
  const DWORD inner = stack.Lock();
  stack.Push();
  stack.UserData(&data[2]);
  EXPECT_EQ(stack.ClearToLock(outer, 0, CountRelease), 1);
  EXPECT_EQ(stack.Depth(), 2);
  EXPECT_TRUE(stack.IsLocked());
  EXPECT_EQ(g_released, 3);

  // The inner key died with its frame: refused, reported, nothing changed.
  {
    plat::AssertCapture cap;
    EXPECT_EQ(stack.ClearToLock(inner, 1, CountRelease), 0);
    EXPECT_EQ(stack.Depth(), 2);
    EXPECT_TRUE(stack.IsLocked());
    ASSERT_EQ(cap.Count(), 1u);
    EXPECT_EQ(cap.Reports()[0].file, "matrix");
  }

  // A key that has been unlocked is no longer known either.
  EXPECT_EQ(stack.ClearToLock(outer, 1, nullptr), 1);
  {
    plat::AssertCapture cap;
    stack.Push();
    EXPECT_EQ(stack.ClearToLock(outer, 1, nullptr), 0);
    EXPECT_EQ(stack.Depth(), 3);
    EXPECT_EQ(cap.Count(), 1u);
  }
}

TEST(XfmStack, ClearEverythingStopsAtALockedFrame) {
  g_released = 0;
  int data[2] = {};
  CXfmStack4x4f stack;
  stack = CXfm4x4f().Scale(3, 3, 3);
  stack.UserData(&data[0]);  // the bottom frame's data stays
  stack.Push();
  const DWORD key = stack.Lock();
  stack.Push();
  stack.UserData(&data[1]);
  stack.Push();
  {
    plat::AssertCapture cap;
    EXPECT_EQ(stack.ClearToLock(0, 1, CountRelease), 0);
    EXPECT_EQ(stack.Depth(), 2);
    EXPECT_TRUE(stack.IsLocked());
    EXPECT_EQ(g_released, 1);
    ASSERT_EQ(cap.Count(), 1u);
    EXPECT_EQ(cap.Reports()[0].file, "matrix");
  }

  // Unlocked, the whole stack clears to one identity frame.
  EXPECT_EQ(stack.ClearToLock(key, 1, nullptr), 1);
  EXPECT_EQ(stack.ClearToLock(0, 0, CountRelease), 1);
  EXPECT_EQ(stack.Depth(), 1);
  EXPECT_EQ(*stack.Xfm(), CXfm4x4f());
  EXPECT_EQ(stack.UserData(), &data[0]);
  EXPECT_EQ(g_released, 1);
  stack.UserData(nullptr);

  // A locked bottom frame stops the clear as well.
  stack = CXfm4x4f().Scale(3, 3, 3);
  stack.Lock();
  plat::AssertCapture cap;
  EXPECT_EQ(stack.ClearToLock(0, 0, nullptr), 0);
  EXPECT_EQ(*stack.Xfm(), CXfm4x4f().Scale(3, 3, 3));
  EXPECT_EQ(cap.Count(), 1u);
}

TEST(XfmStack, DestroyingFramesWithUserDataIsReported) {
  int data = 0;
  plat::AssertCapture cap;
  {
    CXfmStack4x4f stack;
    stack.Push();
    stack.UserData(&data);
    stack.Push();
    stack.Push();
    stack.UserData(&data);
    stack.Lock();
  }
  ASSERT_EQ(cap.Count(), 2u);
  EXPECT_EQ(cap.Reports()[0].file, "matrix");
}

}  // namespace
