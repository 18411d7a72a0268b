// The render environment's collections and settings: generated names,
// clashes, adoption, references and the delete rule, locks of the default
// materials, iteration, renames, Set with and without the name bit, and the
// settings with their refusals and resets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/afx.h"
#include "tarn/rendenv.h"
#include "tarn_fixture.h"

namespace {

// Turns both a null object and a null name into an empty string, so a failed lookup shows up as a
// text mismatch instead of a crash. The wide name becomes UTF-8 to compare with the narrow
// literals of the tests.
std::string NameOf(const CTarnNamedObj* object) {
  return object && object->Name() ? plat::WideToUtf8(object->Name()) : std::string();
}

// The four collections behind one set of names, for the typed tests.
struct Materials {
  using T = CTarnMaterial;
  // The text before the number in a generated name; see Stem().
  static constexpr const char* kStem = "material";
  static const T* New(CTarnRenderEnv& e) { return e.MaterialNew(); }
  static const T* New(CTarnRenderEnv& e, const CString& n) { return e.MaterialNew(n); }
  // Unlike New, Get, Resolve and Next, this hands the caller no reference: the object belongs to
  // the collection afterwards, and dropping the returned pointer would take the collection's own
  // reference away.
  static const T* Adopt(CTarnRenderEnv& e, T* o) { return e.MaterialNew(o); }
  static const T* Get(CTarnRenderEnv& e, const CString& n) { return e.MaterialGet(n); }
  static const T* Resolve(CTarnRenderEnv& e, DWORD id) { return e.MaterialResolveRef(id); }
  // The position goes in and out by reference: null asks for the first member, and it comes back
  // null once the last one has been handed out.
  static const T* Next(CTarnRenderEnv& e, void*& p) { return e.MaterialNext(p); }
  static BOOL Rename(CTarnRenderEnv& e, const CString& a, const CString& b) { return e.MaterialRename(a, b); }
  static BOOL Delete(CTarnRenderEnv& e, const CString& n) { return e.MaterialDelete(n); }
};
// The typed tests compile against these static names, so a function added to one of the four
// structs and used in a typed test must be added to the other three as well.
struct Cameras {
  using T = CTarnCamera;
  static constexpr const char* kStem = "camera";
  static const T* New(CTarnRenderEnv& e) { return e.CameraNew(); }
  static const T* New(CTarnRenderEnv& e, const CString& n) { return e.CameraNew(n); }
  static const T* Adopt(CTarnRenderEnv& e, T* o) { return e.CameraNew(o); }
  static const T* Get(CTarnRenderEnv& e, const CString& n) { return e.CameraGet(n); }
  static const T* Resolve(CTarnRenderEnv& e, DWORD id) { return e.CameraResolveRef(id); }
  static const T* Next(CTarnRenderEnv& e, void*& p) { return e.CameraNext(p); }
  static BOOL Rename(CTarnRenderEnv& e, const CString& a, const CString& b) { return e.CameraRename(a, b); }
  static BOOL Delete(CTarnRenderEnv& e, const CString& n) { return e.CameraDelete(n); }
};
struct Lights {
  using T = CTarnLight;
  static constexpr const char* kStem = "light";
  static const T* New(CTarnRenderEnv& e) { return e.LightNew(); }
  static const T* New(CTarnRenderEnv& e, const CString& n) { return e.LightNew(n); }
  static const T* Adopt(CTarnRenderEnv& e, T* o) { return e.LightNew(o); }
  static const T* Get(CTarnRenderEnv& e, const CString& n) { return e.LightGet(n); }
  static const T* Resolve(CTarnRenderEnv& e, DWORD id) { return e.LightResolveRef(id); }
  static const T* Next(CTarnRenderEnv& e, void*& p) { return e.LightNext(p); }
  static BOOL Rename(CTarnRenderEnv& e, const CString& a, const CString& b) { return e.LightRename(a, b); }
  static BOOL Delete(CTarnRenderEnv& e, const CString& n) { return e.LightDelete(n); }
};
struct Grids {
  using T = CTarnGrid;
  static constexpr const char* kStem = "grid";
  static const T* New(CTarnRenderEnv& e) { return e.GridNew(); }
  static const T* New(CTarnRenderEnv& e, const CString& n) { return e.GridNew(n); }
  static const T* Adopt(CTarnRenderEnv& e, T* o) { return e.GridNew(o); }
  static const T* Get(CTarnRenderEnv& e, const CString& n) { return e.GridGet(n); }
  static const T* Resolve(CTarnRenderEnv& e, DWORD id) { return e.GridResolveRef(id); }
  static const T* Next(CTarnRenderEnv& e, void*& p) { return e.GridNext(p); }
  static BOOL Rename(CTarnRenderEnv& e, const CString& a, const CString& b) { return e.GridRename(a, b); }
  static BOOL Delete(CTarnRenderEnv& e, const CString& n) { return e.GridDelete(n); }
};

// The environment is built anew for each test. The material collection then already holds the four
// default materials while the camera collection is empty, so the shared tests compare with a list
// taken earlier or count from the end.
template <class Kind>
class CollectionTest : public tarn_test::ConfigFixture {
 protected:
  using T = typename Kind::T;
  // Builds the name expected for number n: for materials, 0 gives "material 0".
  std::string Stem(int n) const { return std::string(Kind::kStem) + " " + std::to_string(n); }
  // The names of the kind's members in collection order (each visit's
  // reference dropped again).
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    void* pos = nullptr;
    // The test stands at the end because a null position means both "start" and "finished"; a loop
    // testing it first would not run at all. An empty collection ends through the break.
    do {
      const T* member = Kind::Next(env, pos);
      if (!member) break;
      // The name is copied before the reference goes, so the list does not depend on the member
      // afterwards.
      names.push_back(NameOf(member));
      member->TarnRelease();
    } while (pos);
    return names;
  }
  // Accepts null, so a lookup checked with EXPECT rather than ASSERT can still be dropped when it
  // fails.
  static void Drop(const T* object) {
    if (object) object->TarnRelease();
  }
  CTarnRenderEnv env;
};

