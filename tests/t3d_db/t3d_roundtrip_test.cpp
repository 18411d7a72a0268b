// The round trip of a picture: recorded through the recording device with
// the environment after it as an exported file lays it out, read back with
// T3dDbRead, resolved against the environment read from the same file, and
// played into a second recording device, whole or with draw flags; then the
// references the database took, and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "../common/recording_device.h"
#include "t3d_stream_builder.h"
#include "plat/afx.h"
#include "plat/debug.h"
#include "plat/headless.h"
#include "t3d_nodes.h"
#include "tarn/config.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"
#include "tarn/t3d_db.h"

namespace {

using namespace t3d;
using tarn_test::Ids;
using tarn_test::StreamRecord;

struct DbDeleter {
  void operator()(void* db) const { T3dDbDelete(db); }
};
using Db = std::unique_ptr<void, DbDeleter>;

struct DeviceReleaser {
  void operator()(IRenderDevX* device) const { device->Release(); }
};
using Device = std::unique_ptr<IRenderDevX, DeviceReleaser>;

Device NewDevice() { return Device(TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0)); }

HRESULT AttachTo(IRenderDevX* device, CArchive& ar, CTarnRenderEnv* env) {
  RenderDevAttach d;
  d.flags = RDX_ATTACH_VALID | RDX_ATTACH_ARCHIVE | (env ? RDX_ATTACH_ENV : 0);
  d.kind = RDX_KIND_ARCHIVE;
  d.archive = &ar;
  d.env = env;
  return device->Attach(&d);
}

// The identifiers of `ids` but those in `left`.
std::vector<DWORD> Without(const std::vector<DWORD>& ids, const std::set<DWORD>& left) {
  std::vector<DWORD> kept;
  std::copy_if(ids.begin(), ids.end(), std::back_inserter(kept), [&](DWORD id) { return !left.count(id); });
  return kept;
}

// Records that hold identities (in references or in the name parts of
// objects), which differ between two recordings of the same picture.
bool HoldsIdentities(DWORD id) {
  return id == kCamera || id == kPushMaterial || id == kSetMaterial || id == kAddLight || id == kGrid;
}

class T3dRoundTrip : public ::testing::Test {
 protected:
  T3dRoundTrip() {
    steel = env.MaterialNew(CString("steel"));
    lamp = env.LightNew(CString("lamp"));
    floor = env.GridNew(CString("floor"));
    docGrid = env.GridNew(CString("document default"));
    ownMaterial.Name(L"own");
    ownMaterial.FaceColor(CRGBf(0.2f, 0.4f, 0.6f));
    ownLight.Name(L"own lamp");
    camera.Name(L"view");
  }
  ~T3dRoundTrip() override {
    for (const CTarnObj* o : std::initializer_list<const CTarnObj*>{steel, lamp, floor, docGrid}) o->TarnRelease();
  }

