// The recording device, created through the configuration from the module
// the registry names: the records of one picture, refused calls that write
// nothing, the reference rule against an attached environment, sections,
// vertex arrays up to their first null pointer, one picture per attachment.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../common/recording_device.h"
#include "plat/afx.h"
#include "plat/debug.h"
#include "tarn/config.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"
#include "tarn/t3d_stream.h"

namespace {

using namespace t3d;
using tarn_test::Ids;
using tarn_test::StreamRecord;
using Entry = CSaveTable::Entry;

// Keeps a device recording into an archive over a memory file, so that a test can make calls and
// then read back the records they left. The order of the members matters: the registry exists
// before the device is asked for, and the file is declared before the archive that writes to it,
// so it outlives it.
class RecordingDevice : public ::testing::Test {
 protected:
  RecordingDevice() {
    // A failure leaves the pointer null. A constructor cannot end the test with an assertion, so
    // tests check the pointer themselves or fail on first use.
    device = TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0);
    ar = std::make_unique<CArchive>(&file, CArchive::store);
  }
  ~RecordingDevice() override {
    // Releasing an attached device writes its end record, so the archive must still be open at
    // this point. The pointer is null when the test has released the device already.
    if (device) device->Release();
    ar->Close();
  }

  // Attaches the device to the fixture's archive. The environment flag is set just when an
  // environment is passed, so the flags and the pointers agree.
  HRESULT Attach(CTarnRenderEnv* env = nullptr) {
    RenderDevAttach d;
    d.flags = RDX_ATTACH_VALID | RDX_ATTACH_ARCHIVE | (env ? RDX_ATTACH_ENV : 0);
    d.kind = RDX_KIND_ARCHIVE;
    d.archive = ar.get();
    d.env = env;
    return device->Attach(&d);
  }
  // Attached with a 100 by 100 viewport, in update, and in draw when asked.
  void Start(bool draw, CTarnRenderEnv* env = nullptr) {
    // A failed assertion in a helper leaves the helper but not the test, which is why callers wrap
    // Start in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(Attach(env), S_OK);
    const RECT r{0, 0, 100, 100};
    ASSERT_EQ(device->Viewport(&r), S_OK);
    ASSERT_EQ(device->BeginUpdate(&updateKey, 1, 1, 0), S_OK);
    if (draw) {
      ASSERT_EQ(device->BeginDraw(&drawKey), S_OK);
    }
  }
  // Lists what has been recorded so far, also while the device is still attached. Without the
  // flush, records waiting in the archive's buffer would be missing from the file.
  std::vector<StreamRecord> Records() {
    ar->Flush();
    return tarn_test::ListRecords(file);
  }
  // Reads chosen entries of one record into the caller's variables. An entry is picked by its kind
  // and its position in the record, counted from 1, so a test can ask for some entries and leave
  // out others.
  void ReadEntries(const StreamRecord& record, std::vector<Entry> entries) {
    ar->Flush();
    tarn_test::ReadEntries(file, record, std::move(entries));
  }
  // Ends the stream at a moment the test chooses, so that the end record can be checked or objects
  // the device uses can go first. Clearing the pointer keeps the destructor from releasing a
  // second time.
  void ReleaseDevice() {
    device->Release();
    device = nullptr;
  }

  tarn_test::RecordingDeviceRegistry registry;
  CMemFile file;
  std::unique_ptr<CArchive> ar;
  IRenderDevX* device = nullptr;
  // The keys handed out by BeginUpdate and BeginDraw; the matching end calls are refused without
  // them.
  DWORD updateKey = 0;
  DWORD drawKey = 0;
};

