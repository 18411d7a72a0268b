// The camera's archive body, its object record with the fallback record of
// an application subclass, and the camera family's reader.
#include "tarn/camera.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../common/archive.h"
#include "plat/afx.h"
#include "tarn/save_tbl.h"

namespace {

using tarn_test::Bytes;

CAngle Deg(float d) { return CAngle(CAngle::degrees, d); }

using tarn_test::Reading;
using tarn_test::Write;

// Copies the bytes instead of casting the pointer, because payloads sit at any offset and need not
// be aligned. There is no range check: offset plus the size of T must lie inside the buffer.
template <class T>
T At(const Bytes& b, std::size_t offset) {
  T v{};
  std::memcpy(&v, &b[offset], sizeof v);
  return v;
}
// Overwrites in place and does not grow the buffer. The type of `v` decides how many bytes are
// written, so callers cast to the size of the field.
template <class T>
void Put(Bytes& b, std::size_t offset, T v) {
  std::memcpy(&b[offset], &v, sizeof v);
}

// The payload size of the scalar and string kinds the camera uses.
std::size_t PayloadSize(const Bytes& b, std::size_t at, WORD code) {
  // The kind decides the size, except for 0x6c, which starts with a 16-bit count of 12-byte
  // pieces: a count of 2 gives 2 + 24 = 26 bytes. A kind missing here fails the test and gives 0,
  // after which the walk over the entries is out of step.
  switch (SaveKind(code)) {
    case 0x00: return 2;
    case 0x04: case 0x06: case 0x08: case 0x16: return 4;
    case 0x1a: return 12;
    case 0x6c: return 2 + 12u * At<WORD>(b, at);
    default: ADD_FAILURE() << "kind " << SaveKind(code); return 0;
  }
}

// The entries of the record at `start`: code -> payload offset.
std::vector<std::pair<WORD, std::size_t>> Entries(const Bytes& b, std::size_t start) {
  // A record has a 12-byte header of magic, identifier and end position, then entries of a 16-bit
  // code and its payload, closed by 0xFFFF. For a record at 0 the first code is at 12 and its
  // payload at 14. The walk trusts the bytes, so use it only on a well-formed record.
  std::vector<std::pair<WORD, std::size_t>> entries;
  std::size_t at = start + 12;
  for (;;) {
    const WORD code = At<WORD>(b, at);
    at += 2;
    if (code == 0xFFFF) break;
    entries.emplace_back(code, at);
    at += PayloadSize(b, at, code);
  }
  return entries;
}

std::size_t PayloadOf(const Bytes& b, std::size_t start, WORD code) {
  for (const auto& [c, at] : Entries(b, start)) {
    if (c == code) return at;
  }
  // Offset 0 is the header's magic and never a payload, but callers go on with it; the failure
  // recorded here is what marks the test as failed.
  ADD_FAILURE() << "no entry " << std::hex << code;
  return 0;
}

// A camera whose stored fields are all unlike the defaults; its type is
// isometric, so its stored plan and elevation differ from the effective ones.
CTarnCamera IsoWithStoredAngles() {
  CTarnCamera c;
  // The angles are set before the type because an isometric view imposes its own. Setting them
  // afterwards would not give stored angles that differ from the effective ones.
  c.Plan(Deg(33));
  c.Elevation(Deg(-12));
  c.Roll(Deg(7));
  c.CamType(CTarnCamera::kIsometric);
  c.SetIso(6, FALSE);
  c.Target(CPoint3f(1, 2, 3));
  c.RotationCenter(CPoint3f(-1, -2, -3));
  c.EyeDistance(12);
  c.Width(6);
  c.Hither(-3);
  c.Yon(5);
  c.Aspect(0.75f);
  // Under the isometric type these setters fill the oblique skews; the axonometric skew is stored
  // apart and keeps its -45°, as the body test checks.
  c.SkewX(Deg(10));
  c.SkewY(Deg(20));
  c.Name(L"Iso \u00b0cam");
  c.SetMoveMode(CTarnCamera::kZoom);
  return c;
}

TEST(CameraArchive, BodyIsTheNamePartThenTheCameraRecord) {
  const CTarnCamera c = IsoWithStoredAngles();
  const Bytes b = Write([&](CArchive& ar) { c.ToArchive(ar); });
  ASSERT_EQ(At<DWORD>(b, 0), CSaveTable::kMagic);
  EXPECT_EQ(At<DWORD>(b, 4), 0x80000409u);
  // The end position in the name part's header is also where the camera record starts.
  const std::size_t camera = At<DWORD>(b, 8);
  EXPECT_EQ(At<DWORD>(b, camera), CSaveTable::kMagic);
  EXPECT_EQ(At<DWORD>(b, camera + 4), 0x80000400u);
  EXPECT_EQ(At<DWORD>(b, camera + 8), b.size());
  EXPECT_EQ(At<DWORD>(b, PayloadOf(b, 0, SaveCode(0x06, 2))), c.Identity());

  // The order in which the entries are written. The high byte is the kind and the low byte the
  // entry number, so 0x1603 is entry 3 of kind 0x16. Changing a code or its place changes the
  // stored format and should show up here.
  const std::vector<WORD> codes = {0x0401, 0x1a02, 0x1603, 0x1604, 0x1605, 0x0806, 0x0807, 0x0808,
                                   0x0809, 0x160a, 0x160b, 0x160c, 0x1a0d, 0x040e, 0x000f, 0x0810};
  std::vector<WORD> written;
  for (const auto& e : Entries(b, camera)) written.push_back(e.first);
  EXPECT_EQ(written, codes);
  EXPECT_EQ(At<DWORD>(b, PayloadOf(b, camera, 0x0401)), CTarnCamera::kIsometric);
  // The stored angles, not the effective ones of the iso view.
  EXPECT_EQ(At<float>(b, PayloadOf(b, camera, 0x1603)), 33.0f);
  EXPECT_EQ(At<float>(b, PayloadOf(b, camera, 0x1604)), -12.0f);
  EXPECT_EQ(At<float>(b, PayloadOf(b, camera, 0x1605)), 7.0f);
  EXPECT_EQ(At<float>(b, PayloadOf(b, camera, 0x160a)), 10.0f);  // oblique skew X
  EXPECT_EQ(At<float>(b, PayloadOf(b, camera, 0x160b)), 20.0f);
  EXPECT_EQ(At<float>(b, PayloadOf(b, camera, 0x160c)), -45.0f);  // axonometric skew
  // Kind 0x1a holds three floats, so 8 bytes in is the third one, the z of the rotation centre.
  EXPECT_EQ(At<float>(b, PayloadOf(b, camera, 0x1a0d) + 8), -3.0f);
  EXPECT_EQ(At<DWORD>(b, PayloadOf(b, camera, 0x040e)), CTarnCamera::kZoom);
  EXPECT_EQ(At<short>(b, PayloadOf(b, camera, 0x000f)), 6);
  EXPECT_EQ(At<float>(b, PayloadOf(b, camera, 0x0810)), 0.75f);
}

TEST(CameraArchive, RoundTripsKeepTheStoredFieldsAndTheMoveMode) {
  struct Case {
    const char* what;
    std::function<CTarnCamera()> make;
  };
  const Case cases[] = {
      {"default", [] { return CTarnCamera(); }},
      {"isometric with stored angles", IsoWithStoredAngles},
      {"walk aiming",
       [] {
         CTarnCamera c;
         c.CamType(0x00000100);
         c.Plan(Deg(-270));
         c.SetMoveMode(CTarnCamera::kAim);
         return c;
       }},
      {"perspective approaching",
       [] {
         CTarnCamera c;
         c.CamType(0x00000008);
         c.SetMoveMode(CTarnCamera::kApproach);
         c.Name("back");
         return c;
       }},
      {"axonometric with its skew",
       [] {
         CTarnCamera c;
         c.CamType(CTarnCamera::kAxonometric);
         c.SkewX(Deg(-30));
         c.Plan(Deg(15));
         c.SetMoveMode(CTarnCamera::kRotate);
         return c;
       }},
  };
  for (const Case& k : cases) {
    const CTarnCamera original = k.make();
    const Bytes b = Write([&](CArchive& ar) { original.ToArchive(ar); });
    CTarnCamera read;
    // The camera read into starts with another type, a name and a filled cache, so that anything
    // the read fails to replace shows up. The unnamed cases depend on it: the old name has to be
    // gone afterwards.
    read.CamType(0x00000200);
    read.Name(L"old");
    (void)read.FrustumBox(original.Vectors());  // caches to be dropped
    Reading r(b);
    read.FromArchive(r.ar);
    EXPECT_TRUE(read == original) << k.what;
    EXPECT_EQ(r.ar.Tell(), b.size()) << k.what;
    EXPECT_EQ(read.MoveMode(), original.MoveMode()) << k.what;
    EXPECT_EQ(read.MoveCursorId(), original.MoveCursorId()) << k.what;
    EXPECT_EQ(read.TypeRow(), original.TypeRow()) << k.what;
    // The identity from the archive does not become the camera's own; it is kept as the resolve
    // number.
    EXPECT_EQ(read.ResolveID(), original.Identity()) << k.what;
    if (original.Name()) {
      EXPECT_STREQ(read.Name(), original.Name()) << k.what;
    } else {
      EXPECT_EQ(read.Name(), nullptr) << k.what;
    }
    EXPECT_EQ(read.Eye(), original.Eye()) << k.what;
    const CUnitV3f identity[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // A box still cached from before the read would differ from the original's here.
    EXPECT_EQ(read.FrustumBox(identity)[1], original.FrustumBox(identity)[1]) << k.what;
  }
}

// A bad value is replaced on its own while the rest of the record is still taken: a bad type
// leaves the reader's type but iso view 4 is read, and a bad iso index leaves view 2 but the walk
// type is read. The mode becomes kTranslate when it is unknown or does not fit the resulting type.
TEST(CameraArchive, StoredValuesThatMakeNoCameraAreReplaced) {
  struct Case {
    const char* what;
    WORD code;
    DWORD value;  // written with the entry's size
    DWORD type;
    int iso;
    UINT moveMode;
  };
  // The reader starts as a trackball camera on iso view 2; the record is that
  // of a walk camera on iso view 4, aiming.
  const Case cases[] = {
      {"type of two bits", 0x0401, 0x00000003, 0x00080000, 4, CTarnCamera::kTranslate},
      {"type of no bit", 0x0401, 0, 0x00080000, 4, CTarnCamera::kTranslate},
      {"iso index out of range", 0x000f, 9, 0x00040000, 2, CTarnCamera::kAim},
      {"negative iso index", 0x000f, 0xFFFF, 0x00040000, 2, CTarnCamera::kAim},
      {"move mode that is no move", 0x040e, CTarnCamera::kResetCamera, 0x00040000, 4, CTarnCamera::kTranslate},
      {"unknown move mode", 0x040e, 12345, 0x00040000, 4, CTarnCamera::kTranslate},
      {"move mode of another kind", 0x040e, CTarnCamera::kOrbit, 0x00040000, 4, CTarnCamera::kTranslate},
  };
  CTarnCamera walker;
  walker.CamType(0x00040000);
  walker.SetIso(4, FALSE);
  walker.SetMoveMode(CTarnCamera::kAim);
  const Bytes good = Write([&](CArchive& ar) { walker.ToArchive(ar); });
  const std::size_t camera = At<DWORD>(good, 8);
  for (const Case& k : cases) {
    Bytes b = good;
    const std::size_t at = PayloadOf(b, camera, k.code);
    // Kind 0 has a 2-byte payload, and four bytes would run over the code of the next entry. The
    // value 0xFFFF becomes -1 when read as a signed short.
    if (SaveKind(k.code) == 0x00) {
      Put(b, at, static_cast<WORD>(k.value));
    } else {
      Put(b, at, k.value);
    }
    CTarnCamera read;
    read.CamType(0x00080000);
    read.SetIso(2, FALSE);
    plat::AssertCapture asserts;
    plat::TraceCapture traces;
    Reading r(b);
    read.FromArchive(r.ar);
    // Bad stored data is not the caller's mistake, so it may only leave a trace and must not
    // assert.
    EXPECT_EQ(asserts.Count(), 0u) << k.what;
    EXPECT_NE(traces.Text().find("camera: stored"), std::string::npos) << k.what;
    EXPECT_EQ(read.CamType(), k.type) << k.what;
    EXPECT_EQ(read.IsoIndex(), k.iso) << k.what;
    EXPECT_EQ(read.MoveMode(), k.moveMode) << k.what;
    EXPECT_TRUE(read.IsEnabled(read.MoveMode())) << k.what;
  }
}

TEST(CameraArchive, AbsentEntriesKeepTheirValues) {
  // A name part, then a camera record with the eye distance alone.
  CTarnCamera named;
  named.Name(L"solo");
  // The qualified call writes the base class part alone, which leaves room for a camera record
  // made by hand.
  Bytes b = Write([&](CArchive& ar) { named.CTarnNamedObj::ToArchive(ar); });
  const std::size_t start = b.size();
  // The bytes are in little-endian order: the code 0x0806, then 0x41400000, which is the float
  // 12.0.
  const Bytes entries = {0x06, 0x08, 0, 0, 0x40, 0x41};  // entry 6, float 12.0
  // End positions count from the start of the archive and take in the closing 0xFFFF: start + 12
  // for the header + 6 for the entry + 2.
  const DWORD end = static_cast<DWORD>(start + 12 + entries.size() + 2);
  b.resize(start + 12);
  Put(b, start, CSaveTable::kMagic);
  Put(b, start + 4, CTarnCamera::kBodyId);
  Put(b, start + 8, end);
  b.insert(b.end(), entries.begin(), entries.end());
  b.push_back(0xFF);
  b.push_back(0xFF);

  CTarnCamera read;
  // Values unlike those of a new camera, so that a reader which resets absent entries to defaults
  // would fail.
  read.CamType(0x00000200);
  read.SetMoveMode(CTarnCamera::kOrbit);
  read.Plan(Deg(5));
  CTarnCamera expected = read;
  expected.EyeDistance(12);
  Reading r(b);
  read.FromArchive(r.ar);
  EXPECT_TRUE(read == expected);
  EXPECT_EQ(read.MoveMode(), CTarnCamera::kOrbit);
  EXPECT_STREQ(read.Name(), L"solo");
}

TEST(CameraArchive, DamagedBodiesLeaveTheCameraAndThePositionAlone) {
  const CTarnCamera written = IsoWithStoredAngles();
  const Bytes good = Write([&](CArchive& ar) {
    // Puts the body at position 4, so that going back to the start of the body can be told from
    // going back to the start of the file.
    ar << DWORD{0xABCDEF01};  // something before the body
    written.ToArchive(ar);
  });
  // The name part begins at 4 and its end position sits 8 bytes into the header. The value is an
  // absolute position, so it can index the buffer directly.
  const std::size_t camera = At<DWORD>(good, 4 + 8);
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  };
  // The first cut falls inside a payload: 12 bytes of header and 6 for the type entry lead to 18,
  // and the 14 bytes of the target entry would end at 32, past the 30 that remain. In all cases
  // but the second the name part is still whole, so its values could be applied too early.
  const Case cases[] = {
      {"cut short in the camera record", [&](Bytes& b) { b.resize(camera + 30); }},
      {"cut short in the name part", [](Bytes& b) { b.resize(20); }},
      {"foreign record identifier", [&](Bytes& b) { Put(b, camera + 4, DWORD{0x80000407}); }},
      {"bad magic", [&](Bytes& b) { b[camera] = 0; }},
      {"end position beyond the file", [&](Bytes& b) { Put(b, camera + 8, static_cast<DWORD>(b.size() + 100)); }},
  };
  for (const Case& k : cases) {
    Bytes b = good;
    k.damage(b);
    CTarnCamera read;
    read.Name(L"kept");
    read.ResolveID(77);
    read.SetMoveMode(CTarnCamera::kRotate);
    const CTarnCamera before = read;
    Reading r(b);
    DWORD lead = 0;
    r.ar >> lead;
    // A failed read is all or nothing. Name, resolve number, move mode and fields stay as they
    // were, even if the name part was read without trouble, and the archive stands at the start of
    // the body again.
    EXPECT_THROW(read.FromArchive(r.ar), CArchiveException) << k.what;
    EXPECT_TRUE(read == before) << k.what;
    EXPECT_STREQ(read.Name(), L"kept") << k.what;
    EXPECT_EQ(read.ResolveID(), 77u) << k.what;
    EXPECT_EQ(read.MoveMode(), CTarnCamera::kRotate) << k.what;
    EXPECT_EQ(r.ar.Tell(), 4u) << k.what;
  }
}

TEST(CameraArchive, WrongDirectionIsACallerErrorAndThrows) {
  CTarnCamera c;
  CMemFile file;
  plat::AssertCapture cap;
  {
    CArchive load(&file, CArchive::load);
    // Caught by hand because the cause is checked as well, which EXPECT_THROW does not allow.
    try {
      c.ToArchive(load);
      ADD_FAILURE() << "ToArchive on a loading archive";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::generic);
    }
    EXPECT_THROW(c.TWriteObj(load), CArchiveException);
  }
  {
    CArchive store(&file, CArchive::store);
    EXPECT_THROW(c.FromArchive(store), CArchiveException);
    EXPECT_THROW(CTarnCamera::TReadObj(store), CArchiveException);
    store.Abort();
  }
  // One report for each of the four calls: a wrong direction both asserts and throws.
  ASSERT_EQ(cap.Count(), 4u);
  EXPECT_EQ(cap.Reports()[0].file, "cam_archive");
}

