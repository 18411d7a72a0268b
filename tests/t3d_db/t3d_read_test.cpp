// Reading T3D streams: the nodes of a stream in order, the defaults of
// records without entries, the values of full records, objects in full and
// by reference, the pointer arrays of vertex data, where the reader stops,
// and damaged or truncated streams.
#include "tarn/t3d_db.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <type_traits>
#include <vector>

#include "failing_new.h"
#include "plat/debug.h"
#include "t3d_nodes.h"
#include "t3d_stream_builder.h"
#include "tarn/camera.h"
#include "tarn/material.h"

namespace {

using namespace t3d;
using t3d_test::Bytes;
using t3d_test::Put;
using t3d_test::Reading;
using t3d_test::Stream;
using Entry = CSaveTable::Entry;

// Lets a unique_ptr own the handle that T3dDbRead returns as a bare void pointer, which could not
// be deleted without its type. A null handle never reaches T3dDbDelete, as unique_ptr skips its
// deleter then.
struct DbDeleter {
  void operator()(void* db) const { T3dDbDelete(db); }
};
using Db = std::unique_ptr<void, DbDeleter>;

// Reads one stream from where the archive stands and owns the result, so that a failed assertion
// which leaves the test early still deletes the database. A null result becomes an empty Db, and
// an exception passes through to the test.
Db Read(CArchive& ar) { return Db(T3dDbRead(ar)); }

// Turns the handle back into its CT3dDb and follows the linked list from First() until next is
// null. The pointers are borrowed: they hold as long as `db` does, and `db` must not be empty, as
// First() is called on it unchecked.
std::vector<CT3dNode*> Nodes(const Db& db) {
  std::vector<CT3dNode*> nodes;
  for (CT3dNode* n = static_cast<CT3dDb*>(db.get())->First(); n; n = n->next) nodes.push_back(n);
  return nodes;
}

// The record ids of the nodes in list order, so that a test can compare order, number and kind of
// the nodes in one expectation.
std::vector<DWORD> Ids(const Db& db) {
  std::vector<DWORD> ids;
  for (CT3dNode* n : Nodes(db)) ids.push_back(n->Id());
  return ids;
}

// The single node of a database as the type the test expects. Any other number of nodes records a
// failure without stopping: with none the result is null, with several it is still the first. A
// node of another type also gives null, through dynamic_cast.
template <class Node>
Node* Only(const Db& db) {
  const auto nodes = Nodes(db);
  EXPECT_EQ(nodes.size(), 1u);
  return nodes.empty() ? nullptr : dynamic_cast<Node*>(nodes[0]);
}

// Stream puts the start record before and the end record after what its function writes, here
// nothing. The archive then stands at the end of the file, which shows that the end record was
// consumed and not just seen.
TEST(T3dRead, StartAndEndRecordsAloneGiveAnEmptyDatabase) {
  Reading in(Stream([](CArchive&) {}));
  Db db = Read(in.ar);
  ASSERT_TRUE(db);
  EXPECT_TRUE(Ids(db).empty());
  EXPECT_EQ(in.ar.Tell(), in.file.GetLength());
}

TEST(T3dRead, RecordsBecomeNodesInStreamOrderAndUnknownOnesAreSkipped) {
  Reading in(Stream([](CArchive& ar) {
    Put(ar, kBeginUpdate);
    Put(ar, 0x80000999);  // a record this reader does not know
    Put(ar, kPushXfm);
    Put(ar, kPopXfm);
    Put(ar, kEndUpdate);
  }));
  Db db = Read(in.ar);
  ASSERT_TRUE(db);
  EXPECT_EQ(Ids(db), (std::vector<DWORD>{kBeginUpdate, kPushXfm, kPopXfm, kEndUpdate}));
  // Nodes carry a pointer back to their database, and it has to be the very address handed out as
  // the handle.
  for (CT3dNode* n : Nodes(db)) EXPECT_EQ(n->db, db.get());
}

TEST(T3dRead, StopsAtTheEndRecordAndLeavesWhatFollows) {
  // Write adds no start or end record of its own, unlike Stream, so the test can place records
  // behind the end record.
  const Bytes bytes = t3d_test::Write([](CArchive& ar) {
    Put(ar, kAttach);
    Put(ar, kEndDraw);
    Put(ar, kDetach);
    Put(ar, kEnvStart);
    Put(ar, kPushXfm);  // not part of the stream
  });
  Reading in(bytes);
  Db db = Read(in.ar);
  EXPECT_EQ(Ids(db), std::vector<DWORD>{kEndDraw});
  // Reading the next id from the same archive proves where the reader stopped: had it read one
  // record too far, this would give kPushXfm instead of kEnvStart.
  DWORD next = 0;
  ASSERT_EQ(CSaveTable::GetId(in.ar, next), 1);
  EXPECT_EQ(next, kEnvStart);
}

// The end record is missing, but the file ends exactly where a record could begin. That is
// accepted as the end of the stream, whereas a file that ends within a record raises an exception
// (CutInsideARecord).
TEST(T3dRead, AStreamCutOffBetweenRecordsGivesTheRecordsReadSoFar) {
  const Bytes bytes = t3d_test::Write([](CArchive& ar) {
    Put(ar, kAttach);
    Put(ar, kBeginUpdate);
    Put(ar, kBeginDraw);
  });
  Reading in(bytes);
  Db db = Read(in.ar);
  ASSERT_TRUE(db);
  EXPECT_EQ(Ids(db), (std::vector<DWORD>{kBeginUpdate, kBeginDraw}));
}

// The first record is taken as the start record whatever its id. Here that costs the begin draw
// record its node, and the end draw record alone remains. The complaint goes to the trace, not to
// an assertion.
TEST(T3dRead, AStreamWithoutItsStartRecordIsTracedAndItsFirstRecordSkipped) {
  const Bytes bytes = t3d_test::Write([](CArchive& ar) {
    Put(ar, kBeginDraw);
    Put(ar, kEndDraw);
    Put(ar, kDetach);
  });
  Reading in(bytes);
  plat::AssertCapture cap;
  plat::TraceCapture trace;
  Db db = Read(in.ar);
  EXPECT_EQ(cap.Count(), 0u) << "the file's content is no caller error";
  EXPECT_NE(trace.Text().find("no start record"), std::string::npos);
  EXPECT_EQ(Ids(db), std::vector<DWORD>{kEndDraw});
}

TEST(T3dRead, RecordsWithoutEntriesTakeTheirDefaults) {
  Reading in(Stream([](CArchive& ar) {
    // The order of this list fixes the indices below: nodes[0] comes from kOptions, nodes[4] from
    // kCamera and nodes[15] from kLines. A new id belongs at the end, or the indices after it
    // shift.
    for (DWORD id : {kOptions, kViewport, kBeginUpdate, kClear, kCamera, kBeginGroup, kBeginSection, kEndSection,
                     kConcatXfm, kPushAxes, kSetMaterial, kAddLight, kGrid, kPolygon, kMesh, kLines})
      Put(ar, id);
  }));
  Db db = Read(in.ar);
  const auto nodes = Nodes(db);
  ASSERT_EQ(nodes.size(), 16u);
  // The casts to references double as type checks: a node of the wrong class throws std::bad_cast
  // and fails the test, where a cast to a pointer would give null and be dereferenced.
  EXPECT_EQ(dynamic_cast<CT3dOptionsNode&>(*nodes[0]).options, 0u);
  const RECT& r = dynamic_cast<CT3dViewportNode&>(*nodes[1]).rect;
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 0, 300, 300}));
  const WORD* update = dynamic_cast<CT3dBeginUpdateNode&>(*nodes[2]).values;
  EXPECT_EQ((std::vector<WORD>{update[0], update[1], update[2]}), (std::vector<WORD>{1, 1, 0}));
  EXPECT_EQ(dynamic_cast<CT3dClearNode&>(*nodes[3]).background, CRGBf(1, 1, 1));
  auto& camera = dynamic_cast<CT3dCameraNode&>(*nodes[4]);
  EXPECT_EQ(camera.Camera(), nullptr);
  // A record with no axis entry plays the unit axes x, y and z. An entry that is present but empty
  // plays null instead, as AnAxisEntryWithoutVectorsPlaysAsNull shows.
  ASSERT_NE(camera.axisMap.Played(), nullptr);
  EXPECT_EQ(camera.axisMap.Played()[0], CUnitV3f(1, 0, 0));
  EXPECT_EQ(camera.axisMap.Played()[2], CUnitV3f(0, 0, 1));
  EXPECT_EQ(dynamic_cast<CT3dTextNode&>(*nodes[5]).Text(), nullptr);
  auto& section = dynamic_cast<CT3dBeginSectionNode&>(*nodes[6]);
  EXPECT_EQ(section.section, 0u);
  EXPECT_EQ(section.values[3], 0u);
  EXPECT_EQ(dynamic_cast<CT3dEndSectionNode&>(*nodes[7]).key, 0u);
  EXPECT_EQ(dynamic_cast<CT3dXfmNode&>(*nodes[8]).matrix, CXfm4x4f());
  auto& axes = dynamic_cast<CT3dAxesNode&>(*nodes[9]);
  EXPECT_EQ(axes.axes.Played()[1], CUnitV3f(0, 1, 0));
  EXPECT_EQ(axes.orientation, 0u);
  auto& material = dynamic_cast<CT3dMaterialNode&>(*nodes[10]).material;
  EXPECT_EQ(material.read, nullptr);
  EXPECT_EQ(material.reference, 0u);
  EXPECT_EQ(dynamic_cast<CT3dLightNode&>(*nodes[11]).light.read, nullptr);
  auto& grid = dynamic_cast<CT3dGridNode&>(*nodes[12]);
  EXPECT_EQ(grid.grid.read, nullptr);
  EXPECT_EQ(grid.axisSize, 0.0f);
  auto& polygon = dynamic_cast<CT3dVertexNode&>(*nodes[13]);
  EXPECT_EQ(polygon.VertexCount(), 0);
  // PointAll and PointOptional take a vector from the caller for the pointers they build. With no
  // vertices both give a null array, not a pointer to an empty one.
  std::vector<const CPoint3f*> pointScratch;
  std::vector<const CRGBf*> colourScratch;
  EXPECT_EQ(polygon.points().PointAll(polygon.VertexCount(), pointScratch).pointers, nullptr);
  EXPECT_EQ(polygon.colours().PointOptional(polygon.VertexCount(), colourScratch).pointers, nullptr);
  EXPECT_EQ(dynamic_cast<CT3dVertexNode&>(*nodes[14]).VertexCount(), 0);
  EXPECT_EQ(dynamic_cast<CT3dLinesNode&>(*nodes[15]).lines().Count(), 0);
}