TEST_F(RecordingDevice, OnePictureIsTheRecordsOfItsCallsInOrder) {
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(Attach(), S_OK);
  // Being attached is not enough: the device becomes ready once it also has a viewport.
  EXPECT_FALSE(device->IsReady());
  const RECT r{0, 0, 100, 100};
  ASSERT_EQ(device->Viewport(&r), S_OK);
  EXPECT_TRUE(device->IsReady());
  DWORD key = 0;
  ASSERT_EQ(device->BeginUpdate(&key, 1, 1, 0), S_OK);
  const CRGBf background(0.5f, 0.25f, 1.0f);
  ASSERT_EQ(device->Clear(&background), S_OK);
  ASSERT_EQ(device->EndUpdate(key), S_OK);
  // No call detaches the device by name; the last record in the list below comes from this
  // release.
  ReleaseDevice();
  const auto records = Records();
  EXPECT_EQ(Ids(records), (std::vector<DWORD>{kAttach, kViewport, kBeginUpdate, kClear, kEndUpdate, kDetach}));
  ASSERT_EQ(records.size(), 6u);
  // The nines are values the update did not pass, so an entry that was not read would show up in
  // the comparison.
  WORD values[3] = {9, 9, 9};
  ReadEntries(records[2], {{SaveCode(kKindWord, 1), &values[0]},
                           {SaveCode(kKindWord, 2), &values[1]},
                           {SaveCode(kKindWord, 3), &values[2]}});
  EXPECT_EQ((std::vector<WORD>{values[0], values[1], values[2]}), (std::vector<WORD>{1, 1, 0}));
  RECT viewport{};
  ReadEntries(records[1], {{SaveCode(kKindRect, 1), &viewport}});
  EXPECT_EQ(viewport.right, 100);
  // The three components are exact in binary, so the colour can be compared for equality after its
  // way through the file.
  CRGBf colour;
  ReadEntries(records[3], {{SaveCode(kKindColour, 1), &colour}});
  EXPECT_EQ(colour, background);
}

TEST_F(RecordingDevice, AnswersItsKindsOptionsAndSpecifics) {
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->DeviceKinds(), RDX_KIND_ARCHIVE);
  // Asking with 0 yields the whole mask of supported options, while a choice from within that mask
  // comes back unchanged.
  EXPECT_EQ(device->SupportedOptions(0), 0xFFFFFFu);
  EXPECT_EQ(device->SupportedOptions(0x10001), 0x10001u);
  EXPECT_EQ(device->Specific(1, nullptr), ITF_E_INVALIDSPEC);
  ASSERT_EQ(Attach(), S_OK);
  // Setting options needs no viewport or update, and the value lands in a record of its own right
  // after the attachment.
  EXPECT_EQ(device->Options(0x010101), 0x010101u);
  const auto records = Records();
  ASSERT_EQ(Ids(records), (std::vector<DWORD>{kAttach, kOptions}));
  DWORD options = 0;
  ReadEntries(records[1], {{SaveCode(kKindDword, 1), &options}});
  EXPECT_EQ(options, 0x010101u);
}

// A call refused in a state, with its code.
struct Refusal {
  const char* what;
  int state;  // 0 detached, 1 attached, 2 in update, 3 in draw, 4 picture done
  // Makes the one call under test. The keys are those of the open update and draw, and mean
  // something just in the states that have them; the calls for states 0 and 1 ignore them.
  std::function<HRESULT(IRenderDevX*, DWORD update, DWORD draw)> call;
  HRESULT code;
};