TEST(CameraArchive, ObjectRecordOfAPlainCameraHasNoFallback) {
  const CTarnCamera c = IsoWithStoredAngles();
  const Bytes b = Write([&](CArchive& ar) { c.TWriteObj(ar); });
  // An object record is a 16-byte class GUID, a 32-bit end position at offset 16 and the body from
  // 20 on. The end equals the size of the file here, so no second record follows.
  EXPECT_EQ(std::memcmp(b.data(), &CLSID_TarnCamera, 16), 0);
  EXPECT_EQ(At<DWORD>(b, 16), b.size());
  Reading r(b);
  CTarnCamera* read = CTarnCamera::TReadObj(r.ar);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetRuntimeClass(), RUNTIME_CLASS(CTarnCamera));
  EXPECT_TRUE(*read == c);
  EXPECT_STREQ(read->Name(), c.Name());
  EXPECT_EQ(read->ResolveID(), c.Identity());
  EXPECT_EQ(r.ar.Tell(), b.size());
  // TReadObj gives back a new object that belongs to the caller.
  delete read;
}

// An application's camera: a class of its own, with one more value in its body.
class CAppCamera : public CTarnCamera {
 public:
  // Takes the place of the camera's own GUID at the head of the object record. A reader that does
  // not know it has to skip to the fallback.
  static constexpr GUID kGuid = {0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
  DWORD extra = 0xE0E0E0E0;
  void ToArchive(CArchive& ar) const override {
    // The base body comes first, and FromArchive has to read in the same order. The extra record
    // follows with an identifier of its own, 0x7001.
    CTarnCamera::ToArchive(ar);
    // The method is const while a table entry takes a pointer it could also read into, so a copy
    // is written.
    DWORD v = extra;
    CSaveTable::Entry e[] = {{SaveCode(0x06, 1), &v}};
    ar << CSaveTable(0x7001, 1, e);
  }
  void FromArchive(CArchive& ar) override {
    CTarnCamera::FromArchive(ar);
    CSaveTable::Entry e[] = {{SaveCode(0x06, 1), &extra}};
    ar >> CSaveTable(0x7001, 1, e);
  }
  CTarnObj* Clone() const override {
    auto* copy = new CAppCamera;
    *copy = *this;
    copy->extra = extra;
    return copy;
  }
  const GUID& Guid() const override { return kGuid; }
};

TEST(CameraArchive, ApplicationSubclassesAreFollowedByAPlainFallback) {
  CAppCamera app;
  app.CamType(0x20000000);
  app.SetMoveMode(CTarnCamera::kWalk);
  app.Plan(Deg(123));
  app.Target(CPoint3f(4, 5, 6));
  app.Name(L"app camera");
  app.EditFlags(0x0002);
  const Bytes b = Write([&](CArchive& ar) { app.TWriteObj(ar); });

  EXPECT_EQ(std::memcmp(b.data(), &CAppCamera::kGuid, 16), 0);
  // The end position of the first record leads to the fallback, which is how a reader can get past
  // a body it cannot interpret.
  const std::size_t fallback = At<DWORD>(b, 16);
  EXPECT_EQ(std::memcmp(&b[fallback], &CLSID_TarnCamera, 16), 0);
  EXPECT_EQ(At<DWORD>(b, fallback + 16), b.size());
  // The fallback is the body of a plain camera with the same values and the
  // same identity.
  CTarnCamera plain;
  // Assignment copies the camera values but not the identity, which is why the identity bytes are
  // treated separately below.
  plain = app;
  const Bytes plainBody = Write([&](CArchive& ar) { plain.ToArchive(ar); });
  // Skips the 16 bytes of GUID and the 4 bytes of end position in front of the body.
  Bytes fallbackBody(b.begin() + static_cast<long>(fallback) + 20, b.end());
  ASSERT_EQ(fallbackBody.size(), plainBody.size());
  const std::size_t identityAt = PayloadOf(plainBody, 0, SaveCode(0x06, 2));
  EXPECT_EQ(At<DWORD>(fallbackBody, identityAt), app.Identity());
  // The fallback carries the application object's identity, so that references to it still
  // resolve. It is overwritten with the plain camera's only to let the byte comparison pass.
  Put(fallbackBody, identityAt, plain.Identity());
  for (std::size_t i = 0; i < plainBody.size(); ++i) {
    // End positions differ by where the body sits; compare the rest.
    const bool endField = (i >= 8 && i < 12) || (i >= At<DWORD>(plainBody, 8) + 8 && i < At<DWORD>(plainBody, 8) + 12);
    if (!endField) {
      ASSERT_EQ(fallbackBody[i], plainBody[i]) << i;
    }
  }

  // A program without the subclass reads the fallback.
  Reading r(b);
  CTarnCamera* read = CTarnCamera::TReadObj(r.ar);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetRuntimeClass(), RUNTIME_CLASS(CTarnCamera));
  EXPECT_TRUE(*read == app);
  EXPECT_EQ(read->MoveMode(), CTarnCamera::kWalk);
  EXPECT_STREQ(read->Name(), L"app camera");
  EXPECT_EQ(read->EditFlags(), 0);  // the name part does not hold the edit flags
  EXPECT_EQ(read->ResolveID(), app.Identity());
  // After the fallback is read the archive stands behind the whole object, ready for whatever
  // comes next.
  EXPECT_EQ(r.ar.Tell(), b.size());
  delete read;
}

