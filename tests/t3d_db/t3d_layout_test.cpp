// The record layouts of the T3D stream (tarn/t3d_stream.h) against a
// recording of every record kind: each record's entries, walked over its
// bytes, are its layout's in order with the codes that files hold; each is
// read back alone through the save table with the layout's code; and the
// reader keeps every entry, so that playing what it read records the same
// entries again.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../common/archive.h"
#include "../common/recording_device.h"
#include "plat/afx.h"
#include "tarn/camera.h"
#include "tarn/config.h"
#include "tarn/grid.h"
#include "tarn/light.h"
#include "tarn/material.h"
#include "tarn/renddevx.h"
#include "tarn/t3d_db.h"
#include "tarn/t3d_stream.h"

namespace {

using namespace t3d;
using tarn_test::StreamRecord;
using Bytes = std::vector<BYTE>;

// The entry codes of every record as files hold them (high byte the kind
// code, low byte the entry number).
const std::map<DWORD, std::vector<WORD>> kStoredCodes = {
    {kAttach, {}},
    {kDetach, {}},
    {kOptions, {0x0601}},
    {kViewport, {0x0E01}},
    {kBeginDraw, {}},
    {kEndDraw, {}},
    {kBeginUpdate, {0x0201, 0x0202, 0x0203}},
    {kEndUpdate, {}},
    {kClear, {0x2C01}},
    {kCamera, {0xFC01, 0x7202}},
    {kBeginGroup, {0x6C01}},
    {kEndGroup, {0x6C01}},
    {kBeginSection, {0x0601, 0x0602, 0x0603, 0x0604, 0x0605}},
    {kEndSection, {0x0601}},
    {kPushXfm, {}},
    {kPopXfm, {}},
    {kConcatXfm, {0x2E01}},
    {kPushAxes, {0x7201, 0x0202}},
    {kSetXfm, {0x2E01}},
    {kPushMaterial, {0xF801, 0x0602}},
    {kPopMaterial, {}},
    {kSetMaterial, {0xF801, 0x0602}},
    {kBeginLights, {}},
    {kEndLights, {}},
    {kAddLight, {0xF601, 0x0602}},
    {kLightTag, {0x6C01}},
    {kPoints, {0x6A01, 0x7202}},
    {kLines, {0x7601}},
    {kHalflines, {0x7601}},
    {kGrid, {0xFA01, 0x0602, 0x0803, 0xF804, 0x0605, 0xF806, 0x0607, 0xF808, 0x0609}},
    {kPolyline, {0x6A01, 0x7202}},
    {kPolygon, {0x6A01, 0x7202, 0x7203, 0x6A04}},
    {kPolygon2, {0x6A01, 0x7202, 0x7203, 0x6A04}},
    {kMesh, {0x0201, 0x0202, 0x6A03, 0x7204, 0x7205, 0x6A06}},
};

// How an entry's payload is laid out, by its kind code.
enum class Payload { kScalar, kArray, kObject, kUnknown };

struct KindForm {
  Payload payload;
  std::size_t size;  // of a scalar, or of one element of an array
};

KindForm FormOf(unsigned kind) {
  switch (kind) {
    case kKindWord:
      return {Payload::kScalar, 2};
    case kKindDword:
    case kKindFloat:
      return {Payload::kScalar, 4};
    case kKindColour:
      return {Payload::kScalar, 12};
    case kKindRect:
      return {Payload::kScalar, 16};
    case kKindMatrix:
      return {Payload::kScalar, 64};
    case kKindPoints:
    case kKindVectors:
    case kKindText:
      return {Payload::kArray, 12};
    case kKindLines:
      return {Payload::kArray, 24};
    case kKindLight:
    case kKindMaterial:
    case kKindGrid:
    case kKindCamera:
      return {Payload::kObject, 0};
    default:
      return {Payload::kUnknown, 0};
  }
}

// One entry of a record as its bytes hold it.
struct StoredEntry {
  WORD code;
  Bytes payload;  // after the code; an object's end position included
};

WORD WordAt(const Bytes& b, std::size_t at) { return static_cast<WORD>(b[at] | (b[at + 1] << 8)); }

// The entries of `record`, walked over its bytes by the payloads of their
// kinds, up to the terminator (a failure for a kind the stream does not use
// or a payload that runs past the record).
std::vector<StoredEntry> Walk(const StreamRecord& record) {
  const Bytes& b = record.bytes;
  std::vector<StoredEntry> entries;
  std::size_t at = CSaveTable::kHeaderSize;
  for (;;) {
    if (at + 2 > b.size()) {
      ADD_FAILURE() << "no terminator";
      return entries;
    }
    const WORD code = WordAt(b, at);
    at += 2;
    if (code == CSaveTable::kTerminator) break;
    const KindForm form = FormOf(SaveKind(code));
    std::size_t size = 0;
    switch (form.payload) {
      case Payload::kScalar:
        size = form.size;
        break;
      case Payload::kArray:
        size = at + 2 <= b.size() ? 2 + WordAt(b, at) * form.size : 2;
        break;
      case Payload::kObject: {
        const DWORD end = at + 4 <= b.size() ? tarn_test::DwordAt(b, at) : 0;
        size = end == CSaveTable::kNullObject ? 4 : end - record.start - at;
        break;
      }
      case Payload::kUnknown:
        ADD_FAILURE() << "entry 0x" << std::hex << code << " of a kind the stream does not use";
        return entries;
    }
    if (at + size > b.size()) {
      ADD_FAILURE() << "entry 0x" << std::hex << code << " runs past its record";
      return entries;
    }
    entries.push_back(
        {code, Bytes(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + size))});
    at += size;
  }
  EXPECT_EQ(at, b.size()) << "bytes after the terminator";
  return entries;
}

