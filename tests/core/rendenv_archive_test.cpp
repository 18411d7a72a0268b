// The render environment's body: round trips of the settings and the four
// collections, loading twice, the merge into existing members (the default
// materials among them), and a damaged body that changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "archive_bytes.h"
#include "plat/afx.h"
#include "tarn/rendenv.h"
#include "tarn_fixture.h"

namespace {

using tarn_test::Bytes;

// Round trips go through plain bytes: Fill sets up an environment, Store turns it into bytes, and
// Load reads them into another one. The counting helpers then show whether members were added or
// merged.
class RenderEnvArchiveTest : public tarn_test::ConfigFixture {
 protected:
  // The environment is not const because storing can change it: the OLE camera is fitted to the
  // OLE size on the way out.
  static Bytes Store(CTarnRenderEnv& env) {
    return tarn_test::Write([&](CArchive& ar) { env.Serialize(ar); });
  }
  // Each call opens its own reader at the start of the bytes, so the same body can be loaded any
  // number of times.
  static void Load(CTarnRenderEnv& env, const Bytes& bytes) {
    tarn_test::Reading reading(bytes);
    env.Serialize(reading.ar);
  }
  // Walks a collection through its position cookie, with `next` choosing the collection. A null
  // position starts the walk and also marks its end once the last member has been handed out, so
  // the loop must stop there or it would begin again. Each member comes with a reference that is
  // released at once.
  static int Count(const CTarnRenderEnv& env, const CTarnMaterial* (CTarnRenderEnv::*next)(void*&) const) {
    int n = 0;
    void* pos = nullptr;
    while (const CTarnMaterial* m = (env.*next)(pos)) {
      m->TarnRelease();
      ++n;
      if (!pos) break;
    }
    return n;
  }
  // The same walk for lights, written out because LightNext returns another type than the member
  // pointer that Count takes.
  static int LightCount(const CTarnRenderEnv& env) {
    int n = 0;
    void* pos = nullptr;
    while (const CTarnLight* l = env.LightNext(pos)) {
      l->TarnRelease();
      ++n;
      if (!pos) break;
    }
    return n;
  }