TEST_F(RecordingDevice, RefusedCallsReturnTheirCodeAndWriteNothing) {
  // Static, so that the lambdas below can use them without capturing anything.
  static const CPoint3f p0(0, 0, 0), p1(1, 0, 0);
  static const CPoint3f* withHole[3] = {&p0, nullptr, &p1};
  static const CRGBf white(1, 1, 1);
  const Refusal refusals[] = {
      {"begin update before a viewport", 1, [](IRenderDevX* d, DWORD, DWORD) { DWORD k; return d->BeginUpdate(&k, 1, 1, 0); }, ITF_E_NOTATTACHED},
      {"begin draw before an update", 1, [](IRenderDevX* d, DWORD, DWORD) { DWORD k; return d->BeginDraw(&k); }, ITF_E_NOTINUPDATE},
      {"begin update twice", 2, [](IRenderDevX* d, DWORD, DWORD) { DWORD k; return d->BeginUpdate(&k, 1, 1, 0); }, ITF_E_INUPDATE},
      {"a second picture", 4, [](IRenderDevX* d, DWORD, DWORD) { DWORD k; return d->BeginUpdate(&k, 1, 1, 0); }, E_FAIL},
      {"end update in draw", 3, [](IRenderDevX* d, DWORD u, DWORD) { return d->EndUpdate(u); }, ITF_E_INDRAW},
      {"end update with another key", 2, [](IRenderDevX* d, DWORD u, DWORD) { return d->EndUpdate(u + 7); }, ITF_E_BADKEY},
      {"end draw with another key", 3, [](IRenderDevX* d, DWORD, DWORD k) { return d->EndDraw(k + 7); }, ITF_E_BADKEY},
      {"clear in draw", 3, [](IRenderDevX* d, DWORD, DWORD) { return d->Clear(&white); }, ITF_E_INDRAW},
      {"camera outside an update", 1, [](IRenderDevX* d, DWORD, DWORD) { return d->Camera(nullptr, nullptr); }, ITF_E_NOTINUPDATE},
      {"viewport in update", 2, [](IRenderDevX* d, DWORD, DWORD) { const RECT r{0, 0, 5, 5}; return d->Viewport(&r); }, ITF_E_INUPDATE},
      {"attach in update", 2, [](IRenderDevX* d, DWORD, DWORD) { RenderDevAttach a; a.flags = 1; return d->Attach(&a); }, ITF_E_INUPDATE},
      {"attach without the valid flag", 1, [](IRenderDevX* d, DWORD, DWORD) { RenderDevAttach a; a.kind = RDX_KIND_ARCHIVE; return d->Attach(&a); }, ITF_E_NOTATTACHED},
      {"attach to a window", 1, [](IRenderDevX* d, DWORD, DWORD) { RenderDevAttach a; a.flags = 0x23; a.kind = RDX_KIND_WINDOW; return d->Attach(&a); }, ITF_E_WRONGDEV},
      {"points outside draw", 2, [](IRenderDevX* d, DWORD, DWORD) { const CPoint3f* p[1] = {&p0}; return d->Points(1, p, nullptr); }, ITF_E_NOTINDRAW},
      {"push material outside draw", 2, [](IRenderDevX* d, DWORD, DWORD) { return d->PushMaterial(nullptr); }, ITF_E_NOTINDRAW},
      {"a section outside draw", 2, [](IRenderDevX* d, DWORD, DWORD) { DWORD k; return d->BeginSection(&k, 0, 0, 0, 0); }, ITF_E_NOTINDRAW},
      {"reserved outside draw", 2, [](IRenderDevX* d, DWORD, DWORD) { return d->Reserved(0); }, ITF_E_NOTINDRAW},
      {"reserved in draw", 3, [](IRenderDevX* d, DWORD, DWORD) { return d->Reserved(0); }, E_NOTIMPL},
      {"a transform while detached", 0, [](IRenderDevX* d, DWORD, DWORD) { return d->PushXfm(); }, ITF_E_NOTATTACHED},
      {"a polygon with a missing point", 3, [](IRenderDevX* d, DWORD, DWORD) { return d->Polygon(3, withHole, nullptr, nullptr, nullptr); }, E_POINTER},
      {"a negative count", 3, [](IRenderDevX* d, DWORD, DWORD) { return d->Lines(-1, nullptr); }, E_INVALIDARG},
      {"a mesh too large to record", 3, [](IRenderDevX* d, DWORD, DWORD) { return d->Mesh(300, 300, nullptr, nullptr, nullptr, nullptr); }, E_INVALIDARG},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    // A fresh device for each case, so that no state carries over. The archive is shared, and this
    // release may write the previous case's end record into it.
    if (device) device->Release();
    device = TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0);
    ASSERT_NE(device, nullptr);
    if (r.state >= 1) {
      ASSERT_EQ(Attach(), S_OK);
    }
    // The states build on each other: a device in draw has gone through the attachment, the
    // viewport and the update first.
    if (r.state >= 2) {
      const RECT rect{0, 0, 10, 10};
      ASSERT_EQ(device->Viewport(&rect), S_OK);
      ASSERT_EQ(device->BeginUpdate(&updateKey, 1, 1, 0), S_OK);
    }
    // Not for state 4, which goes straight from the update to its end.
    if (r.state == 3) {
      ASSERT_EQ(device->BeginDraw(&drawKey), S_OK);
    }
    // The picture is finished but the device stays attached, which is the state where a second
    // update is refused.
    if (r.state == 4) {
      ASSERT_EQ(device->EndUpdate(updateKey), S_OK);
    }
    // The setup has written records of its own, so they are flushed out before the length is
    // taken. The second flush after the call brings out anything the refused call might have
    // buffered.
    ar->Flush();
    const ULONGLONG before = file.GetLength();
    // Catches assertions raised by the refused call, so that they do not disturb the test; what
    // counts here is the returned code and the unchanged length.
    plat::AssertCapture cap;
    EXPECT_EQ(r.call(device, updateKey, drawKey), r.code);
    ar->Flush();
    EXPECT_EQ(file.GetLength(), before);
    // The state is as it was: a draw refused its end goes on with the right key.
    if (r.state == 3) {
      EXPECT_EQ(device->EndDraw(drawKey), S_OK);
    }
    // State 4 has ended its update already, and the lower states never began one.
    if (r.state >= 2 && r.state <= 3) {
      EXPECT_EQ(device->EndUpdate(updateKey), S_OK);
    }
  }
}