using Kinds = ::testing::Types<Materials, Cameras, Lights, Grids>;
TYPED_TEST_SUITE(CollectionTest, Kinds);

TYPED_TEST(CollectionTest, GeneratedNamesTakeTheFirstUnusedNumber) {
  // The base class depends on the template parameter, so its members are not found by plain name;
  // hence this-> here and in the other typed tests.
  CTarnRenderEnv& e = this->env;
  const auto* first = TypeParam::New(e);
  const auto* second = TypeParam::New(e);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(NameOf(first), this->Stem(0));
  EXPECT_EQ(NameOf(second), this->Stem(1));
  EXPECT_EQ(first->TarnRefCt(), 2) << "the collection's reference and the caller's";
  // Both references must go before the Delete below, which refuses a member that somebody besides
  // the collection still holds.
  this->Drop(first);
  this->Drop(second);
  EXPECT_TRUE(TypeParam::Delete(e, this->Stem(0).c_str()));
  // Number 1 is still in use and 0 is free again, so the next name is number 0. A running counter
  // would give 2, and a count of the members 1.
  const auto* again = TypeParam::New(e);
  EXPECT_EQ(NameOf(again), this->Stem(0));
  this->Drop(again);
  // Insertion order: "x 1" was made before the new "x 0".
  std::vector<std::string> names = this->Names();
  // Guards the size() - 2 below. Counting from the end keeps the default materials out of the way:
  // there the two names are at 4 and 5, for cameras at 0 and 1.
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], this->Stem(1));
  EXPECT_EQ(names.back(), this->Stem(0));
}

