// Grid drawing through a render device: the recorder device shows the Grid
// call with the environment's axis and grid-line materials and the axis size
// taken from the camera's held extent and the data space.
#include <gtest/gtest.h>

#include <cmath>

#include "call_recorder.h"
#include "tarn/config.h"
#include "tarn/rendenv.h"
#include "tarn_fixture.h"

namespace {

using DrawGridTest = tarn_test::ConfigFixture;

// Draws the same grid twice, once per hold setting, and recomputes the expected axis size from the
// camera and the data space. Each pass attaches a recorder and opens an update and then a draw
// before it calls DrawGrid.
TEST_F(DrawGridTest, GridCallWithTheThreeMaterialsAndTheAxisSize) {
  CTarnRenderEnv env;
  env.DataSpace(20.0f, FALSE, FALSE, FALSE, nullptr);
  CTarnCamera camera;
  camera.Width(8.0f);
  camera.Aspect(0.5f);
  CTarnGrid grid;
  const CTarnMaterial* axis = env.LocalMaterial(CTarnRenderEnv::kAxisMaterial);
  const CTarnMaterial* major = env.LocalMaterial(CTarnRenderEnv::kMajorGridMaterial);
  const CTarnMaterial* minor = env.LocalMaterial(CTarnRenderEnv::kMinorGridMaterial);
  // Read while the test holds its own references, which it gives back only after the loop. The
  // same number is used for the minor material too, so both must start with equal counts.
  const int countBefore = axis->TarnRefCt();

  struct Case {
    int hold;
    float extent;
    float share;
  };
  // Width 8 with aspect 0.5 gives height 4. Hold 1 expects 4 * sqrt(20 / 4) * 0.025, about 0.224;
  // hold 0 expects 8 * sqrt(20 / 8) * 0.015, about 0.190.
  const Case cases[] = {{1, 4.0f, 0.025f}, {0, 8.0f, 0.015f}};  // the height, or the width
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hold);
    config.CamHoldConstant(c.hold);
    // A new recorder per case keeps the calls apart, so exactly one Grid call can be demanded
    // below.
    tarn_test::CallRecorder device;
    RECT view{0, 0, 10, 10};
    RenderDevAttach attach;
    attach.flags = RDX_ATTACH_VALID | RDX_ATTACH_WINDOW;
    attach.kind = RDX_KIND_WINDOW;
    ASSERT_EQ(device.Attach(&attach), S_OK);
    device.Viewport(&view);
    DWORD update = 0, draw = 0;
    ASSERT_EQ(device.BeginUpdate(&update, 1, 1, 0), S_OK);
    ASSERT_EQ(device.BeginDraw(&draw), S_OK);

    EXPECT_EQ(config.DrawGrid(&device, &env, camera, &grid), S_OK);
    const auto calls = device.Calls("Grid");
    ASSERT_EQ(calls.size(), 1u);
    const tarn_test::DeviceCall& call = calls[0];
    ASSERT_EQ(call.objects.size(), 4u);
    EXPECT_EQ(call.objects[0], &grid);
    EXPECT_EQ(call.objects[1], axis);
    EXPECT_EQ(call.objects[2], major);
    EXPECT_EQ(call.objects[3], minor);
    ASSERT_EQ(call.numbers.size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(call.numbers[0]), c.extent * std::sqrt(20.0f / c.extent) * c.share);
    EXPECT_EQ(axis->TarnRefCt(), countBefore) << "the fetched materials are released again";
    EXPECT_EQ(minor->TarnRefCt(), countBefore);
  }
  axis->TarnRelease();
  major->TarnRelease();
  minor->TarnRelease();
}

}  // namespace