// An environment's own object is recorded as its identity, any other object with its full
// contents. Both forms fill the same pair of entries, an object followed by a reference, and the
// unused half is null or 0.
TEST_F(RecordingDevice, EnvironmentMembersAreWrittenAsReferencesAndOtherObjectsInFull) {
  CTarnRenderEnv env;
  const CTarnMaterial* member = env.MaterialNew(CString("steel"));
  const CTarnLight* lamp = env.LightNew(CString("lamp"));
  const CTarnGrid* grid = env.GridNew(CString("floor"));
  CTarnMaterial stranger;
  stranger.Name(L"steel");  // the same name, but not the environment's object
  ASSERT_NO_FATAL_FAILURE(Start(true, &env));
  ASSERT_EQ(device->PushMaterial(member), S_OK);
  ASSERT_EQ(device->SetMaterial(&stranger), S_OK);
  ASSERT_EQ(device->AddLight(lamp), S_OK);
  // One call covers the three forms a material can take: a member of the environment, none at all,
  // and an outside object. The object and reference pairs stand at entries 1, 4, 6 and 8 of the
  // record.
  ASSERT_EQ(device->Grid(grid, 2.0f, member, nullptr, &stranger), S_OK);
  const auto records = Records();
  ASSERT_EQ(Ids(records), (std::vector<DWORD>{kAttach, kViewport, kBeginUpdate, kBeginDraw, kPushMaterial,
                                               kSetMaterial, kAddLight, kGrid}));
  // The object and reference read from one pair. It owns the object that reading creates, and is
  // handled through a unique_ptr so that no copy deletes the object twice.
  struct Read {
    CTarnObj* object = nullptr;
    // A starting value that is neither 0 nor expected from the record, so that a reference of 0
    // shows that it was really read.
    DWORD reference = 0xDEAD;
    ~Read() { delete object; }
  };
  // Reads the pair that starts at entry n: for the grid's first material, n = 4 takes the object
  // from entry 4 and its reference from entry 5.
  auto readObject = [&](const StreamRecord& rec, unsigned kind, int n) {
    auto r = std::make_unique<Read>();
    ReadEntries(rec, {{SaveCode(kind, n), &r->object}, {SaveCode(kKindDword, n + 1), &r->reference}});
    return r;
  };
  auto pushed = readObject(records[4], kKindMaterial, 1);
  EXPECT_EQ(pushed->object, nullptr);
  EXPECT_EQ(pushed->reference, member->Identity());
  auto set = readObject(records[5], kKindMaterial, 1);
  // The outside material has a member's name, so finding it written in full shows that objects are
  // told apart by identity and not by name.
  ASSERT_NE(set->object, nullptr);
  EXPECT_STREQ(static_cast<CTarnMaterial*>(set->object)->Name(), L"steel");
  EXPECT_EQ(set->reference, 0u);
  auto light = readObject(records[6], kKindLight, 1);
  EXPECT_EQ(light->object, nullptr);
  EXPECT_EQ(light->reference, lamp->Identity());
  auto gridRead = readObject(records[7], kKindGrid, 1);
  EXPECT_EQ(gridRead->reference, grid->Identity());
  EXPECT_EQ(readObject(records[7], kKindMaterial, 4)->reference, member->Identity());
  // A missing material is recorded with both halves empty, which keeps it distinct from a
  // reference and from an object written in full.
  auto none = readObject(records[7], kKindMaterial, 6);
  EXPECT_EQ(none->object, nullptr);
  EXPECT_EQ(none->reference, 0u);
  EXPECT_NE(readObject(records[7], kKindMaterial, 8)->object, nullptr);
  // The lookups gave their references back.
  EXPECT_EQ(member->TarnRefCt(), 2);
  EXPECT_EQ(device->EndDraw(drawKey), S_OK);
  EXPECT_EQ(device->EndUpdate(updateKey), S_OK);
  // The environment is a local of this test and goes before the fixture's destructor runs, so the
  // device attached to it is released here.
  ReleaseDevice();
  // These give back the references the test received when it created the objects.
  member->TarnRelease();
  lamp->TarnRelease();
  grid->TarnRelease();
}