TEST(T3dRead, RecordsFillTheirNodes) {
  DWORD options = 0x010101;
  RECT rect{1, 2, 30, 40};
  WORD update[3] = {7, 8, 9};
  CRGBf background(0.25f, 0.5f, 0.75f);
  wchar_t name[] = L"Jack";
  // The count includes the closing null: four letters and one null make 5.
  CSaveArray text{5, name};
  DWORD section[5] = {11, 12, 13, 14, 2};
  CXfm4x4f matrix;
  matrix.Translate(1, 2, 3);
  CUnitV3f axes[3] = {CUnitV3f(0, 1, 0), CUnitV3f(1, 0, 0), CUnitV3f(0, 0, -1)};
  CSaveArray axesDesc{3, axes};
  WORD orientation = 1;
  Reading in(Stream([&](CArchive& ar) {
    Put(ar, kOptions, {{"options", &options}});
    Put(ar, kViewport, {{"rectangle", &rect}});
    // Written in the order 3, 1, 2 on purpose: the values must land by their entry codes, not by
    // their position in the record.
    Put(ar, kBeginUpdate, {{"value 3", &update[2]}, {"value 1", &update[0]}, {"value 2", &update[1]}});
    Put(ar, kClear, {{"background", &background}});
    Put(ar, kLightTag, {{"text", &text}});
    // The array's fifth element is written as the entry "section" and comes back in the node's own
    // member `section`, while the first four come back in `values`.
    Put(ar, kBeginSection,
        {{"value 1", &section[0]},
         {"value 2", &section[1]},
         {"value 3", &section[2]},
         {"value 4", &section[3]},
         {"section", &section[4]}});
    Put(ar, kSetXfm, {{"matrix", &matrix}});
    Put(ar, kPushAxes, {{"axes", &axesDesc}, {"orientation", &orientation}});
  }));
  Db db = Read(in.ar);
  const auto nodes = Nodes(db);
  ASSERT_EQ(nodes.size(), 8u);
  EXPECT_EQ(dynamic_cast<CT3dOptionsNode&>(*nodes[0]).options, options);
  EXPECT_EQ(dynamic_cast<CT3dViewportNode&>(*nodes[1]).rect.right, 30);
  const WORD* values = dynamic_cast<CT3dBeginUpdateNode&>(*nodes[2]).values;
  EXPECT_EQ((std::vector<WORD>{values[0], values[1], values[2]}), (std::vector<WORD>{7, 8, 9}));
  EXPECT_EQ(dynamic_cast<CT3dClearNode&>(*nodes[3]).background, background);
  EXPECT_STREQ(dynamic_cast<CT3dTextNode&>(*nodes[4]).Text(), L"Jack");
  auto& begin = dynamic_cast<CT3dBeginSectionNode&>(*nodes[5]);
  EXPECT_EQ(begin.values[0], 11u);
  EXPECT_EQ(begin.values[3], 14u);
  EXPECT_EQ(begin.section, 2u);
  EXPECT_EQ(dynamic_cast<CT3dXfmNode&>(*nodes[6]).matrix, matrix);
  auto& pushed = dynamic_cast<CT3dAxesNode&>(*nodes[7]);
  EXPECT_EQ(pushed.axes.Played()[0], CUnitV3f(0, 1, 0));
  EXPECT_EQ(pushed.axes.Played()[2], CUnitV3f(0, 0, -1));
  EXPECT_EQ(pushed.orientation, 1u);
}