  // An environment with every setting changed and a member of each kind.
  void Fill(CTarnRenderEnv& env) {
    // The order is side, up, look. The vectors are perpendicular unit vectors, and side cross up
    // gives look: (0,0,1) x (0,1,0) = (-1,0,0).
    const CUnitV3f axes[3] = {CUnitV3f(0, 0, 1), CUnitV3f(0, 1, 0), CUnitV3f(-1, 0, 0)};
    env.AxisMap(axes, FALSE, nullptr);
    env.Background(CRGBf(0.1f, 0.2f, 0.3f), FALSE, nullptr);
    env.DataSpace(8.0f, FALSE, FALSE, FALSE, nullptr);
    // Half as high as wide. The camera set below gets no aspect of its own, yet the round trip
    // expects 10000 / 20000 = 0.5 from it.
    env.OleSize(CSize(20000, 10000), FALSE, nullptr);
    env.RendererType(0x00000101, FALSE, nullptr);
    CTarnCamera camera;
    camera.Width(3.0f);
    env.OleCamera(camera, FALSE, nullptr);
    CTarnGrid grid;
    grid.Attr(CTarnGrid::kShowAxis);
    env.OleGrid(grid, FALSE, nullptr);

    auto* sun = new CTarnLight;
    sun->Name("sun");
    sun->Dimmer(0.5f);
    // Given an object, the call returns that same pointer, so the collection holds the object
    // itself and not a copy. No release follows here, unlike with the form that takes a name.
    ASSERT_EQ(env.LightNew(sun), sun);
    auto* red = new CTarnMaterial;
    red->Name("red");
    red->FaceColor(CRGBf(1, 0, 0));
    ASSERT_EQ(env.MaterialNew(red), red);
    auto* front = new CTarnCamera;
    front->Name("front");
    front->Width(7.0f);
    ASSERT_EQ(env.CameraNew(front), front);
    auto* floor = new CTarnGrid;
    floor->Name("floor");
    floor->Attr(CTarnGrid::kShowPlanes);
    ASSERT_EQ(env.GridNew(floor), floor);

    // A local object will do here: only its values go into the existing \"default\" member, which
    // stays the same object.
    CTarnMaterial gray;
    gray.FaceColor(CRGBf(0.25f, 0.25f, 0.25f));
    gray.Flags(CTarnMaterial::kCopyFaceColor);
    ASSERT_TRUE(env.MaterialSet("default", &gray));
  }
};

TEST_F(RenderEnvArchiveTest, RoundTripOfTheSettingsAndTheMembers) {
  CTarnRenderEnv saved;
  // An ASSERT inside Fill leaves only Fill, so this wrapper is needed to stop the test as well.
  ASSERT_NO_FATAL_FAILURE(Fill(saved));
  const Bytes bytes = Store(saved);
  // Guards the two reads below, which reach up to byte 7.
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(tarn_test::DwordAt(bytes, 0), 0x50322778u);
  EXPECT_EQ(tarn_test::DwordAt(bytes, 4), 0x80000403u);

  CTarnRenderEnv loaded;
  Load(loaded, bytes);
  EXPECT_EQ(loaded.AxisMap()[0], CUnitV3f(0, 0, 1));
  EXPECT_EQ(loaded.AxisMap()[2], CUnitV3f(-1, 0, 0));
  EXPECT_EQ(*loaded.Background(), CRGBf(0.1f, 0.2f, 0.3f));
  EXPECT_FLOAT_EQ(loaded.DataSpace(), 8.0f);
  EXPECT_EQ(*loaded.OleSize(), CSize(20000, 10000));
  EXPECT_EQ(loaded.RendererType(), 0x00000101u);
  EXPECT_TRUE(*loaded.OleCamera() == *saved.OleCamera());
  EXPECT_FLOAT_EQ(loaded.OleCamera()->Aspect(), 0.5f);
  EXPECT_EQ(loaded.OleGrid()->Attr(), static_cast<DWORD>(CTarnGrid::kShowAxis));

  const CTarnLight* sun = loaded.LightGet("sun");
  ASSERT_NE(sun, nullptr);
  EXPECT_FLOAT_EQ(sun->Dimmer(), 0.5f);
  const CTarnLight* savedSun = saved.LightGet("sun");
  // The loaded light is a new object with an identity of its own, so the saved identity is found
  // through ResolveID, not Identity.
  EXPECT_EQ(sun->ResolveID(), savedSun->Identity()) << "the saved identity, for references";
  sun->TarnRelease();
  savedSun->TarnRelease();
  const CTarnMaterial* red = loaded.MaterialGet("red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->FaceColor(), CRGBf(1, 0, 0));
  red->TarnRelease();
  const CTarnCamera* front = loaded.CameraGet("front");
  ASSERT_NE(front, nullptr);
  EXPECT_FLOAT_EQ(front->Width(), 7.0f);
  front->TarnRelease();
  const CTarnGrid* floor = loaded.GridGet("floor");
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->Attr(), static_cast<DWORD>(CTarnGrid::kShowPlanes));
  floor->TarnRelease();

  // The default materials took the archived values but kept name and lock.
  const CTarnMaterial* fallback = loaded.LocalMaterial(CTarnRenderEnv::kObjectMaterial);
  EXPECT_EQ(fallback->FaceColor(), CRGBf(0.25f, 0.25f, 0.25f));
  EXPECT_EQ(fallback->EditFlags(), 0x0003);
  const CTarnMaterial* savedFallback = saved.LocalMaterial(CTarnRenderEnv::kObjectMaterial);
  EXPECT_EQ(fallback->ResolveID(), savedFallback->Identity());
  savedFallback->TarnRelease();
  fallback->TarnRelease();
  // Four default materials and \"red\". A count of 6 would mean that the archived \"default\" had
  // been added beside the existing one.
  EXPECT_EQ(Count(loaded, &CTarnRenderEnv::MaterialNext), 5);
}

// Members are matched by name. The first load adds what is absent, and the second finds every name
// present and must add nothing.
TEST_F(RenderEnvArchiveTest, LoadingTwiceLeavesOneMemberPerNameAndKeepsOthers) {
  CTarnRenderEnv saved;
  ASSERT_NO_FATAL_FAILURE(Fill(saved));
  const Bytes bytes = Store(saved);

  CTarnRenderEnv loaded;
  loaded.LightNew("lamp")->TarnRelease();
  // A grid of the archive's name keeps its own values; only the identity is taken.
  auto* floor = new CTarnGrid;
  floor->Name("floor");
  floor->Attr(0);
  ASSERT_EQ(loaded.GridNew(floor), floor);

  Load(loaded, bytes);
  Load(loaded, bytes);
  EXPECT_EQ(Count(loaded, &CTarnRenderEnv::MaterialNext), 5);
  EXPECT_EQ(LightCount(loaded), 2) << "lamp and sun";
  // The archived grid has kShowPlanes, so a zero here shows that its attributes were not taken
  // over, in contrast to the default materials.
  EXPECT_EQ(floor->Attr(), 0u);
  const CTarnGrid* savedFloor = saved.GridGet("floor");
  EXPECT_EQ(floor->ResolveID(), savedFloor->Identity());
  savedFloor->TarnRelease();
  const CTarnMaterial* red = loaded.MaterialGet("red");
  EXPECT_EQ(red->TarnRefCt(), 2) << "the collection's reference and this lookup's";
  red->TarnRelease();
}

TEST_F(RenderEnvArchiveTest, StoringTwiceWritesTheSameBody) {
  CTarnRenderEnv env;
  env.OleSize(CSize(20000, 10000), FALSE, nullptr);  // the OLE camera still has aspect 1
  // Must be read before storing, which refits the camera. With aspect going from 1 to 0.5, an
  // unchanged height means that the width doubles.
  const float height = env.OleCamera()->Width() * env.OleCamera()->Aspect();
  const Bytes first = Store(env);
  EXPECT_FLOAT_EQ(env.OleCamera()->Aspect(), 0.5f);
  EXPECT_FLOAT_EQ(env.OleCamera()->Width() * env.OleCamera()->Aspect(), height) << "its height is kept";
  // The first store has already fitted the camera, so a second one finds nothing left to adjust.
  EXPECT_EQ(Store(env), first);
}

// Every case starts from a new environment, so the expected values below are simply those of a
// default one: white background, data space 5, four gray materials and no lights.
TEST_F(RenderEnvArchiveTest, ADamagedBodyIsRefusedAndChangesNothing) {
  CTarnRenderEnv saved;
  ASSERT_NO_FATAL_FAILURE(Fill(saved));
  Bytes bytes = Store(saved);
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes foreign = bytes;
  // The record number is stored low byte first from offset 4, so changing this one byte turns
  // 0x80000403 into 0x80000404.
  foreign[4] = 0x04;  // record 0x80000404
  const Case cases[] = {
      {"truncated", Bytes(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2))},
      {"another record", foreign},
      {"empty", Bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTarnRenderEnv env;
    tarn_test::Reading reading(c.bytes);
    EXPECT_THROW(env.Serialize(reading.ar), CException);
    // Nothing stays consumed, not even for the truncated body, whose first half is intact.
    EXPECT_EQ(reading.ar.Tell(), 0u);
    EXPECT_EQ(*env.Background(), CRGBf(1, 1, 1));
    EXPECT_FLOAT_EQ(env.DataSpace(), 5.0f);
    EXPECT_EQ(env.LightGet("sun"), nullptr);
    EXPECT_EQ(Count(env, &CTarnRenderEnv::MaterialNext), 4);
    const CTarnMaterial* fallback = env.LocalMaterial(CTarnRenderEnv::kObjectMaterial);
    EXPECT_EQ(fallback->FaceColor(), CRGBf(0.5f, 0.5f, 0.5f));
    fallback->TarnRelease();
  }
}

}  // namespace