  // Every device operation once or more, as one picture.
  void DrawPicture(IRenderDevX* d) {
    d->Options(0x010101);
    const RECT r{0, 0, 640, 480};
    d->Viewport(&r);
    DWORD update = 0, draw = 0, section = 0;
    ASSERT_EQ(d->BeginUpdate(&update, 1, 1, 0), S_OK);
    const CRGBf background(0.1f, 0.2f, 0.3f);
    d->Clear(&background);
    d->Camera(&camera, env.AxisMap());
    ASSERT_EQ(d->BeginDraw(&draw), S_OK);
    const CTarnMaterial* fallback = env.LocalMaterial(CTarnRenderEnv::kObjectMaterial);
    d->SetMaterial(fallback);
    d->Grid(floor, 1.5f, steel, fallback, &ownMaterial);
    d->Grid(docGrid, 1.0f, nullptr, nullptr, nullptr);
    d->BeginGroup(L"Jack");
    d->BeginSection(&section, 1, 2, 3, 4);
    d->PushXfm();
    CXfm4x4f m;
    m.Translate(1, 2, 3);
    d->ConcatXfm(&m);
    const CUnitV3f axes[3] = {CUnitV3f(0, 1, 0), CUnitV3f(-1, 0, 0), CUnitV3f(0, 0, 1)};
    d->PushAxes(axes, 1);
    d->PushAxes(nullptr, 0);
    d->SetXfm(&m);
    d->PushMaterial(steel);
    d->PushMaterial(&ownMaterial);
    d->PushMaterial(nullptr);
    d->BeginLights();
    d->AddLight(lamp);
    d->AddLight(&ownLight);
    d->LightTag(L"key light");
    d->EndLights();
    const CPoint3f p[4] = {CPoint3f(0, 0, 0), CPoint3f(1, 0, 0), CPoint3f(1, 1, 0), CPoint3f(0, 1, 0)};
    const CPoint3f* points[4] = {&p[0], &p[1], &p[2], &p[3]};
    const CRGBf red(1, 0, 0);
    const CRGBf* colours[4] = {&red, &red, nullptr, &red};
    const CUnitV3f up(0, 0, 1);
    const CUnitV3f* normals[4] = {&up, &up, &up, &up};
    d->Points(4, points, colours);
    d->Polyline(3, points, nullptr);
    d->Polygon(4, points, colours, nullptr, nullptr);
    d->Polygon2(4, points, nullptr, normals, points);
    d->Mesh(2, 2, points, colours, normals, nullptr);
    const CLine3f l[2] = {CLine3f(p[0], CUnitV3f(1, 0, 0)), CLine3f(p[1], CUnitV3f(0, 1, 0))};
    const CLine3f* lines[2] = {&l[0], &l[1]};
    d->Lines(2, lines);
    d->Halflines(1, lines);
    d->PopMaterial();
    d->PopMaterial();
    d->PopMaterial();
    d->PopXfm();
    d->PopXfm();
    d->PopXfm();
    d->EndSection(section);
    d->EndGroup(L"Jack");
    d->EndDraw(draw);
    d->EndUpdate(update);
    fallback->TarnRelease();
  }

  // The exported file: the picture's stream, then the environment between its markers.
  void Export() {
    CArchive ar(&file, CArchive::store);
    {
      Device device = NewDevice();
      ASSERT_TRUE(device);
      ASSERT_EQ(AttachTo(device.get(), ar, &env), S_OK);
      ASSERT_NO_FATAL_FAILURE(DrawPicture(device.get()));
    }
    ar << CSaveTable(kEnvStart, 0, nullptr);
    env.Serialize(ar);
    ar << CSaveTable(kEnvEnd, 0, nullptr);
    ar.Close();
  }

  // Reads the exported file: the database, then the environment after it.
  Db Import(CTarnRenderEnv& into) {
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    Db db(T3dDbRead(ar));
    DWORD id = 0;
    EXPECT_EQ(CSaveTable::GetId(ar, id), 1);
    EXPECT_EQ(id, kEnvStart);
    CSaveTable::Skip(ar);
    into.Serialize(ar);
    EXPECT_EQ(CSaveTable::GetId(ar, id), 1);
    EXPECT_EQ(id, kEnvEnd);
    return db;
  }

  // The records that playing `db` with `flags` into a fresh recording device
  // writes; `around` makes the caller's own update, camera and draw around it.
  std::vector<StreamRecord> Play(void* db, DWORD flags, CTarnRenderEnv* attachEnv, bool around = false) {
    CMemFile out;
    {
      CArchive ar(&out, CArchive::store);
      Device device = NewDevice();
      EXPECT_EQ(AttachTo(device.get(), ar, attachEnv), S_OK);
      DWORD update = 0, draw = 0;
      if (around) {
        const RECT r{0, 0, 10, 10};
        device->Viewport(&r);
        device->BeginUpdate(&update, 1, 1, 0);
        const CRGBf black;
        device->Clear(&black);
        device->Camera(&camera, env.AxisMap());
        device->BeginDraw(&draw);
      }
      T3dDbDraw(db, device.get(), flags);
      if (around) {
        device->EndDraw(draw);
        device->EndUpdate(update);
      }
      device.reset();
      ar.Close();
    }
    return tarn_test::ListRecords(out);
  }