// The entry exists with a count of 0, which overrides the default of unit axes.
TEST(T3dRead, AnAxisEntryWithoutVectorsPlaysAsNull) {
  CSaveArray none{0, nullptr};
  Reading in(Stream([&](CArchive& ar) { Put(ar, kPushAxes, {{"axes", &none}}); }));
  Db db = Read(in.ar);
  EXPECT_EQ(Only<CT3dAxesNode>(db)->axes.Played(), nullptr);
}

TEST(T3dRead, MaterialsComeInFullOrByReference) {
  CTarnMaterial written;
  written.Name(L"shiny");
  written.FaceColor(CRGBf(0.1f, 0.2f, 0.3f));
  // The save table is given the address of a pointer to the base class, so the material needs a
  // CTarnObj pointer of its own to be passed.
  CTarnObj* full = &written;
  CTarnObj* none = nullptr;
  DWORD zero = 0, reference = 0x1234;
  Reading in(Stream([&](CArchive& ar) {
    Put(ar, kPushMaterial, {{"material", &full}, {"reference", &zero}});
    // A null object with a nonzero reference is how a record names a material without holding it.
    // T3dDbResolve is not called here, so `read` stays null and the number is kept as it was
    // stored.
    Put(ar, kSetMaterial, {{"material", &none}, {"reference", &reference}});
  }));
  Db db = Read(in.ar);
  const auto nodes = Nodes(db);
  ASSERT_EQ(nodes.size(), 2u);
  const auto& inFull = dynamic_cast<CT3dMaterialNode&>(*nodes[0]).material;
  ASSERT_NE(inFull.read, nullptr);
  const auto* material = dynamic_cast<const CTarnMaterial*>(inFull.read);
  ASSERT_NE(material, nullptr);
  EXPECT_STREQ(material->Name(), L"shiny");
  EXPECT_EQ(material->FaceColor(), written.FaceColor());
  // The copy read has an identity of its own and keeps that of the material written as its
  // ResolveID, the value by which the copy can be matched to the original.
  EXPECT_EQ(material->ResolveID(), written.Identity());
  EXPECT_EQ(inFull.reference, 0u);
  const auto& byReference = dynamic_cast<CT3dMaterialNode&>(*nodes[1]).material;
  EXPECT_EQ(byReference.read, nullptr);
  EXPECT_EQ(byReference.reference, 0x1234u);
}