// The material belongs to an environment, but the device was not told of it at the attachment. A
// reference could not be resolved by a reader then, so the contents are written instead.
TEST_F(RecordingDevice, WithoutAnEnvironmentEveryObjectIsWrittenInFull) {
  CTarnRenderEnv env;
  const CTarnMaterial* member = env.MaterialNew(CString("steel"));
  ASSERT_NO_FATAL_FAILURE(Start(true));
  ASSERT_EQ(device->SetMaterial(member), S_OK);
  const auto records = Records();
  CTarnObj* object = nullptr;
  // Starts at 1, so that the 0 below must have come from the record.
  DWORD reference = 1;
  ReadEntries(records.back(), {{SaveCode(kKindMaterial, 1), &object}, {SaveCode(kKindDword, 2), &reference}});
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(reference, 0u);
  // Reading the entry created this object, and it belongs to the test.
  delete object;
  device->EndDraw(drawKey);
  device->EndUpdate(updateKey);
  ReleaseDevice();
  member->TarnRelease();
}

TEST_F(RecordingDevice, OptionalVertexArraysAreRecordedUpToTheirFirstNullPointer) {
  const CPoint3f pts[4] = {CPoint3f(0, 0, 0), CPoint3f(1, 0, 0), CPoint3f(1, 1, 0), CPoint3f(0, 1, 0)};
  const CPoint3f* points[4] = {&pts[0], &pts[1], &pts[2], &pts[3]};
  const CRGBf red(1, 0, 0), green(0, 1, 0);
  // The fourth pointer is valid but comes after a null one, so the recorded colours are the first
  // two and not three.
  const CRGBf* colours[4] = {&red, &green, nullptr, &red};
  ASSERT_NO_FATAL_FAILURE(Start(true));
  ASSERT_EQ(device->Polygon(4, points, colours, nullptr, points), S_OK);
  const auto records = Records();
  ASSERT_EQ(records.back().id, kPolygon);
  // The counts of 99 would survive if the entries were skipped. The normals, passed as a null
  // array, must therefore be present in the record with a count of 0.
  CSaveArray p, c{99, nullptr}, n{99, nullptr}, x;
  ReadEntries(records.back(), {{SaveCode(kKindPoints, 1), &p},
                               {SaveCode(kKindVectors, 2), &c},
                               {SaveCode(kKindVectors, 3), &n},
                               {SaveCode(kKindPoints, 4), &x}});
  EXPECT_EQ(p.count, 4);
  EXPECT_EQ(c.count, 2);
  EXPECT_EQ(n.count, 0);
  EXPECT_EQ(x.count, 4);
  // Checked first, because the next line looks into the array.
  ASSERT_NE(c.elements, nullptr);
  EXPECT_EQ(static_cast<CRGBf*>(c.elements)[1], green);
  EXPECT_EQ(static_cast<CPoint3f*>(p.elements)[2], pts[2]);
  // Reading allocated these arrays, and the caller has to free them.
  for (void* e : {p.elements, c.elements, n.elements, x.elements}) CSaveTable::FreeArray(e);
}

