// Rotation angles: the decomposition inverts the construction from three
// rotations, in the ordinary case and at the gimbal lock either way; and the
// corner and face tables of a box.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "tarn/scp3d.h"

namespace {

// The order of the three turns is part of the definition, because rotations do not commute. The
// decomposition must return angles for exactly this order: x, then y, then z, in degrees.
CXfm4x4f Built(float x, float y, float z) {
  CXfm4x4f m;
  m.Rotate(0, CAngle(CAngle::degrees, x));
  m.Rotate(1, CAngle(CAngle::degrees, y));
  m.Rotate(2, CAngle(CAngle::degrees, z));
  return m;
}

// Compares only the upper 3 by 3 part, which holds the rotation.
void ExpectSameRotation(const CXfm4x4f& a, const CXfm4x4f& b, const char* what) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[r][c], b[r][c], 2e-5) << what << " [" << r << "][" << c << "]";
}

TEST(DecomposeRotation, InvertsTheConstruction) {
  struct Case {
    float x, y, z;
  };
  // All y angles lie strictly between -90 and 90. Only there are the three angles unique, apart
  // from whole turns, so that they can be compared directly.
  const Case cases[] = {
      {0, 0, 0},       {30, 20, 10},   {-45, 60, 120}, {170, -89, -170},
      {90, 45, 90},    {-120, -30, 5}, {0, 89.5f, 0},  {179, 0, -179},
  };
  for (const Case& c : cases) {
    // The start values of 1 show up if the decomposition leaves an angle unwritten.
    float x = 1, y = 1, z = 1;
    S3dDecomposeRotation(Built(c.x, c.y, c.z), x, y, z);
    EXPECT_NEAR(x, c.x, 2e-3) << c.x << " " << c.y << " " << c.z;
    EXPECT_NEAR(y, c.y, 2e-3) << c.x << " " << c.y << " " << c.z;
    EXPECT_NEAR(z, c.z, 2e-3) << c.x << " " << c.y << " " << c.z;
  }
}

TEST(DecomposeRotation, GimbalLockPutsTheWholeTurnIntoX) {
  // A quarter turn about y: m[0][2] is exactly 1.
  CXfm4x4f quarter;
  // Only two rows are replaced. Row 1 stays as the default constructor made it.
  quarter[0] = CPoint4f(0, 0, 1, 0);
  quarter[2] = CPoint4f(-1, 0, 0, 0);
  float x = 1, y = 1, z = 1;
  S3dDecomposeRotation(quarter, x, y, z);
  EXPECT_EQ(z, 0.0f);
  EXPECT_FLOAT_EQ(y, 90.0f);
  EXPECT_NEAR(x, 0.0f, 1e-4);

  struct Case {
    float x, y, z;
    float lockedX;  // x + z at +90, x - z at -90
  };
  // At the lock x and z turn about the same line, so only their sum or difference can be
  // recovered: 30 and 10 at +90 give 40, -20 and 50 at -90 give -70. The angles alone cannot match
  // the input, so the matrix is rebuilt and compared too.
  const Case cases[] = {{30, 90, 10, 40}, {-20, 90, 50, 30}, {30, -90, 10, 20}, {-20, -90, 50, -70}};
  for (const Case& c : cases) {
    const CXfm4x4f m = Built(c.x, c.y, c.z);
    S3dDecomposeRotation(m, x, y, z);
    EXPECT_EQ(z, 0.0f);
    EXPECT_NEAR(y, c.y, 1e-3);
    EXPECT_NEAR(x, c.lockedX, 1e-3) << c.x << " " << c.y << " " << c.z;
    ExpectSameRotation(Built(x, y, z), m, "rebuilt");
  }
}

TEST(DecomposeRotation, EveryRotationRoundTripsAsAMatrix) {
  // Beyond |y| = 90 the angles differ but the rotation is the same.
  for (float x : {-150.0f, 0.0f, 75.0f})
    for (float y : {-135.0f, -90.0f, 100.0f, 180.0f})
      for (float z : {-60.0f, 0.0f, 160.0f}) {
        // Each rotation has a second set of angles. For example, x, 100, z equals x + 180, 80, z +
        // 180, and the result must be the set with y within 90 degrees.
        const CXfm4x4f m = Built(x, y, z);
        float ax = 0, ay = 0, az = 0;
        S3dDecomposeRotation(m, ax, ay, az);
        EXPECT_LE(std::fabs(ay), 90.0f);
        ExpectSameRotation(Built(ax, ay, az), m, "rebuilt");
      }
}

TEST(BoxTables, CornersAndFacesCoverEveryEdgeOnce) {
  const CPoint3f minmax[2] = {CPoint3f(-1, -2, -3), CPoint3f(4, 5, 6)};
  CPoint3f corners[8];
  CPoint3f* faces[4][4];
  S3dBuildMinMax(corners, faces, minmax);
  const CPoint3f expected[8] = {{-1, -2, -3}, {4, -2, -3}, {-1, -2, 6}, {4, -2, 6},
                                {-1, 5, 6},   {4, 5, 6},   {-1, 5, -3}, {4, 5, -3}};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(corners[k].x, expected[k].x) << k;
    EXPECT_EQ(corners[k].y, expected[k].y) << k;
    EXPECT_EQ(corners[k].z, expected[k].z) << k;
  }
  // Each row is an open line of four corners with three edges, so four rows give the 12 edges of a
  // box. The row 4, 2, 3, 5 leaves out the edge from 5 back to 4, which the last row draws.
  const int indices[4][4] = {{4, 2, 3, 5}, {2, 0, 1, 3}, {0, 6, 7, 1}, {6, 4, 5, 7}};
  std::set<std::pair<long, long>> edges;
  for (int i = 0; i < 4; ++i) {
    // The faces hold addresses in the caller's corner array, so they are usable only while that
    // array exists.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(faces[i][j], &corners[indices[i][j]]) << i << " " << j;
    for (int j = 0; j < 3; ++j) {
      const long a = faces[i][j] - corners;
      const long b = faces[i][j + 1] - corners;
      // Neighbours on the polyline differ in one coordinate: an edge of the box.
      const CPoint3f& p = corners[a];
      const CPoint3f& q = corners[b];
      EXPECT_EQ((p.x != q.x) + (p.y != q.y) + (p.z != q.z), 1) << i << " " << j;
      // The smaller index goes first, so an edge drawn in the opposite direction counts as the
      // same edge.
      EXPECT_TRUE(edges.insert({std::min(a, b), std::max(a, b)}).second) << "edge drawn twice";
    }
  }
  EXPECT_EQ(edges.size(), 12u);
}

}  // namespace