TEST(T3dRead, TheCameraIsReadInFull) {
  CTarnCamera written;
  written.Name(L"eye");
  CTarnObj* camera = &written;
  Reading in(Stream([&](CArchive& ar) { Put(ar, kCamera, {{"camera", &camera}}); }));
  Db db = Read(in.ar);
  const CT3dCameraNode* node = Only<CT3dCameraNode>(db);
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->Camera(), nullptr);
  EXPECT_STREQ(node->Camera()->Name(), L"eye");
}

// The pointer arrays of one Polygon record with `colours` colours, `normals`
// normals and `extra` extra points for 4 points.
struct PointerCase {
  // How many elements the record stores for each optional array; the points always number 4.
  int colours, normals, extra;
  // The length expected of each pointer array: 0 for no elements, otherwise the smaller of
  // elements + 1 and 4. Two colours give 3 (two pointers and a null), six normals give 4 with no
  // null.
  int colourPointers, normalPointers, extraPointers;  // 0: no array
};

TEST(T3dRead, OptionalVertexArraysPointUpToTheirLastElementThenNull) {
  const PointerCase cases[] = {
      {2, 4, 0, 3, 4, 0},  // two colours and a null; normals for every point; no extra points
      {0, 6, 1, 0, 4, 2},  // more normals than points: one per point
      {4, 0, 3, 4, 0, 4},
  };
  const CPoint3f points[4] = {CPoint3f(0, 0, 0), CPoint3f(1, 0, 0), CPoint3f(1, 1, 0), CPoint3f(0, 1, 0)};
  // Six elements are enough for the largest count in the cases. How many are written is set by the
  // CSaveArray counts below, not by the size of these vectors.
  std::vector<CRGBf> colours(6, CRGBf(1, 0, 0));
  std::vector<CUnitV3f> normals(6, CUnitV3f(0, 0, 1));
  std::vector<CPoint3f> extra(6, CPoint3f(5, 5, 5));
  for (const PointerCase& c : cases) {
    // Packs the three counts into one number to tell the cases apart in a failure: 240, 61 and
    // 403.
    SCOPED_TRACE(c.colours * 100 + c.normals * 10 + c.extra);
    // CSaveArray holds a pointer to non-const elements because it serves reading as well, hence
    // the cast. The points are only written from here.
    CSaveArray p{4, const_cast<CPoint3f*>(points)}, cl{static_cast<WORD>(c.colours), colours.data()},
        n{static_cast<WORD>(c.normals), normals.data()}, x{static_cast<WORD>(c.extra), extra.data()};
    Reading in(Stream([&](CArchive& ar) {
      Put(ar, kPolygon, {{"points", &p}, {"colours", &cl}, {"normals", &n}, {"extra points", &x}});
    }));
    Db db = Read(in.ar);
    const CT3dVertexNode* node = Only<CT3dVertexNode>(db);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->VertexCount(), 4);
    // The arrays of pointers playback builds for the device call.
    std::vector<const CPoint3f*> pointScratch;
    const PointerArray<CPoint3f> pointers = node->points().PointAll(node->VertexCount(), pointScratch);
    ASSERT_EQ(pointers.count, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(*pointers.pointers[i], points[i]);
    // Neighbouring pointers are one element apart, so they lead into one contiguous array of
    // points and not to separate copies.
    EXPECT_EQ(pointers.pointers[1], pointers.pointers[0] + 1);  // 12 bytes apart
    // Generic, as colours, normals and extra points have different element types. A return or a
    // failed ASSERT in it leaves this check alone, and the next array is still checked.
    auto check = [&](const auto& array, int expected) {
      // Derives the element type from what Element returns: const CRGBf* loses its pointer and
      // const and becomes a vector of const CRGBf*. Element(0) stands inside decltype and is never
      // called, so an empty array does no harm.
      std::vector<std::remove_cv_t<std::remove_pointer_t<decltype(array.Element(0))>> const*> scratch;
      const auto built = array.PointOptional(node->VertexCount(), scratch);
      EXPECT_EQ(built.count, expected);
      if (expected == 0) {
        EXPECT_EQ(built.pointers, nullptr);
        return;
      }
      ASSERT_NE(built.pointers, nullptr);
      for (int i = 0; i < expected; ++i) {
        // With 2 colours and 3 expected pointers, indices 0 and 1 lead to the stored colours and
        // index 2 is null. With 6 normals and 4 expected, the loop ends before any null.
        if (i < array.Count()) {
          EXPECT_EQ(built.pointers[i], array.Element(i));
        } else {
          EXPECT_EQ(built.pointers[i], nullptr);
        }
      }
    };
    check(node->colours(), c.colourPointers);
    check(node->normals(), c.normalPointers);
    check(node->extra(), c.extraPointers);
  }
}