TYPED_TEST(CollectionTest, ClashesAreRefusedAndChangeNothing) {
  CTarnRenderEnv& e = this->env;
  this->Drop(TypeParam::New(e, "shared"));
  const std::vector<std::string> before = this->Names();
  EXPECT_EQ(TypeParam::New(e, "shared"), nullptr);

  // A local object will do because the adoption is refused: its count stays 0 and the collection
  // keeps no pointer to it. An accepted one has to come from the heap, as in the next test.
  typename TypeParam::T stranger;
  stranger.Name("shared");
  EXPECT_EQ(TypeParam::Adopt(e, &stranger), nullptr);
  EXPECT_EQ(stranger.TarnRefCt(), 0);
  EXPECT_EQ(this->Names(), before);

  this->Drop(TypeParam::New(e, "other"));
  EXPECT_FALSE(TypeParam::Rename(e, "other", "shared"));
  EXPECT_FALSE(TypeParam::Rename(e, "other", "other")) << "its own name is taken too";
  // The new name is free here, so the refusal comes from the missing source name.
  EXPECT_FALSE(TypeParam::Rename(e, "missing", "free"));
  EXPECT_TRUE(TypeParam::Rename(e, "other", "free"));
  const auto* renamed = TypeParam::Get(e, "free");
  EXPECT_NE(renamed, nullptr);
  this->Drop(renamed);
  EXPECT_EQ(TypeParam::Get(e, "other"), nullptr);
  EXPECT_EQ(TypeParam::Get(e, "Free"), nullptr) << "names compare exactly";
}

TYPED_TEST(CollectionTest, AdoptedObjectsAndTheDeleteRule) {
  CTarnRenderEnv& e = this->env;
  // Made on the heap and handed over by Adopt; the test never deletes it and does not touch it
  // again after the successful Delete below.
  auto* made = new typename TypeParam::T;
  made->Name("made");
  // Resolve finds a member by this number instead of its name; 0x4321 below belongs to no member
  // and gives null.
  made->ResolveID(0x1234);
  EXPECT_EQ(TypeParam::Adopt(e, made), made);
  EXPECT_EQ(made->TarnRefCt(), 1) << "only the collection's reference";

  const auto* held = TypeParam::Get(e, "made");
  EXPECT_EQ(held, made);
  EXPECT_EQ(made->TarnRefCt(), 2);
  const auto* resolved = TypeParam::Resolve(e, 0x1234);
  EXPECT_EQ(resolved, made);
  // Resolve added a reference of its own, so the count goes from 2 to 3 and back to 2, leaving the
  // one from Get to block the first Delete.
  this->Drop(resolved);
  EXPECT_EQ(TypeParam::Resolve(e, 0x4321), nullptr);

  EXPECT_FALSE(TypeParam::Delete(e, "made")) << "held by the caller of Get";
  this->Drop(held);
  EXPECT_TRUE(TypeParam::Delete(e, "made"));
  EXPECT_EQ(TypeParam::Get(e, "made"), nullptr);
  EXPECT_FALSE(TypeParam::Delete(e, "made"));

  // Locked members are neither renamed nor deleted; their name can be read-only alone.
  auto* locked = new typename TypeParam::T;
  locked->Name("locked");
  // Set before the adoption, while the object is still the test's own. Adoption leaves one
  // reference, as with "made" above, so it is the lock and not a holder that makes Delete refuse.
  locked->EditFlags(CTarnNamedObj::kLocked);
  ASSERT_EQ(TypeParam::Adopt(e, locked), locked);
  EXPECT_FALSE(TypeParam::Rename(e, "locked", "unlocked"));
  EXPECT_FALSE(TypeParam::Delete(e, "locked"));
}

TYPED_TEST(CollectionTest, IterationVisitsEachMemberOnceAndEndsWithANullPosition) {
  CTarnRenderEnv& e = this->env;
  const std::vector<std::string> before = this->Names();
  for (int i = 0; i < 3; ++i) this->Drop(TypeParam::New(e));
  void* pos = nullptr;
  std::vector<const CTarnNamedObj*> seen;
  // The three members just added make sure there is something to visit, so a null member is a
  // failure here, not the end of an empty collection.
  do {
    const auto* member = TypeParam::Next(e, pos);
    ASSERT_NE(member, nullptr);
    // The references are kept for now and given back in the loop below, which checks the count
    // around each release.
    seen.push_back(member);
  } while (pos);
  EXPECT_EQ(seen.size(), before.size() + 3);
  for (const CTarnNamedObj* member : seen) {
    const int held = member->TarnRefCt();
    // A lower bound, because a default material is also held by the environment: collection,
    // environment and visit make 3, against 2 for an ordinary member.
    EXPECT_GE(held, 2) << "the collection's reference and the visit's";
    member->TarnRelease();
    // The collection's reference keeps the member alive for this read after the release.
    EXPECT_EQ(member->TarnRefCt(), held - 1);
  }
}

