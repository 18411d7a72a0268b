// The named-object base: counts, names and the name part, object records of
// library classes, of a subclass served by an in-process server, and the
// fallback record when that server is missing.
#include "tarn/tarn_obj.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "../common/archive.h"
#include "plat/afx.h"
#include "plat/headless.h"
#include "tarn/save_tbl.h"
#include "test_family.h"

namespace {

using tarn_test::Bytes;
using Loading = tarn_test::Reading;

Bytes Stored(const std::function<void(CArchive&)>& write) { return tarn_test::Write(write); }

TEST(TarnObj, TarnCountNeverGoesBelowZeroNorDeletes) {
  CTestShape shape;
  EXPECT_EQ(shape.TarnAddRef(), 1);
  EXPECT_EQ(shape.AddRef(), 2);
  EXPECT_EQ(shape.TarnRelease(), 1);
  EXPECT_EQ(shape.Release(), 0);
  plat::AssertCapture cap;
  EXPECT_EQ(shape.TarnRelease(), 0);
  EXPECT_EQ(shape.RefCt(), 0);
  EXPECT_EQ(cap.Count(), 1u);
  EXPECT_EQ(cap.Reports()[0].file, "tarn_obj");
  EXPECT_EQ(shape.m_dwRef, 1u);  // the OLE count is a separate one
}

TEST(TarnObj, IdentitiesAreUniqueAmongLivingObjects) {
  CTestShape a, b;
  CTestShape copy(a);
  EXPECT_NE(a.Identity(), 0u);
  EXPECT_NE(a.Identity(), b.Identity());
  EXPECT_NE(copy.Identity(), a.Identity());
}

TEST(TarnObj, NamePartBytesAndRoundTrip) {
  CTestShape shape;
  shape.Name("Jack");
  const Bytes bytes = Stored([&](CArchive& ar) { shape.CTarnNamedObj::ToArchive(ar); });
  // Record 0x80000409: entry 0x6C01 with count 5 and 60 bytes, entry 0x0602 with the identity.
  ASSERT_EQ(bytes.size(), 12u + 2 + 2 + 60 + 2 + 4 + 2);
  DWORD id = 0;
  std::memcpy(&id, &bytes[4], 4);
  EXPECT_EQ(id, 0x80000409u);
  EXPECT_EQ(bytes[12], 0x01);
  EXPECT_EQ(bytes[13], 0x6C);
  EXPECT_EQ(bytes[14], 5);
  EXPECT_EQ(bytes[16], 'J');
  DWORD identity = 0;
  std::memcpy(&identity, &bytes[12 + 2 + 2 + 60 + 2], 4);
  EXPECT_EQ(identity, shape.Identity());

  CTestShape read;
  read.Name("old");
  Loading in(bytes);
  read.CTarnNamedObj::FromArchive(in.ar);
  ASSERT_NE(read.Name(), nullptr);
  EXPECT_STREQ(read.Name(), L"Jack");
  EXPECT_EQ(read.ResolveID(), shape.Identity());
}

TEST(TarnObj, UnnamedAndWideNamesRoundTrip) {
  struct Case {
    const wchar_t* name;
  };
  const Case cases[] = {{nullptr}, {L"\u00C5ngstr\u00F6m \u4E2D"}, {L"face \U0001F600"}};
  for (const Case& c : cases) {
    CTestShape shape;
    shape.Name(L"x");
    shape.Name(c.name);
    const Bytes bytes = Stored([&](CArchive& ar) { shape.CTarnNamedObj::ToArchive(ar); });
    CTestShape read;
    read.Name("previous");
    Loading in(bytes);
    read.CTarnNamedObj::FromArchive(in.ar);
    if (!c.name) {
      EXPECT_EQ(bytes[14], 0);  // length 0
      EXPECT_EQ(read.Name(), nullptr);
    } else {
      ASSERT_NE(read.Name(), nullptr);
      EXPECT_STREQ(read.Name(), c.name);
    }
  }
  CTestShape utf8;
  utf8.Name("12.50\xC2\xB0");
  EXPECT_STREQ(utf8.Name(), L"12.50\u00B0");
}

TEST(TarnObj, WrongDirectionIsReportedAndRefused) {
  CTestShape shape;
  CMemFile file;
  CArchive load(&file, CArchive::load);
  plat::AssertCapture cap;
  try {
    shape.TWriteObj(load);
    FAIL() << "wrote on a loading archive";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::generic);
  }
  EXPECT_GE(cap.Count(), 1u);
}