// Rows times columns decides the number of vertices, 2 * 3 = 6, and the seventh point is left out.
// Too many points are accepted; too few are an error (MeshShortOfPoints).
TEST(T3dRead, AMeshDrawsRowsTimesColumnsOfItsPoints) {
  std::vector<CPoint3f> points(7, CPoint3f(1, 2, 3));
  CSaveArray p{7, points.data()};
  WORD rows = 2, columns = 3;
  Reading in(Stream([&](CArchive& ar) { Put(ar, kMesh, {{"rows", &rows}, {"columns", &columns}, {"points", &p}}); }));
  Db db = Read(in.ar);
  const CT3dVertexNode* node = Only<CT3dVertexNode>(db);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->VertexCount(), 6);
  std::vector<const CPoint3f*> scratch;
  EXPECT_EQ(node->points().PointAll(node->VertexCount(), scratch).count, 6);
}

TEST(T3dRead, LinesPointTwentyFourBytesApart) {
  CLine3f lines[2] = {CLine3f(CPoint3f(0, 0, 0), CUnitV3f(1, 0, 0)), CLine3f(CPoint3f(1, 1, 1), CUnitV3f(0, 1, 0))};
  CSaveArray l{2, lines};
  Reading in(Stream([&](CArchive& ar) { Put(ar, kHalflines, {{"lines", &l}}); }));
  Db db = Read(in.ar);
  const CT3dLinesNode* node = Only<CT3dLinesNode>(db);
  ASSERT_NE(node, nullptr);
  std::vector<const CLine3f*> scratch;
  const PointerArray<CLine3f> pointers = node->lines().PointAll(node->lines().Count(), scratch);
  ASSERT_EQ(pointers.count, 2);
  EXPECT_EQ(*pointers.pointers[1], lines[1]);
  // Measured in bytes, since subtracting the CLine3f pointers themselves would give 1 whatever the
  // size. A line is a point and a direction of 12 bytes each.
  EXPECT_EQ(reinterpret_cast<const BYTE*>(pointers.pointers[1]) - reinterpret_cast<const BYTE*>(pointers.pointers[0]),
            24);
}