TEST(RenderEnvEmpty, IterationOfAnEmptyCollectionGivesNull) {
  CTarnRenderEnv env;
  // Cameras are used because a new environment has none, whereas its materials start with four.
  // The null result with a null position is what the break in Names() relies on.
  void* pos = nullptr;
  EXPECT_EQ(env.CameraNext(pos), nullptr);
  EXPECT_EQ(pos, nullptr);
}

// ---------------------------------------------------------------------------
// Default materials

using RenderEnvTest = tarn_test::ConfigFixture;

TEST_F(RenderEnvTest, TheFourDefaultMaterialsAreLockedAndHoldTheirValues) {
  CTarnRenderEnv env;
  // One colour stands for points and lines, since each default material uses the same value for
  // both.
  struct Expected {
    const char* name;
    CRGBf pointAndLine;
    CRGBf face;
    WORD faceStyle;
  };
  const Expected expected[] = {
      {"axis, world", {1, 0, 0}, {0, 0, 0}, 0},
      {"gridlines, major", {0.5f, 0.5f, 0.5f}, {0, 0, 0}, 0},
      {"gridlines, minor", {0.8f, 0.8f, 0.8f}, {0, 0, 0}, 0},
      {"default", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0x0030},
  };
  void* pos = nullptr;
  // The position is carried from one pass to the next, so four calls walk the whole collection;
  // the null check after the loop proves that no fifth material follows.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].name);
    const CTarnMaterial* listed = env.MaterialNext(pos);
    const CTarnMaterial* local = env.LocalMaterial(i);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(listed, local) << "in creation order";
    EXPECT_EQ(NameOf(local), expected[i].name);
    EXPECT_EQ(local->PointColor(), expected[i].pointAndLine);
    EXPECT_EQ(local->LineColor(), expected[i].pointAndLine);
    EXPECT_EQ(local->FaceColor(), expected[i].face);
    EXPECT_EQ(local->FaceStyle(), expected[i].faceStyle);
    EXPECT_EQ(local->LineStyle(), 0);
    EXPECT_FLOAT_EQ(local->PointSize(), 1.0f);
    EXPECT_FLOAT_EQ(local->LineWidth(), 1.0f);
    EXPECT_EQ(local->EditFlags(), 0x0003);
    EXPECT_EQ(local->TarnRefCt(), 4) << "collection, environment, and the two lookups here";
    // Both lookups gave the same object, so it is released twice, which takes the count from 4
    // back to 2.
    local->TarnRelease();
    listed->TarnRelease();
    EXPECT_FALSE(env.MaterialDelete(expected[i].name));
    EXPECT_FALSE(env.MaterialRename(expected[i].name, "mine"));
  }
  EXPECT_EQ(pos, nullptr);

  // Index 4 is one past the last default material: it gives null and exactly one assertion report,
  // which the capture counts.
  plat::AssertCapture cap;
  EXPECT_EQ(env.LocalMaterial(4), nullptr);
  EXPECT_EQ(cap.Count(), 1);
}

// ---------------------------------------------------------------------------
// Set