// Points, polylines and lines beyond what one record holds go in several
// records of at most 65 535 (a polyline's records share their end vertices);
// a polygon cannot be split and is refused with nothing written.
TEST_F(RecordingDevice, LargeArraysAreSplitIntoRecordsOrRefused) {
  constexpr int kMax = 0xFFFF;
  // 131 080 elements: two full records and a rest of 10.
  constexpr int kCount = 2 * kMax + 10;
  std::vector<CPoint3f> pts;
  std::vector<CLine3f> lns;
  // The x coordinate is the element's own index, so the first and last values of a record tell
  // which part of the input it holds. Indices of this size are exact in a float.
  for (int i = 0; i < kCount; ++i) {
    pts.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    lns.emplace_back(pts.back(), CUnitV3f(0, 0, 1));
  }
  // The pointers are collected in a second pass, after the vectors have stopped growing; growth
  // would move the elements and leave earlier pointers dangling.
  std::vector<const CPoint3f*> points;
  std::vector<const CLine3f*> lines;
  for (int i = 0; i < kCount; ++i) {
    points.push_back(&pts[static_cast<std::size_t>(i)]);
    lines.push_back(&lns[static_cast<std::size_t>(i)]);
  }
  const CRGBf red(1, 0, 0);
  std::vector<const CRGBf*> colours(static_cast<std::size_t>(kCount), &red);
  colours[70000] = nullptr;  // the colours end inside the second record
  ASSERT_NO_FATAL_FAILURE(Start(true));
  // The number of records the setup wrote, so that the comparison can begin at the first drawing
  // call.
  const std::size_t drawn = Records().size();
  ASSERT_EQ(device->Points(kCount, points.data(), colours.data()), S_OK);
  ASSERT_EQ(device->Polyline(kCount, points.data(), nullptr), S_OK);
  // One line more than a record holds, which gives a full record and one with a single line.
  ASSERT_EQ(device->Lines(kMax + 1, lines.data()), S_OK);
  // Leaves no trace in the list of ids below, where no polygon record appears.
  EXPECT_EQ(device->Polygon(kMax + 1, points.data(), nullptr, nullptr, nullptr), E_INVALIDARG);
  const auto records = Records();
  const std::vector<StreamRecord> written(records.begin() + static_cast<std::ptrdiff_t>(drawn), records.end());
  ASSERT_EQ(Ids(written),
            (std::vector<DWORD>{kPoints, kPoints, kPoints, kPolyline, kPolyline, kPolyline, kLines, kLines}));
  // What a record should hold: the index of its first element, its number of elements and its
  // number of colours.
  struct Expected {
    int first, count, colours;
  };
  // The colours stop at index 70 000, so the second points record has 70 000 - 65 535 = 4465 of
  // them and the third none, although later pointers are valid. The polyline steps by 65 534
  // because a vertex is shared: its records cover 0 to 65 534, 65 534 to 131 068, and 131 068 to
  // 131 079, the last with 12 vertices.
  const Expected expected[] = {{0, kMax, kMax},     {kMax, kMax, 70000 - kMax}, {2 * kMax, 10, 0}, {0, kMax, 0},
                               {kMax - 1, kMax, 0}, {2 * kMax - 2, 12, 0},      {0, kMax, 0},      {kMax, 1, 0}};
  for (std::size_t r = 0; r < written.size(); ++r) {
    SCOPED_TRACE(r);
    const Expected& e = expected[r];
    CSaveArray values, c;
    // A lines record is read without a colour entry, so `c` keeps its initial count, which matches
    // the 0 expected for lines.
    if (written[r].id == kLines) {
      ReadEntries(written[r], {{SaveCode(kKindLines, 1), &values}});
    } else {
      ReadEntries(written[r], {{SaveCode(kKindPoints, 1), &values}, {SaveCode(kKindVectors, 2), &c}});
    }
    EXPECT_EQ(values.count, e.count);
    EXPECT_EQ(c.count, e.colours);
    // After a wrong count the array may be shorter than expected, so its last element is looked at
    // just when the counts agree.
    if (values.count == e.count && e.count > 0) {
      // The elements are untyped in the array, so the record's id decides whether they are read as
      // lines or as points.
      const float firstX = written[r].id == kLines ? static_cast<CLine3f*>(values.elements)[0].origin.x
                                                   : static_cast<CPoint3f*>(values.elements)[0].x;
      const float lastX = written[r].id == kLines ? static_cast<CLine3f*>(values.elements)[e.count - 1].origin.x
                                                  : static_cast<CPoint3f*>(values.elements)[e.count - 1].x;
      EXPECT_EQ(firstX, static_cast<float>(e.first));
      EXPECT_EQ(lastX, static_cast<float>(e.first + e.count - 1));
    }
    CSaveTable::FreeArray(values.elements);
    CSaveTable::FreeArray(c.elements);
  }
}