// ---------------------------------------------------------------------------
// Damaged streams

// A stream whose second record is damaged in the way `damage` makes it.
struct DamageCase {
  const char* what;
  // Builds the bytes of the damaged stream. It is called within the loop, so that a failure in it
  // falls under the trace of its own case.
  Bytes (*make)();
};

// Two rows of three columns need 6 points and the record has 5, so playback would read past the
// array if the reader let it through. The same array serves as colours, both kinds storing 12
// bytes per element.
Bytes MeshShortOfPoints() {
  std::vector<CPoint3f> points(5);
  CSaveArray p{5, points.data()};
  WORD rows = 2, columns = 3;
  return Stream([&](CArchive& ar) {
    Put(ar, kBeginDraw);
    Put(ar, kMesh, {{"rows", &rows}, {"columns", &columns}, {"points", &p}, {"colours", &p}});
  });
}

// An axis map has three vectors, or none for null; a fourth makes the record invalid.
Bytes AxisMapOfFourVectors() {
  CUnitV3f axes[4];
  CSaveArray a{4, axes};
  std::vector<CPoint3f> points(3);
  CSaveArray p{3, points.data()};
  return Stream([&](CArchive& ar) {
    Put(ar, kPolygon, {{"points", &p}});  // read and freed again
    Put(ar, kCamera, {{"axis map", &a}});
  });
}