TEST_F(RenderEnvTest, SetCopiesWithTheSourcesFlagsAndRenamesWithTheNameBit) {
  CTarnRenderEnv env;
  env.MaterialNew("red")->TarnRelease();
  env.MaterialNew("taken")->TarnRelease();

  CTarnMaterial source;
  source.Name("crimson");
  source.FaceColor(CRGBf(0.9f, 0.1f, 0.1f));
  source.LineWidth(3.0f);
  // The flags of the source, not of the member, choose what is copied. With the face colour alone,
  // the name "crimson" and the width 3 stay behind, so "red" keeps its name and its width of 1.
  source.Flags(CTarnMaterial::kCopyFaceColor);
  EXPECT_TRUE(env.MaterialSet("red", &source));
  const CTarnMaterial* red = env.MaterialGet("red");
  ASSERT_NE(red, nullptr) << "no name bit: no rename";
  EXPECT_EQ(red->FaceColor(), CRGBf(0.9f, 0.1f, 0.1f));
  EXPECT_FLOAT_EQ(red->LineWidth(), 1.0f) << "only what the flags select";
  red->TarnRelease();

  source.Flags(CTarnMaterial::kCopyName | CTarnMaterial::kCopyLineWidth);
  EXPECT_TRUE(env.MaterialSet("red", &source));
  EXPECT_EQ(env.MaterialGet("red"), nullptr);
  const CTarnMaterial* crimson = env.MaterialGet("crimson");
  ASSERT_NE(crimson, nullptr);
  EXPECT_FLOAT_EQ(crimson->LineWidth(), 3.0f);
  crimson->TarnRelease();

  // A rename that fails copies nothing: to a taken name, to its own name, of a locked member.
  source.LineWidth(5.0f);
  // The source still carries the name and line width bits from above, so every call down to
  // "missing" asks for a rename too. The width of 5 is the marker: "crimson" must still have 3
  // afterwards.
  source.Name("taken");
  EXPECT_FALSE(env.MaterialSet("crimson", &source));
  source.Name("crimson");
  EXPECT_FALSE(env.MaterialSet("crimson", &source));
  source.Name("fresh");
  // The name "fresh" is free, so the lock of "default" is what refuses this one.
  EXPECT_FALSE(env.MaterialSet("default", &source));
  crimson = env.MaterialGet("crimson");
  EXPECT_FLOAT_EQ(crimson->LineWidth(), 3.0f);
  crimson->TarnRelease();
  EXPECT_FALSE(env.MaterialSet("missing", &source));

  // Without the name bit a locked default material takes the values.
  source.Flags(CTarnMaterial::kCopyLineWidth);
  EXPECT_TRUE(env.MaterialSet("default", &source));
  // This index names the "default" material, so the width just set by name is read back through
  // the other lookup.
  const CTarnMaterial* fallback = env.LocalMaterial(CTarnRenderEnv::kObjectMaterial);
  EXPECT_FLOAT_EQ(fallback->LineWidth(), 5.0f);
  fallback->TarnRelease();
}

TEST_F(RenderEnvTest, LightsAndCamerasUseBitTwoAsTheNameBitAndGridsCopyNothing) {
  CTarnRenderEnv env;
  env.LightNew("key")->TarnRelease();
  CTarnLight light;
  light.Name("fill");
  light.Dimmer(0.25f);
  // With the name bit set, "key" becomes "fill" in the same call that copies the dimmer.
  light.Flags(CTarnLight::kCopyName | CTarnLight::kCopyDimmer);
  EXPECT_TRUE(env.LightSet("key", &light));
  const CTarnLight* fill = env.LightGet("fill");
  ASSERT_NE(fill, nullptr);
  EXPECT_FLOAT_EQ(fill->Dimmer(), 0.25f);
  fill->TarnRelease();

  env.CameraNew("front")->TarnRelease();
  CTarnCamera camera;
  camera.Name("side");
  camera.Width(7.0f);
  // No name bit here, so the member is still found as "front" although the source is called
  // "side".
  camera.Flags(CTarnCamera::kCopyWidth);
  EXPECT_TRUE(env.CameraSet("front", &camera));
  const CTarnCamera* front = env.CameraGet("front");
  ASSERT_NE(front, nullptr);
  EXPECT_FLOAT_EQ(front->Width(), 7.0f);
  front->TarnRelease();

  env.GridNew("floor")->TarnRelease();
  CTarnGrid grid;
  // Differs from the attributes of a new grid, so a copy would show; GridSet returns false even
  // though "floor" exists.
  grid.Attr(0);
  EXPECT_FALSE(env.GridSet("floor", &grid));
  const CTarnGrid* floor = env.GridGet("floor");
  EXPECT_EQ(floor->Attr(), CTarnGrid::kShowAxis | CTarnGrid::kShowPlanes);
  floor->TarnRelease();
}