std::vector<WORD> Codes(const std::vector<StoredEntry>& entries) {
  std::vector<WORD> codes;
  for (const StoredEntry& e : entries) codes.push_back(e.code);
  return codes;
}

std::vector<WORD> LayoutCodes(const RecordLayout& layout) {
  std::vector<WORD> codes;
  for (const EntryLayout& e : layout) codes.push_back(e.Code());
  return codes;
}

struct DeviceReleaser {
  void operator()(IRenderDevX* device) const { device->Release(); }
};
using Device = std::unique_ptr<IRenderDevX, DeviceReleaser>;

struct DbDeleter {
  void operator()(void* db) const { T3dDbDelete(db); }
};
using Db = std::unique_ptr<void, DbDeleter>;

class T3dLayouts : public ::testing::Test {
 protected:
  T3dLayouts() {
    camera.Name(L"eye");
    for (int i = 0; i < 3; ++i) materials[i].Name(i == 0 ? L"axis" : i == 1 ? L"major" : L"minor");
    light.Name(L"lamp");
    grid.Name(L"floor");
  }

  // Records into `file` what `draw` calls on a device attached to it.
  void Record(CMemFile& file, const std::function<void(IRenderDevX*)>& draw) {
    CArchive ar(&file, CArchive::store);
    {
      Device device(TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0));
      ASSERT_TRUE(device);
      RenderDevAttach d;
      d.flags = RDX_ATTACH_VALID | RDX_ATTACH_ARCHIVE;
      d.kind = RDX_KIND_ARCHIVE;
      d.archive = &ar;
      ASSERT_EQ(device->Attach(&d), S_OK);
      draw(device.get());
    }
    ar.Close();
  }

  // One call of every record kind, each value unlike the reader's default.
  void DrawEveryRecord(IRenderDevX* d) {
    EXPECT_EQ(d->Options(0x123456), 0x123456u);
    const RECT r{1, 2, 300, 200};
    ASSERT_EQ(d->Viewport(&r), S_OK);
    DWORD update = 0, draw = 0, section = 0;
    ASSERT_EQ(d->BeginUpdate(&update, 7, 8, 9), S_OK);
    const CRGBf background(0.1f, 0.2f, 0.3f);
    const CUnitV3f axes[3] = {CUnitV3f(0, 1, 0), CUnitV3f(0, 0, 1), CUnitV3f(1, 0, 0)};
    const HRESULT ok[] = {d->Clear(&background), d->Camera(&camera, axes), d->BeginDraw(&draw)};
    for (HRESULT hr : ok) EXPECT_EQ(hr, S_OK);
    CXfm4x4f shift, grow;
    shift.Translate(1, 2, 3);
    grow.Scale(2, 3, 4);
    const CPoint3f p[4] = {CPoint3f(0, 0, 0), CPoint3f(1, 0, 0), CPoint3f(1, 1, 0), CPoint3f(0, 1, 0)};
    const CPoint3f* points[4] = {&p[0], &p[1], &p[2], &p[3]};
    const CRGBf red(1, 0, 0);
    const CRGBf* colours[4] = {&red, &red, nullptr, nullptr};
    const CUnitV3f up(0, 0, 1);
    const CUnitV3f* normals[4] = {&up, &up, &up, &up};
    const CLine3f l[2] = {CLine3f(p[0], CUnitV3f(1, 0, 0)), CLine3f(p[1], CUnitV3f(0, 1, 0))};
    const CLine3f* lines[2] = {&l[0], &l[1]};
    const HRESULT calls[] = {
        d->BeginGroup(L"group"),
        d->BeginSection(&section, 11, 12, 13, 14),
        d->PushXfm(),
        d->ConcatXfm(&shift),
        d->PushAxes(axes, 3),
        d->SetXfm(&grow),
        d->PushMaterial(&materials[0]),
        d->SetMaterial(&materials[1]),
        d->BeginLights(),
        d->AddLight(&light),
        d->LightTag(L"key light"),
        d->EndLights(),
        d->Points(3, points, colours),
        d->Lines(2, lines),
        d->Halflines(1, lines + 1),
        d->Grid(&grid, 2.5f, &materials[0], &materials[1], &materials[2]),
        d->Polyline(3, points, nullptr),
        d->Polygon(4, points, colours, normals, nullptr),
        d->Polygon2(4, points, nullptr, normals, points),
        d->Mesh(2, 2, points, colours, normals, points),
        d->PopMaterial(),
        d->PopXfm(),
    };
    for (HRESULT hr : calls) EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(d->EndSection(section), S_OK);
    EXPECT_EQ(d->EndGroup(L"group"), S_OK);
    EXPECT_EQ(d->EndDraw(draw), S_OK);
    EXPECT_EQ(d->EndUpdate(update), S_OK);
  }

  tarn_test::RecordingDeviceRegistry registry;
  CTarnCamera camera;
  CTarnMaterial materials[3];
  CTarnLight light;
  CTarnGrid grid;
  CMemFile recording;
};