Bytes CutInsideARecord() {
  std::vector<CPoint3f> points(3);
  CSaveArray p{3, points.data()};
  Bytes b = Stream([&](CArchive& ar) {
    Put(ar, kBeginDraw);
    Put(ar, kPolygon, {{"points", &p}, {"colours", &p}});
  });
  // The end record takes 14 of the 30 bytes and the polygon loses 16: its 2-byte terminator and
  // the last 14 bytes of its colours. Reading therefore runs out in the middle of the second
  // colour, after the points were read whole.
  b.resize(b.size() - 30);  // the end record and part of the polygon
  return b;
}

// Changes two bytes and leaves the length alone, so the file is complete and the end position in
// the record's header still holds; the damage shows only once the entries are read.
Bytes RecordWithoutTerminator() {
  Bytes b = Stream([](CArchive& ar) {
    Put(ar, kBeginDraw);
    Put(ar, kEndDraw);
  });
  // The end draw record starts after two 14-byte records; its terminator becomes an entry code.
  b[28 + 12] = 0x06;
  b[28 + 13] = 0x01;
  return b;
}

TEST(T3dRead, ADamagedRecordRaisesTheArchiveExceptionAndKeepsNothing) {
  const DamageCase cases[] = {
      {"mesh short of points", MeshShortOfPoints},
      {"axis map of four vectors", AxisMapOfFourVectors},
      {"cut inside a record", CutInsideARecord},
      {"record without terminator", RecordWithoutTerminator},
  };
  // Taken before the loop and compared as a difference, so that databases alive for other reasons
  // do not disturb the test.
  const std::size_t live = CT3dDb::LiveCount();
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    Reading in(c.make());
    // A readable record precedes the damage in all four cases, so the exception is raised with a
    // partly filled database. The caller gets no handle to delete, and T3dDbRead itself has to
    // free it.
    EXPECT_THROW(T3dDbRead(in.ar), CArchiveException);
    EXPECT_EQ(CT3dDb::LiveCount(), live) << "the database read so far is gone";
  }
}

// Memory running out as the database is made gives no database, not an
// exception.
TEST(T3dRead, NoMemoryForTheDatabaseGivesNull) {
  const Bytes bytes = t3d_test::Write([](CArchive& ar) {
    Put(ar, kAttach);
    Put(ar, kBeginDraw);
  });
  const std::size_t live = CT3dDb::LiveCount();
  // Fails the first and then the second allocation, so that memory runs out at two different
  // points of making the database. Both must end in null with nothing left alive.
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    Reading in(bytes);
    // Armed after Reading has made its file and archive, whose allocations would otherwise be
    // counted.
    t3d_test::FailAllocation(n);
    void* db = nullptr;
    EXPECT_NO_THROW(db = T3dDbRead(in.ar));
    // Disarmed before the expectations, so that a failure still pending cannot strike the test
    // framework's own allocations.
    t3d_test::FailAllocation(0);
    EXPECT_EQ(db, nullptr);
    EXPECT_EQ(CT3dDb::LiveCount(), live);
    // Does nothing for the expected null, and frees the database if the expectation above did not
    // hold.
    T3dDbDelete(db);
  }
}

TEST(T3dRead, ARecordThatCannotBeSkippedEndsTheStream) {
  Bytes b = Stream([](CArchive& ar) {
    Put(ar, kBeginDraw);
    Put(ar, 0x80000999);
    Put(ar, kEndDraw);
  });
  // The unknown record's end position points past the file.
  const std::size_t unknown = 28;
  // The record starts at 28, after two records of 14 bytes, and its end position lies 8 bytes into
  // it. Setting the two low bytes makes that at least 65535 in a file of 70 bytes.
  b[unknown + 8] = 0xFF;
  b[unknown + 9] = 0xFF;
  Reading in(b);
  plat::AssertCapture cap;
  Db db = Read(in.ar);
  EXPECT_EQ(cap.Count(), 0u) << "the file's content is no caller error";
  // The end draw record is lost, since its start can't be found without the skip, but the nodes
  // before it are kept and no exception is raised.
  EXPECT_EQ(Ids(db), std::vector<DWORD>{kBeginDraw});
}