// ---------------------------------------------------------------------------
// Settings

TEST_F(RenderEnvTest, ANewEnvironmentHasTheDefaultSettings) {
  CTarnRenderEnv env;
  EXPECT_EQ(env.Document(), nullptr);
  EXPECT_EQ(env.RendererType(), 0x00010101u);
  EXPECT_EQ(env.AxisMap()[0], CUnitV3f(1, 0, 0));
  EXPECT_EQ(env.AxisMap()[1], CUnitV3f(0, 1, 0));
  EXPECT_EQ(env.AxisMap()[2], CUnitV3f(0, 0, 1));
  EXPECT_EQ(*env.Background(), CRGBf(1, 1, 1));
  EXPECT_FLOAT_EQ(env.DataSpace(), 5.0f);
  EXPECT_EQ(*env.OleSize(), CSize(10160, 10160));
  CTarnCamera fitted;
  // The expected camera is reset with the same data space of 5 that a new environment reports.
  fitted.ResetDataSpace(5.0f);
  EXPECT_TRUE(*env.OleCamera() == fitted);
  EXPECT_EQ(env.OleGrid()->GridPlaneCount(), 3);
  EXPECT_TRUE(env.ParentEnv(nullptr, 0));
  EXPECT_GT(plat::OleAppLockCount(), 0);
}

TEST_F(RenderEnvTest, SizesThatAreNotPositiveAreRefused) {
  CTarnRenderEnv env;
  struct Case {
    CSize size;
    BOOL accepted;
  };
  const Case cases[] = {{CSize(0, 100), FALSE}, {CSize(100, -1), FALSE}, {CSize(20000, 5000), TRUE}};
  for (const Case& c : cases) {
    // A new capture in each pass, so the count covers that case alone: one report for a refused
    // size, none for an accepted one.
    plat::AssertCapture cap;
    // A copy of the value, to compare with after the call: a refused size must leave the old one
    // in place.
    const CSize before = *env.OleSize();
    EXPECT_EQ(env.OleSize(c.size, FALSE, nullptr), c.accepted);
    EXPECT_EQ(*env.OleSize(), c.accepted ? c.size : before);
    EXPECT_EQ(cap.Count(), c.accepted ? 0 : 1);
  }
  {
    plat::AssertCapture cap;
    EXPECT_FALSE(env.DataSpace(0.0f, TRUE, TRUE, FALSE, nullptr));
    EXPECT_FALSE(env.DataSpace(-2.0f, FALSE, FALSE, FALSE, nullptr));
    EXPECT_EQ(cap.Count(), 2);
    EXPECT_FLOAT_EQ(env.DataSpace(), 5.0f);
  }
  // A background outside 0..1 is a caller error, stored as given.
  plat::AssertCapture cap;
  // Unlike a bad size or data space, this is reported and still succeeds.
  EXPECT_TRUE(env.Background(CRGBf(2, 0, 0), FALSE, nullptr));
  EXPECT_EQ(cap.Count(), 1);
  EXPECT_EQ(*env.Background(), CRGBf(2, 0, 0));
}

TEST_F(RenderEnvTest, TheOleCameraIsFittedToTheOleSize) {
  CTarnRenderEnv env;
  ASSERT_TRUE(env.OleSize(CSize(20000, 10000), FALSE, nullptr));  // height / width 0.5
  CTarnCamera camera;
  camera.Width(4.0f);
  // Aspect is height divided by width, so this camera is 4 wide and 4 high.
  camera.Aspect(1.0f);

  ASSERT_EQ(config.CamHoldConstant(), 1);
  // With the setting at 1 the height stays 4, and the aspect of 0.5 makes the width 4 / 0.5 = 8.
  EXPECT_TRUE(env.OleCamera(camera, FALSE, nullptr));
  EXPECT_FLOAT_EQ(env.OleCamera()->Aspect(), 0.5f);
  EXPECT_FLOAT_EQ(env.OleCamera()->Width(), 8.0f) << "the height 4 is kept";

  config.CamHoldConstant(0);
  // The same camera again, still 4 by 4 because the first call fitted the environment's camera and
  // not the argument. Now the width stays 4, so the height drops to 2.
  EXPECT_TRUE(env.OleCamera(camera, FALSE, nullptr));
  EXPECT_FLOAT_EQ(env.OleCamera()->Aspect(), 0.5f);
  EXPECT_FLOAT_EQ(env.OleCamera()->Width(), 4.0f) << "the width is kept";
}