TEST(CameraArchive, TheSaveTableReadsCamerasThroughTheFamilyReader) {
  CTarnCamera one, two;
  one.Name(L"one");
  two.CamType(0x00000001);
  CObList list;
  list.AddTail(&one);
  list.AddTail(&two);
  // The same camera is written through the list and on its own, so the test covers both ways of
  // storing an object of the family.
  CTarnObj* single = &two;
  // Family 7: list kind 0xb0, object kind 0xfc.
  CSaveTable::Entry writer[] = {{SaveCode(0xb0, 1), &list}, {SaveCode(0xfc, 2), &single}};
  const Bytes b = Write([&](CArchive& ar) { ar << CSaveTable(0x4321, 2, writer); });

  CObList readList;
  CTarnObj* readSingle = nullptr;
  CSaveTable::Entry reader[] = {{SaveCode(0xb0, 1), &readList}, {SaveCode(0xfc, 2), &readSingle}};
  Reading r(b);
  r.ar >> CSaveTable(0x4321, 2, reader);
  ASSERT_EQ(readList.GetCount(), 2);
  const auto* first = static_cast<CTarnCamera*>(readList.GetHead());
  EXPECT_STREQ(first->Name(), L"one");
  EXPECT_TRUE(*static_cast<CTarnCamera*>(readList.GetTail()) == two);
  ASSERT_NE(readSingle, nullptr);
  // Checked before the cast below, which would not notice an object of another class.
  ASSERT_TRUE(readSingle->IsKindOf(RUNTIME_CLASS(CTarnCamera)));
  EXPECT_EQ(static_cast<CTarnCamera*>(readSingle)->CamType(), 0x00000001u);
  while (!readList.IsEmpty()) delete readList.RemoveHead();
  // The camera read on its own is an object apart from the one in the list, although both came
  // from the same original, so each is deleted once.
  delete readSingle;
}

}  // namespace