TEST(T3dRead, PointersThatAreNoLiveDatabaseAreReportedAndIgnored) {
  int notADatabase = 0;
  plat::AssertCapture cap;
  T3dDbDelete(&notADatabase);
  T3dDbResolve(&notADatabase, nullptr);
  T3dDbDraw(&notADatabase, nullptr, 0);
  // At least one report for each of the three calls; a call may report more than once.
  EXPECT_GE(cap.Count(), 3u);
  cap.Clear();
  // Null is allowed for deletion and must stay silent, so the earlier reports are cleared first.
  T3dDbDelete(nullptr);
  EXPECT_EQ(cap.Count(), 0u);
}

}  // namespace

// A polygon whose arrays of pointers are larger than the database's blocks
// of memory gets them whole, next to the records before and after it.
TEST(T3dRead, VertexArraysLargerThanABlockOfTheDatabaseReadWhole) {
  // Pointers of 8 bytes give the 72 000. The count has to stay within a WORD, the type of
  // CSaveArray's count.
  const int count = 9000;  // 72 000 bytes of pointers per array
  std::vector<CPoint3f> points(count);
  std::vector<CUnitV3f> normals(count, CUnitV3f(0, 0, 1));
  // The x of a point is its index, so a pointer to the wrong element shows up in the comparison.
  for (int i = 0; i < count; ++i) points[i] = CPoint3f(static_cast<float>(i), 0, 0);
  CSaveArray p{static_cast<WORD>(count), points.data()}, n{static_cast<WORD>(count), normals.data()};
  CSaveArray small{3, points.data()};
  Reading in(Stream([&](CArchive& ar) {
    // The small polygons on both sides would show damage if the large arrays disturbed what was
    // read before or after them.
    Put(ar, kPolygon, {{"points", &small}});
    Put(ar, kPolygon, {{"points", &p}, {"normals", &n}});
    Put(ar, kPolygon, {{"points", &small}});
  }));
  Db db = Read(in.ar);
  std::vector<const CT3dVertexNode*> nodes;
  for (CT3dNode* node : Nodes(db)) nodes.push_back(dynamic_cast<const CT3dVertexNode*>(node));
  ASSERT_EQ(nodes.size(), 3u);
  // The casts above may have stored null for a node of another class, so this must come before the
  // first dereference.
  ASSERT_TRUE(nodes[0] && nodes[1] && nodes[2]);
  const CT3dVertexNode& big = *nodes[1];
  ASSERT_EQ(big.VertexCount(), count);
  std::vector<const CPoint3f*> pointScratch;
  std::vector<const CUnitV3f*> normalScratch;
  const PointerArray<CUnitV3f> bigNormals = big.normals().PointOptional(count, normalScratch);
  // A normal for every vertex leaves no room for a closing null: the count is 9000, not 9001.
  ASSERT_EQ(bigNormals.count, count);
  const PointerArray<CPoint3f> bigPoints = big.points().PointAll(count, pointScratch);
  // Samples ten elements, 0 to 8973 in steps of 997, to keep the test quick; the last one, 8999,
  // is not among them and is checked separately.
  for (int i = 0; i < count; i += 997) {
    EXPECT_EQ(*bigPoints.pointers[i], points[i]);
    EXPECT_EQ(bigNormals.pointers[i], big.normals().Element(i));
  }
  EXPECT_EQ(*bigPoints.pointers[count - 1], points[count - 1]);
  // Uses pointScratch again, which may replace the pointers that bigPoints leads to, so it has to
  // follow the last use of bigPoints.
  EXPECT_EQ(*nodes[2]->points().PointAll(3, pointScratch).pointers[2], points[2]);
}