  std::vector<StreamRecord> Original() { return StreamPart(tarn_test::ListRecords(file)); }
  // The records of the stream alone.
  static std::vector<StreamRecord> StreamPart(std::vector<StreamRecord> records) {
    auto end = std::find_if(records.begin(), records.end(), [](const StreamRecord& r) { return r.id == kDetach; });
    if (end != records.end()) records.erase(end + 1, records.end());
    return records;
  }

  tarn_test::RecordingDeviceRegistry registry;
  CTarnRenderEnv env;
  const CTarnMaterial* steel;
  const CTarnLight* lamp;
  const CTarnGrid* floor;
  const CTarnGrid* docGrid;
  CTarnMaterial ownMaterial;
  CTarnLight ownLight;
  CTarnCamera camera;
  CMemFile file;
};

// What the material, light and grid nodes of a database hold and play.
struct Slot {
  const CTarnNamedObj* played;  // the object played after resolving
  bool held;                    // a member that a reference resolved to
  DWORD reference;              // as recorded
  const CTarnObj* read;         // the object the record held in full
};

std::vector<Slot> Slots(void* handle) {
  std::vector<Slot> slots;
  auto add = [&](const auto& slot) { slots.push_back({slot.inUse, slot.held, slot.reference, slot.read}); };
  for (CT3dNode* n = static_cast<CT3dDb*>(handle)->First(); n; n = n->next) {
    if (auto* m = dynamic_cast<CT3dMaterialNode*>(n)) add(m->material);
    if (auto* l = dynamic_cast<CT3dLightNode*>(n)) add(l->light);
    if (auto* g = dynamic_cast<CT3dGridNode*>(n)) {
      add(g->grid);
      for (auto& slot : g->materials) add(slot);
    }
  }
  return slots;
}

// Each played object by its name, marked when a reference resolved to it.
std::vector<std::wstring> PlayedNames(void* handle) {
  std::vector<std::wstring> names;
  for (const Slot& s : Slots(handle)) {
    std::wstring name = s.played ? (s.played->Name() ? s.played->Name() : L"?") : L"-";
    names.push_back(s.held ? name + L" (ref)" : name);
  }
  return names;
}

const wchar_t* NameOf(const CTarnObj* o) {
  const auto* named = dynamic_cast<const CTarnNamedObj*>(o);
  return named && named->Name() ? named->Name() : L"-";
}

TEST_F(T3dRoundTrip, PlayingWithoutFlagsRecordsTheSameRecordsInTheSameOrder) {
  ASSERT_NO_FATAL_FAILURE(Export());
  CTarnRenderEnv readBack;
  Db db = Import(readBack);
  ASSERT_TRUE(db);
  T3dDbResolve(db.get(), &readBack);
  const auto original = Original();
  const auto replayed = Play(db.get(), 0, &readBack);
  ASSERT_EQ(Ids(replayed), Ids(original));
  for (std::size_t i = 0; i < original.size(); ++i) {
    SCOPED_TRACE(RecordName(original[i].id));
    if (HoldsIdentities(original[i].id)) {
      EXPECT_EQ(replayed[i].bytes.size(), original[i].bytes.size());
    } else {
      EXPECT_EQ(replayed[i].bytes, original[i].bytes);
    }
  }
  // The records with identities name the same objects: where the original
  // resolved to a member, the replay refers to that member; where it held an
  // object in full, so does the replay.
  CMemFile replayFile;
  {
    CArchive ar(&replayFile, CArchive::store);
    for (const StreamRecord& r : replayed) ar.Write(r.bytes.data(), static_cast<UINT>(r.bytes.size()));
    ar.Close();
  }
  replayFile.SeekToBegin();
  CArchive in(&replayFile, CArchive::load);
  Db again(T3dDbRead(in));
  const auto before = Slots(db.get());
  const auto after = Slots(again.get());
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(after[i].reference, before[i].held ? before[i].played->Identity() : 0u);
    EXPECT_STREQ(NameOf(after[i].read), NameOf(before[i].read));
  }
  const std::vector<std::wstring> expected = {
      L"default (ref)", L"floor (ref)", L"steel (ref)", L"default (ref)", L"own", L"document default (ref)",
      L"-",             L"-",           L"-",           L"steel (ref)",   L"own", L"-",
      L"lamp (ref)",    L"own lamp"};
  EXPECT_EQ(PlayedNames(db.get()), expected);
}