TEST(TarnObj, LibraryClassRecordRoundTrips) {
  CTestShape shape;
  shape.Name("plain");
  shape.size = 42;
  const Bytes bytes = Stored([&](CArchive& ar) {
    shape.TWriteObj(ar);
    ar << DWORD{0xA5A5A5A5};
  });
  EXPECT_EQ(std::memcmp(bytes.data(), &CLSID_TestShape, 16), 0);
  DWORD end = 0;
  std::memcpy(&end, &bytes[16], 4);
  EXPECT_EQ(end, bytes.size() - 4);  // the object record ends where the marker starts
  Loading in(bytes);
  CTarnObj* read = CTestShape::TReadObj(in.ar);
  ASSERT_NE(read, nullptr);
  auto* s = static_cast<CTestShape*>(read);
  EXPECT_STREQ(s->Name(), L"plain");
  EXPECT_EQ(s->size, 42u);
  EXPECT_EQ(s->ResolveID(), shape.Identity());
  DWORD marker = 0;
  in.ar >> marker;
  EXPECT_EQ(marker, 0xA5A5A5A5u);
  delete read;
}

TEST(TarnObj, DamagedObjectRecordIsRefusedAtItsStart) {
  CTestShape shape;
  Bytes bytes = Stored([&](CArchive& ar) { shape.TWriteObj(ar); });
  bytes[16] = 0xFF;  // an end position beyond the file
  bytes[17] = 0xFF;
  Loading in(bytes);
  EXPECT_THROW(CTestShape::TReadObj(in.ar), CArchiveException);
  EXPECT_EQ(in.ar.Tell(), 0u);
}

// The registry file of one test, naming the fixture module as the server of the fancy shape.
class FancyServer {
 public:
  explicit FancyServer(bool registered) {
    std::ofstream out(plat::RegistryPath(), std::ios::trunc);
    if (registered) out << "CLSID\\" << plat::GuidToString(CLSID_FancyShape).c_str() << "\\InprocServer32 = "
                        << TARN_FIXTURE_FANCYSHAPE << "\n";
  }
  ~FancyServer() {
    std::remove(plat::RegistryPath().c_str());
    CoFreeUnusedLibraries();
  }
  FancyServer(const FancyServer&) = delete;
  FancyServer& operator=(const FancyServer&) = delete;
};

template <class F>
F ModuleFunction(const char* name) {
  void* handle = dlopen(TARN_FIXTURE_FANCYSHAPE, RTLD_NOW | RTLD_NOLOAD);
  F f = handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
  if (handle) dlclose(handle);
  return f;
}

// Writes a fancy shape made by the fixture server: its own record, then the
// fallback record of a plain shape.
Bytes FancyRecord() {
  FancyServer server(true);
  INativeObject* native = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_FancyShape, nullptr, CLSCTX_INPROC_SERVER, IID_INativeObject,
                             reinterpret_cast<void**>(&native)),
            S_OK);
  if (!native) return {};
  CTarnObj* fancy = nullptr;
  native->GetNativeObject(&fancy);
  auto* shape = static_cast<CTestShape*>(fancy);
  shape->Name("fancy");
  shape->size = 7;
  ModuleFunction<void (*)(CTarnObj*, DWORD)>("SetFancyShapeColour")(fancy, 0xC0FFEE);
  const Bytes bytes = Stored([&](CArchive& ar) {
    fancy->TWriteObj(ar);
    ar << DWORD{0x5A5A5A5A};
  });
  native->Release();
  return bytes;
}

// Writes an object record of `guid` whose body `body` writes, with its end
// position patched in.
void WriteRecord(CArchive& ar, const GUID& guid, const std::function<void(CArchive&)>& body) {
  ar.Flush();
  CFile* file = ar.GetFile();
  const ULONGLONG at = file->GetPosition();
  ar.Write(&guid, 16);
  ar << DWORD{0};
  body(ar);
  ar.Flush();
  const auto end = static_cast<DWORD>(file->GetPosition());
  file->Seek(static_cast<LONGLONG>(at + 16), CFile::begin);
  file->Write(&end, 4);
  file->Seek(end, CFile::begin);
}

