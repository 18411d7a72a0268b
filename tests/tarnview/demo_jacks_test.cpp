// The jacks in tarnview's demo picture: the flag handles of the cube's jack
// and the four handles of the spot light's jack are drawn where the demo's
// camera sees them, in the jacks' yellow, and the spot light's figure in
// orange. Each handle's pixel is found by projecting it through the camera,
// checked against the mouse's hit test at that pixel.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../common/temp_file.h"
#include "demo_scene.h"
#include "plat/rect.h"
#include "tarn/camera.h"
#include "tarn/mouse.h"
#include "tarn/scp3d.h"

namespace {

namespace demo = tarnview::demo;
using tarn_test::TempPath;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Rgb {
  int r, g, b;
};

// The 32-bit bitmap file tarnview writes, read back pixel by pixel.
class Picture {
 public:
  explicit Picture(const TempPath& path) {
    std::ifstream in(path.path(), std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Complete() const { return bytes_.size() == 54u + 4u * kWidth * kHeight; }
  Rgb At(int x, int y) const {
    const size_t at = 54 + 4 * (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x));
    return {bytes_[at + 2], bytes_[at + 1], bytes_[at]};
  }
  // The pixels of the square of half-size `half` about (x, y) that have `colour`.
  int CountNear(const CPoint& p, int half, const CRGBf& colour) const {
    int count = 0;
    for (int y = p.y - half; y <= p.y + half; ++y) {
      for (int x = p.x - half; x <= p.x + half; ++x) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        const Rgb c = At(x, y);
        if (std::abs(c.r - Byte(colour.r)) <= 3 && std::abs(c.g - Byte(colour.g)) <= 3 &&
            std::abs(c.b - Byte(colour.b)) <= 3)
          ++count;
      }
    }
    return count;
  }

 private:
  static int Byte(float v) { return static_cast<int>(std::lround(v * 255)); }
  std::vector<unsigned char> bytes_;
};

CPoint3f World(const CXfm4x4f& xfm, const CPoint3f& local) {
  CPoint3f world;
  xfm.Transform(&world, &local, 1);
  return world;
}

// The pixel that sees a world point through the demo's perspective camera:
// the point in the camera's frame (the axis map is its own inverse here),
// divided by its depth from the eye.
CPoint Project(const CTarnCamera& camera, const CPoint3f& world) {
  const CUnitV3f* map = demo::kAxisMap;
  const CUnitV3f w(world.x, world.y, world.z);
  const CPoint3f c(Dot(w, map[0]), Dot(w, map[1]), Dot(w, map[2]));
  const float d = camera.EyeDistance();
  const CPoint3f eye = camera.Target() - camera.Eye() * d;
  const CUnitV3f q = c - eye;
  const float depth = Dot(q, camera.Eye());
  const float half = camera.Width() / 2;
  const float wx = Dot(q, camera.Side()) * d / (depth * half);
  const float wy = Dot(q, camera.Up()) * d / (depth * half * camera.Aspect());
  return CPoint(static_cast<int>(std::floor((wx + 1) * kWidth / 2)), static_cast<int>(std::floor((1 - wy) * kHeight / 2)));
}

// Whether the mouse at `pixel` (with a pick aperture of 1 pixel) hits `world`.
bool MouseHits(const CTarnCamera& camera, const CPoint& pixel, const CPoint3f& world) {
  CTarnMouse mouse{pixel};
  if (!mouse.PrepareWindow(CSize(kWidth, kHeight))) return false;
  camera.PrepareMouse(mouse, demo::kAxisMap, CTarnMouse::kRay | CTarnMouse::kFrustum);
  float dist = 0;
  return mouse.HitPoint(world, dist) != FALSE;
}

int RunTarnview(const std::string& arguments) {
  const std::string command =
      std::string("TARN_REGISTRY='") + TARN_BUILD_REGISTRY + "' '" + TARNVIEW + "' " + arguments + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DemoJacks, TheHandlesOfBothJacksAreDrawnWhereTheCameraSeesThem) {
  TempPath bmp("demo-jacks.bmp");
  ASSERT_EQ(RunTarnview("demo -o '" + std::string(bmp.c_str()) + "'"), 0);
  const Picture picture(bmp);
  ASSERT_TRUE(picture.Complete());

  CTarnCamera camera;
  demo::Camera(camera, static_cast<float>(kHeight) / kWidth);
  struct Handle {
    const char* name;
    CPoint3f world;
  };
  std::vector<Handle> handles;
  // The cube's jack: its flags reach out of the cube (its centre is inside).
  const char* flags[] = {"cube x flag", "cube y flag", "cube z flag"};
  for (int h = 1; h < 4; ++h) {
    const CPoint3f& unit = CS3dJack::kUnitPoints[CS3dJack::kHandlePoints[h]];
    const float s = demo::kCubeJackSize;
    handles.push_back({flags[h - 1], World(demo::CubeXfm(), CPoint3f(unit.x * s, unit.y * s, unit.z * s))});
  }
  // The spot light's jack, twice the light jack's size: all four handles.
  const char* spots[] = {"spot centre", "spot x flag", "spot y flag", "spot z flag"};
  for (int h = 0; h < 4; ++h) {
    const CPoint3f& unit = CS3dJack::kUnitPoints[CS3dJack::kHandlePoints[h]];
    const float s = 2 * demo::kSpotJackSize;
    handles.push_back({spots[h], World(demo::SpotXfm(), CPoint3f(unit.x * s, unit.y * s, unit.z * s))});
  }
  for (const Handle& handle : handles) {
    SCOPED_TRACE(handle.name);
    const CPoint pixel = Project(camera, handle.world);
    ASSERT_TRUE(pixel.x >= 4 && pixel.y >= 4 && pixel.x < kWidth - 4 && pixel.y < kHeight - 4)
        << pixel.x << ", " << pixel.y;
    EXPECT_TRUE(MouseHits(camera, pixel, handle.world)) << "the projection agrees with the pick ray";
    // A point of size 7: most of the 7 x 7 square about it is the jack's colour.
    EXPECT_GE(picture.CountNear(pixel, 3, demo::kJackColor), 30) << "at " << pixel.x << ", " << pixel.y;
  }

  // The spot light's pyramid: the middle of a base edge (corners 3 and 5 of
  // the figure, at x = 1.5 s) is orange.
  const float s = demo::kSpotJackSize;
  const CPoint3f edge = World(demo::SpotXfm(), CPoint3f(1.5f * s, 0, 1.5f * s));
  EXPECT_GE(picture.CountNear(Project(camera, edge), 1, demo::kFigureColor), 1);
  // Between the handles the background shows: the picture is not all yellow.
  EXPECT_LT(picture.CountNear(CPoint(kWidth / 2, kHeight - 10), 3, demo::kJackColor), 5);
}

}  // namespace