TEST_F(T3dRoundTrip, ContentOnlyFlagsAddThePictureToTheCallersOwnUpdate) {
  ASSERT_NO_FATAL_FAILURE(Export());
  CTarnRenderEnv readBack;
  Db db = Import(readBack);
  T3dDbResolve(db.get(), &readBack);
  const auto replayed = Play(db.get(), T3D_DRAW_CONTENT_ONLY, &readBack, true);
  const std::vector<DWORD> content =
      Without(Ids(Original()), {kAttach, kDetach, kOptions, kViewport, kBeginDraw, kEndDraw, kBeginUpdate, kEndUpdate,
                                kClear, kCamera});
  std::vector<DWORD> expected = {kAttach, kViewport, kBeginUpdate, kClear, kCamera, kBeginDraw};
  expected.insert(expected.end(), content.begin(), content.end());
  expected.insert(expected.end(), {kEndDraw, kEndUpdate, kDetach});
  EXPECT_EQ(Ids(replayed), expected);
}

TEST_F(T3dRoundTrip, TheDocumentDefaultGridFlagLeavesOutThatGridOnly) {
  ASSERT_NO_FATAL_FAILURE(Export());
  CTarnRenderEnv readBack;
  Db db = Import(readBack);
  T3dDbResolve(db.get(), &readBack);
  const auto all = Ids(Original());
  const auto replayed = Ids(Play(db.get(), T3D_DRAW_NO_DOC_GRID, &readBack));
  ASSERT_EQ(std::count(all.begin(), all.end(), kGrid), 2);
  EXPECT_EQ(std::count(replayed.begin(), replayed.end(), kGrid), 1);
  EXPECT_EQ(replayed.size(), all.size() - 1);
}

TEST_F(T3dRoundTrip, ResolvedReferencesAreHeldUntilTheDatabaseIsDeleted) {
  ASSERT_NO_FATAL_FAILURE(Export());
  CTarnRenderEnv readBack;
  Db db = Import(readBack);
  const CTarnMaterial* member = readBack.MaterialGet(CString("steel"));
  ASSERT_NE(member, nullptr);
  const int before = member->TarnRefCt();
  T3dDbResolve(db.get(), &readBack);
  EXPECT_EQ(member->TarnRefCt(), before + 2);  // one Grid and one PushMaterial refer to it
  T3dDbResolve(db.get(), &readBack);           // resolving again takes no more
  EXPECT_EQ(member->TarnRefCt(), before + 2);
  db.reset();
  EXPECT_EQ(member->TarnRefCt(), before);
  member->TarnRelease();
}

TEST_F(T3dRoundTrip, UnresolvedReferencesPlayAsNull) {
  ASSERT_NO_FATAL_FAILURE(Export());
  CTarnRenderEnv readBack;
  Db db = Import(readBack);
  {
    // Not resolved at all: every material, light and grid is null.
    const auto records = Play(db.get(), 0, nullptr);
    for (const StreamRecord& r : records) {
      if (r.id != kSetMaterial && r.id != kAddLight) continue;
      EXPECT_EQ(r.bytes.size(), 14u + 2 + 4 + 2 + 4) << RecordName(r.id);  // a null object and reference 0
    }
  }
  // An environment without those identities: each reference is traced, none
  // is a caller error (it is the file's).
  CTarnRenderEnv stranger;
  plat::AssertCapture cap;
  plat::TraceCapture trace;
  T3dDbResolve(db.get(), &stranger);
  EXPECT_EQ(cap.Count(), 0u);
  std::size_t traced = 0;
  for (std::size_t at = 0; (at = trace.Text().find("is not in the environment", at)) != std::string::npos; ++at) ++traced;
  EXPECT_EQ(traced, 7u);
  for (const std::wstring& name : PlayedNames(db.get())) EXPECT_EQ(name.find(L"(ref)"), std::wstring::npos);
}