TEST_F(RecordingDevice, SectionsAreNumberedFromOnePerUpdate) {
  ASSERT_NO_FATAL_FAILURE(Start(true));
  DWORD first = 0, second = 0;
  // The four arguments become entries 1 to 4 of the record, and the number the device hands back
  // is entry 5.
  ASSERT_EQ(device->BeginSection(&first, 1, 2, 3, 4), S_OK);
  ASSERT_EQ(device->BeginSection(&second, 0, 0, 0, 0), S_OK);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  const auto records = Records();
  DWORD values[5] = {};
  ReadEntries(records.back(), {{SaveCode(kKindDword, 5), &values[4]}});
  EXPECT_EQ(values[4], 2u);
  // The first section's record is the one before the last. It is read second, so its number
  // overwrites the 2 that was checked above.
  ReadEntries(records[records.size() - 2], {{SaveCode(kKindDword, 1), &values[0]},
                                            {SaveCode(kKindDword, 4), &values[3]},
                                            {SaveCode(kKindDword, 5), &values[4]}});
  EXPECT_EQ((std::vector<DWORD>{values[0], values[3], values[4]}), (std::vector<DWORD>{1, 4, 1}));
  // Neither section was ended, and the draw can be closed all the same.
  ASSERT_EQ(device->EndDraw(drawKey), S_OK);
  ASSERT_EQ(device->EndUpdate(updateKey), S_OK);
  // A new attachment makes a new picture, and its sections start at 1 again.
  ASSERT_NO_FATAL_FAILURE(Start(true));
  DWORD again = 0;
  ASSERT_EQ(device->BeginSection(&again, 0, 0, 0, 0), S_OK);
  // The numbering restarted even though the device was not released in between; the new attachment
  // is enough.
  EXPECT_EQ(again, 1u);
  device->EndDraw(drawKey);
  device->EndUpdate(updateKey);
}

// The device closes its old stream by itself when it is attached elsewhere, so both archives end
// up with a start and an end record.
TEST_F(RecordingDevice, AttachingAgainEndsThePreviousStream) {
  ASSERT_EQ(Attach(), S_OK);
  CMemFile other;
  CArchive otherAr(&other, CArchive::store);
  RenderDevAttach d;
  d.flags = RDX_ATTACH_VALID | RDX_ATTACH_ARCHIVE;
  d.kind = RDX_KIND_ARCHIVE;
  d.archive = &otherAr;
  ASSERT_EQ(device->Attach(&d), S_OK);
  EXPECT_FALSE(device->IsReady());
  EXPECT_EQ(Ids(Records()), (std::vector<DWORD>{kAttach, kDetach}));
  // Writes the end record into the second archive. That archive is a local of this test, so the
  // release cannot wait for the fixture's destructor.
  ReleaseDevice();
  // The fixture's Records flushes its own archive and not this one.
  otherAr.Flush();
  EXPECT_EQ(Ids(tarn_test::ListRecords(other)), (std::vector<DWORD>{kAttach, kDetach}));
  otherAr.Close();
}

TEST_F(RecordingDevice, AnAttachmentWithoutAStoringArchiveIsRefused) {
  ASSERT_EQ(Attach(), S_OK);
  RenderDevAttach d;
  // The valid flag is set but not the archive flag, and no archive is given, although the kind
  // asks for one.
  d.flags = RDX_ATTACH_VALID;
  d.kind = RDX_KIND_ARCHIVE;
  // The refusal also raises an assertion; capturing it lets the test go on and count it.
  plat::AssertCapture cap;
  EXPECT_EQ(device->Attach(&d), E_INVALIDARG);
  EXPECT_EQ(cap.Count(), 1u);
  // The previous attachment stays.
  EXPECT_EQ(device->PushXfm(), S_OK);
  EXPECT_EQ(Ids(Records()), (std::vector<DWORD>{kAttach, kPushXfm}));
}

}  // namespace