// A newer program's body holds a record more than this reader knows: the
// reader goes on after the object record, read directly or as the fallback
// of a class nobody serves.
TEST(TarnObj, ANewerBodyDoesNotPutAnOlderReaderOutOfStep) {
  CTestShape shape;
  shape.Name("newer");
  shape.size = 9;
  const auto newerBody = [&](CArchive& ar) {
    shape.ToArchive(ar);
    DWORD extra = 0x12345678;
    CSaveTable::Entry entries[] = {{SaveCode(0x06, 1), &extra}};
    ar << CSaveTable(0x7E58, 1, entries);
  };
  constexpr GUID kNobodysClass = {0x0badf00d, 0x4321, 0x8765, {8, 7, 6, 5, 4, 3, 2, 1}};
  const Bytes direct = Stored([&](CArchive& ar) {
    WriteRecord(ar, CLSID_TestShape, newerBody);
    ar << DWORD{0xA5A5A5A5};
  });
  const Bytes asFallback = Stored([&](CArchive& ar) {
    WriteRecord(ar, kNobodysClass, [](CArchive& a) { a << DWORD{0}; });
    WriteRecord(ar, CLSID_TestShape, newerBody);
    ar << DWORD{0xA5A5A5A5};
  });
  for (const Bytes* bytes : {&direct, &asFallback}) {
    SCOPED_TRACE(bytes == &direct ? "direct" : "fallback");
    plat::headless::Scope boxes;
    Loading in(*bytes);
    std::unique_ptr<CTarnObj> read(CTestShape::TReadObj(in.ar));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<CTestShape*>(read.get())->size, 9u);
    EXPECT_EQ(in.ar.Tell(), bytes->size() - 4);
    DWORD marker = 0;
    in.ar >> marker;
    EXPECT_EQ(marker, 0xA5A5A5A5u);
  }
}

// Many objects of classes nobody serves: the user hears of each class once
// per read, and again in the next read.
TEST(TarnObj, AClassNobodyServesIsReportedOncePerRead) {
  constexpr GUID kFirst = {0x0badf00d, 0x1111, 0x8765, {8, 7, 6, 5, 4, 3, 2, 1}};
  constexpr GUID kSecond = {0x0badf00d, 0x2222, 0x8765, {8, 7, 6, 5, 4, 3, 2, 1}};
  CTestShape shape;
  const Bytes bytes = Stored([&](CArchive& ar) {
    for (const GUID* guid : {&kFirst, &kSecond, &kFirst, &kFirst, &kSecond}) {
      WriteRecord(ar, *guid, [](CArchive& a) { a << DWORD{0}; });
      WriteRecord(ar, CLSID_TestShape, [&](CArchive& a) { shape.ToArchive(a); });
    }
  });
  plat::headless::Scope boxes;
  for (int read = 1; read <= 2; ++read) {
    Loading in(bytes);
    for (int i = 0; i < 5; ++i) {
      std::unique_ptr<CTarnObj> object(CTestShape::TReadObj(in.ar));
      ASSERT_NE(object, nullptr);
    }
    EXPECT_EQ(in.ar.Tell(), bytes.size());
    ASSERT_EQ(plat::headless::MessageBoxes().size(), 2u * read);
    EXPECT_EQ(plat::headless::MessageBoxes().back().text, "OLE error REGDB_E_CLASSNOTREG");
  }
}

TEST(TarnObj, SubclassRecordIsReadThroughItsServer) {
  const Bytes bytes = FancyRecord();
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(std::memcmp(bytes.data(), &CLSID_FancyShape, 16), 0);
  FancyServer server(true);
  Loading in(bytes);
  CTarnObj* read = CTestShape::TReadObj(in.ar);
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->GetRuntimeClass()->m_lpszClassName, "CFancyShape");
  EXPECT_EQ(static_cast<CTestShape*>(read)->size, 7u);
  EXPECT_EQ(ModuleFunction<DWORD (*)(const CTarnObj*)>("FancyShapeColour")(read), 0xC0FFEEu);
  DWORD marker = 0;
  in.ar >> marker;  // the fallback record was stepped over
  EXPECT_EQ(marker, 0x5A5A5A5Au);
  delete read;
}

TEST(TarnObj, WithoutTheServerTheFallbackRecordIsRead) {
  const Bytes bytes = FancyRecord();
  ASSERT_FALSE(bytes.empty());
  FancyServer server(false);
  plat::headless::Scope boxes;
  Loading in(bytes);
  CTarnObj* read = CTestShape::TReadObj(in.ar);
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->GetRuntimeClass()->m_lpszClassName, "CTestShape");
  EXPECT_STREQ(static_cast<CTestShape*>(read)->Name(), L"fancy");
  EXPECT_EQ(static_cast<CTestShape*>(read)->size, 7u);
  DWORD marker = 0;
  in.ar >> marker;
  EXPECT_EQ(marker, 0x5A5A5A5Au);
  delete read;
  // The failed creation was reported to the user.
  ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::headless::MessageBoxes()[0].text, "OLE error REGDB_E_CLASSNOTREG");
}

}  // namespace