TEST_F(T3dRoundTrip, CallsAStreamMakesOutOfTurnAreRefusedCountedAndNoCallerError) {
  const t3d_test::Bytes bytes = t3d_test::Stream([](CArchive& ar) {
    RECT r{0, 0, 10, 10};
    t3d_test::Put(ar, kViewport, {{"rectangle", &r}});
    t3d_test::Put(ar, kBeginDraw);    // before the update
    CPoint3f p;
    CSaveArray points{1, &p};
    t3d_test::Put(ar, kPoints, {{"points", &points}});  // outside the scene
    t3d_test::Put(ar, kPopMaterial);  // outside the scene
    t3d_test::Put(ar, kBeginUpdate);
    t3d_test::Put(ar, kBeginUpdate);  // twice
    t3d_test::Put(ar, kEndDraw);      // without a scene
    t3d_test::Put(ar, kEndUpdate);
    t3d_test::Put(ar, kPolyline, {{"points", &points}});  // after the update
  });
  t3d_test::Reading in(bytes);
  Db db(T3dDbRead(in.ar));
  ASSERT_TRUE(db);
  plat::AssertCapture cap;
  const auto replayed = Play(db.get(), 0, nullptr);
  EXPECT_EQ(cap.Count(), 0u) << (cap.Count() ? cap.Reports()[0].Where() : "");
  EXPECT_EQ(T3dDbRefusedCalls(db.get()), 6u);
  std::vector<DWORD> ids;
  for (const StreamRecord& r : replayed) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<DWORD>{kAttach, kViewport, kBeginUpdate, kEndUpdate, kDetach})) << "only what was accepted";
  // Outside playback the same calls are the caller's errors again.
  Device device = NewDevice();
  CMemFile out;
  CArchive ar(&out, CArchive::store);
  ASSERT_EQ(AttachTo(device.get(), ar, nullptr), S_OK);
  DWORD key = 0;
  device->BeginDraw(&key);
  EXPECT_EQ(cap.Count(), 1u);
  device.reset();
  ar.Close();
}

TEST_F(T3dRoundTrip, AStreamCutShortInsideItsPictureLeavesTheDeviceClosed) {
  const t3d_test::Bytes bytes = t3d_test::Stream([](CArchive& ar) {
    RECT r{0, 0, 10, 10};
    t3d_test::Put(ar, kViewport, {{"rectangle", &r}});
    t3d_test::Put(ar, kBeginUpdate);
    t3d_test::Put(ar, kBeginDraw);
    t3d_test::Put(ar, kPushXfm);
  });
  t3d_test::Reading in(bytes);
  Db db(T3dDbRead(in.ar));
  ASSERT_TRUE(db);
  plat::AssertCapture cap;
  std::vector<DWORD> ids;
  for (const StreamRecord& r : Play(db.get(), 0, nullptr)) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<DWORD>{kAttach, kViewport, kBeginUpdate, kBeginDraw, kPushXfm, kEndDraw, kEndUpdate,
                                     kDetach}));
  EXPECT_EQ(cap.Count(), 0u) << "the device released out of its update";
  // Inside the caller's own update and scene nothing is closed for it.
  ids.clear();
  for (const StreamRecord& r : Play(db.get(), T3D_DRAW_CONTENT_ONLY, nullptr, true)) ids.push_back(r.id);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kEndDraw), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kEndUpdate), 1);
}