// Reads the entry `code` of `record` alone through the save table and checks
// that it gives the value its bytes hold.
void ExpectReadAlone(CMemFile& file, const StreamRecord& record, const StoredEntry& stored) {
  const KindForm form = FormOf(SaveKind(stored.code));
  switch (form.payload) {
    case Payload::kScalar: {
      BYTE value[64];
      std::memset(value, 0xA5, sizeof value);
      tarn_test::ReadEntries(file, record, {{stored.code, value}});
      EXPECT_EQ(Bytes(value, value + form.size), stored.payload);
      break;
    }
    case Payload::kArray: {
      CSaveArray array;
      tarn_test::ReadEntries(file, record, {{stored.code, &array}});
      EXPECT_EQ(array.count, WordAt(stored.payload, 0));
      if (array.count > 0 && array.elements && SaveKind(stored.code) == kKindText) {
        // A text is read as wide characters from its UTF-16 units (the
        // stream's texts here are ASCII, one unit each).
        std::wstring units;
        for (std::size_t i = 0; i + 1 < array.count; ++i)
          units += static_cast<wchar_t>(WordAt(stored.payload, 2 + 2 * i));
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(array.elements)), units);
      } else if (array.count > 0 && array.elements) {
        const auto* elements = static_cast<const BYTE*>(array.elements);
        EXPECT_EQ(Bytes(elements, elements + array.count * form.size),
                  Bytes(stored.payload.begin() + 2, stored.payload.end()));
      }
      CSaveTable::FreeArray(array.elements);
      break;
    }
    case Payload::kObject: {
      CTarnObj* object = nullptr;
      tarn_test::ReadEntries(file, record, {{stored.code, &object}});
      EXPECT_NE(object, nullptr);
      delete object;
      break;
    }
    case Payload::kUnknown:
      ADD_FAILURE();
      break;
  }
}