TEST_F(RenderEnvTest, DataSpaceResetsTheOleCameraOnlyWithTheCurrentCameras) {
  CTarnRenderEnv env;
  CTarnCamera wide;
  wide.Width(40.0f);
  env.OleCamera(wide, FALSE, nullptr);
  EXPECT_TRUE(env.DataSpace(12.0f, TRUE, FALSE, FALSE, nullptr));
  EXPECT_FLOAT_EQ(env.DataSpace(), 12.0f);
  EXPECT_FLOAT_EQ(env.OleCamera()->Width(), 40.0f);
  // The value is the same 12 as before and the third argument alone differs, so the camera is
  // reset even when the data space itself does not change.
  EXPECT_TRUE(env.DataSpace(12.0f, TRUE, TRUE, FALSE, nullptr));
  // Resetting a copy of the camera again must change nothing if the environment has already done
  // it. The width check below rules out a camera that was simply left alone.
  CTarnCamera reset(*env.OleCamera());
  reset.ResetDataSpace(12.0f);
  EXPECT_TRUE(*env.OleCamera() == reset);
  EXPECT_NE(env.OleCamera()->Width(), 40.0f);
}

TEST_F(RenderEnvTest, DeleteContentsResetsTheSettingsAndKeepsTheCollections) {
  CTarnRenderEnv env;
  env.LightNew("sun")->TarnRelease();
  const CUnitV3f turned[3] = {CUnitV3f(0, 1, 0), CUnitV3f(1, 0, 0), CUnitV3f(0, 0, -1)};
  env.AxisMap(turned, FALSE, nullptr);
  env.Background(CRGBf(0.2f, 0.3f, 0.4f), FALSE, nullptr);
  env.DataSpace(9.0f, FALSE, FALSE, FALSE, nullptr);
  env.OleSize(CSize(5000, 3000), FALSE, nullptr);
  env.RendererType(0x1, FALSE, nullptr);
  CTarnGrid bare;
  bare.Attr(0);
  bare.GridPlaneClear();
  env.OleGrid(bare, FALSE, nullptr);
  // Confirms that the grid without planes was taken, so the count of 3 after DeleteContents comes
  // from the reset.
  EXPECT_EQ(env.OleGrid()->GridPlaneCount(), 0);

  env.DeleteContents(FALSE, nullptr);
  EXPECT_EQ(env.RendererType(), 0x00010101u);
  EXPECT_EQ(env.AxisMap()[0], CUnitV3f(1, 0, 0));
  EXPECT_EQ(env.AxisMap()[2], CUnitV3f(0, 0, 1));
  EXPECT_EQ(*env.Background(), CRGBf(1, 1, 1));
  EXPECT_FLOAT_EQ(env.DataSpace(), 5.0f);
  EXPECT_EQ(*env.OleSize(), CSize(10160, 10160));
  EXPECT_EQ(env.OleGrid()->GridPlaneCount(), 3);
  EXPECT_EQ(env.OleGrid()->Attr(), CTarnGrid::kShowAxis | CTarnGrid::kShowPlanes);
  CTarnCamera fresh;
  // Uses the default data space of 5, not the 9 set above: the camera has to match the data space
  // after its own reset.
  fresh.ResetAll(5.0f, CTarnCamera::kDefaultType);
  EXPECT_TRUE(*env.OleCamera() == fresh);
  const CTarnLight* sun = env.LightGet("sun");
  EXPECT_NE(sun, nullptr);
  sun->TarnRelease();
}

}  // namespace