TEST_F(T3dRoundTrip, EndingASectionDropsTheSectionsOpenedInsideIt) {
  CArchive ar(&file, CArchive::store);
  {
    Device device = NewDevice();
    ASSERT_EQ(AttachTo(device.get(), ar, nullptr), S_OK);
    const RECT r{0, 0, 10, 10};
    device->Viewport(&r);
    DWORD update = 0, draw = 0, first = 0, second = 0;
    device->BeginUpdate(&update, 1, 1, 0);
    device->BeginDraw(&draw);
    device->BeginSection(&first, 0, 0, 0, 0);
    device->BeginSection(&second, 0, 0, 0, 0);
    device->EndSection(first);
    device->EndSection(second);
    device->EndDraw(draw);
    device->EndUpdate(update);
  }
  ar.Close();
  file.SeekToBegin();
  CArchive in(&file, CArchive::load);
  Db db(T3dDbRead(in));
  const auto replayed = Play(db.get(), T3D_DRAW_CONTENT_ONLY, nullptr, true);
  std::vector<StreamRecord> ends;
  for (const StreamRecord& rec : replayed)
    if (rec.id == kEndSection) ends.push_back(rec);
  ASSERT_EQ(ends.size(), 1u);
  // The player's device numbered its sections 1 and 2 as well: the end is of section 1.
  CMemFile copy;
  {
    CArchive out(&copy, CArchive::store);
    for (const StreamRecord& rec : replayed) out.Write(rec.bytes.data(), static_cast<UINT>(rec.bytes.size()));
    out.Close();
  }
  DWORD key = 0;
  tarn_test::ReadEntries(copy, ends[0], {{EntryCode(kEndSection, "key"), &key}});
  EXPECT_EQ(key, 1u);
}

TEST_F(T3dRoundTrip, DamagedOrTruncatedFilesAreRefusedOrReadAsFarAsTheyGo) {
  ASSERT_NO_FATAL_FAILURE(Export());
  const std::vector<BYTE> bytes(file.Data(), file.Data() + file.GetLength());
  CTarnRenderEnv readBack;
  plat::AssertCapture quiet;
  plat::headless::Scope headless;  // unknown classes of damaged object records are reported in message boxes
  int refused = 0, read = 0;
  auto attempt = [&](const std::vector<BYTE>& data) {
    CMemFile damaged;
    damaged.Write(data.data(), static_cast<UINT>(data.size()));
    damaged.SeekToBegin();
    CArchive in(&damaged, CArchive::load);
    Db db;
    try {
      db.reset(T3dDbRead(in));
    } catch (const CArchiveException&) {
      ++refused;
      return;
    }
    ++read;
    T3dDbResolve(db.get(), &readBack);
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    {
      Device device = NewDevice();
      AttachTo(device.get(), ar, &readBack);
      T3dDbDraw(db.get(), device.get(), 0);
    }
    ar.Close();
  };
  // A file cut short yields the records before the cut, or, when the cut
  // falls inside a record past its header, is refused.
  const auto original = Original();
  const std::size_t stream = original.back().start + 14;
  for (std::size_t size = 0; size < stream; size += 7) {
    SCOPED_TRACE(size);
    std::size_t whole = 0;  // records wholly inside the cut
    while (whole < original.size() && original[whole].start + original[whole].bytes.size() <= size) ++whole;
    const bool inHeader = whole == original.size() || size - original[whole].start < CSaveTable::kHeaderSize;
    const int refusedBefore = refused;
    CMemFile cut;
    cut.Write(bytes.data(), static_cast<UINT>(size));
    cut.SeekToBegin();
    CArchive in(&cut, CArchive::load);
    Db db;
    try {
      db.reset(T3dDbRead(in));
    } catch (const CArchiveException&) {
      ++refused;
    }
    if (!inHeader) {
      EXPECT_EQ(refused, refusedBefore + 1) << "a record cut inside its entries is refused";
      continue;
    }
    ASSERT_EQ(refused, refusedBefore) << "a cut between records yields what came before it";
    ++read;
    ASSERT_TRUE(db);
    std::vector<DWORD> nodes, expected;
    for (t3d::CT3dNode* n = static_cast<t3d::CT3dDb*>(db.get())->First(); n; n = n->next) nodes.push_back(n->Id());
    // The start record is not a node.
    for (std::size_t i = 1; i < whole; ++i) expected.push_back(original[i].id);
    EXPECT_EQ(nodes, expected);
  }
  for (std::size_t at = 0; at < stream; at += 5) {
    std::vector<BYTE> flipped = bytes;
    flipped[at] ^= 0x5A;
    attempt(flipped);
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, 0);
}

}  // namespace