TEST_F(T3dLayouts, EveryRecordIsWrittenAndReadBackWithItsLayoutsEntries) {
  ASSERT_NO_FATAL_FAILURE(Record(recording, [&](IRenderDevX* d) { DrawEveryRecord(d); }));
  const std::vector<StreamRecord> records = tarn_test::ListRecords(recording);
  std::set<DWORD> recorded;
  for (const StreamRecord& r : records) recorded.insert(r.id);
  for (const RecordLayout& layout : kRecordLayouts) {
    SCOPED_TRACE(layout.name);
    EXPECT_TRUE(recorded.count(layout.id)) << "no record of this kind was written";
    ASSERT_TRUE(kStoredCodes.count(layout.id));
    EXPECT_EQ(LayoutCodes(layout), kStoredCodes.at(layout.id));
  }
  for (const StreamRecord& r : records) {
    const RecordLayout* layout = FindRecord(r.id);
    ASSERT_NE(layout, nullptr) << std::hex << r.id;
    SCOPED_TRACE(layout->name);
    const std::vector<StoredEntry> entries = Walk(r);
    ASSERT_EQ(Codes(entries), LayoutCodes(*layout));
    for (const StoredEntry& e : entries) {
      SCOPED_TRACE(layout->entries[&e - entries.data()].name);
      ExpectReadAlone(recording, r, e);
    }
  }
}

TEST_F(T3dLayouts, TheReaderKeepsEveryEntryOfEveryRecord) {
  ASSERT_NO_FATAL_FAILURE(Record(recording, [&](IRenderDevX* d) { DrawEveryRecord(d); }));
  recording.SeekToBegin();
  CArchive in(&recording, CArchive::load);
  Db db(T3dDbRead(in));
  ASSERT_TRUE(db);
  T3dDbResolve(db.get(), nullptr);
  CMemFile replay;
  ASSERT_NO_FATAL_FAILURE(Record(replay, [&](IRenderDevX* d) { T3dDbDraw(db.get(), d, 0); }));
  EXPECT_EQ(T3dDbRefusedCalls(db.get()), 0u);
  const std::vector<StreamRecord> original = tarn_test::ListRecords(recording);
  const std::vector<StreamRecord> replayed = tarn_test::ListRecords(replay);
  ASSERT_EQ(tarn_test::Ids(replayed), tarn_test::Ids(original));
  for (std::size_t i = 0; i < original.size(); ++i) {
    SCOPED_TRACE(RecordName(original[i].id));
    const std::vector<StoredEntry> was = Walk(original[i]);
    const std::vector<StoredEntry> is = Walk(replayed[i]);
    ASSERT_EQ(Codes(is), Codes(was));
    for (std::size_t e = 0; e < was.size(); ++e) {
      SCOPED_TRACE(FindRecord(original[i].id)->entries[e].name);
      // An object's record holds its identity, which its copy does not share.
      if (FormOf(SaveKind(was[e].code)).payload == Payload::kObject) {
        EXPECT_EQ(is[e].payload.size(), was[e].payload.size());
      } else {
        EXPECT_EQ(is[e].payload, was[e].payload);
      }
    }
  }
}

}  // namespace
