// Fuzz target of the family readers of object records: the first byte
// chooses the family (colour spec, scalar spec, grid line, grid plane, light,
// material, grid, camera), the rest is read as object records with the
// family's TReadObj until a record is refused or the file ends. No class is
// registered, so records of unknown classes take the fallback path. What comes
// back must be of the family, is written again with TWriteObj and must read
// back as an object of the same class; a refused record leaves the archive
// where the record began.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plat/afx.h"
#include "plat/debug.h"
#include "plat/headless.h"
#include "plat/module.h"
#include "tarn/camera.h"
#include "tarn/grid.h"
#include "tarn/light.h"
#include "tarn/material.h"
#include "tarn/save_tbl.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "family_fuzz: %s\n", what);
  std::abort();
}

void FatalAssert(const char* file, int line, const char* expression) {
  std::fprintf(stderr, "family_fuzz: caller error reported at %s(%d): %s\n", file, line, expression);
  std::abort();
}

void QuietTrace(const char*) {}

using Reader = CTarnObj* (*)(CArchive& ar);

struct Family {
  Reader read;
  const CRuntimeClass* base;  // null for the families without a runtime class
};

template <class T>
CTarnObj* Read(CArchive& ar) {
  return T::TReadObj(ar);
}

// In the order of CSaveTable::Family.
const Family kFamilies[CSaveTable::kFamilyCount] = {
    {Read<CTarnColorSpec>, RUNTIME_CLASS(CTarnColorSpec)},
    {Read<CTarnScalarSpec>, RUNTIME_CLASS(CTarnScalarSpec)},
    {Read<CTarnGridLine>, nullptr},
    {Read<CTarnGridPlane>, nullptr},
    {Read<CTarnLight>, nullptr},
    {Read<CTarnMaterial>, nullptr},
    {Read<CTarnGrid>, nullptr},
    {Read<CTarnCamera>, nullptr},
};

bool OfFamily(int family, CTarnObj* object) {
  switch (family) {
    case CSaveTable::kGridLine: return dynamic_cast<CTarnGridLine*>(object) != nullptr;
    case CSaveTable::kGridPlane: return dynamic_cast<CTarnGridPlane*>(object) != nullptr;
    case CSaveTable::kLight: return dynamic_cast<CTarnLight*>(object) != nullptr;
    case CSaveTable::kMaterial: return dynamic_cast<CTarnMaterial*>(object) != nullptr;
    case CSaveTable::kGrid: return dynamic_cast<CTarnGrid*>(object) != nullptr;
    case CSaveTable::kCamera: return dynamic_cast<CTarnCamera*>(object) != nullptr;
    default: return object->IsKindOf(kFamilies[family].base);
  }
}

// Writes `object` with TWriteObj and reads it back with the family's reader.
void WriteAndReadBack(int family, const CTarnObj& object) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    object.TWriteObj(ar);
    ar.Close();
  }
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  CTarnObj* again = nullptr;
  try {
    again = kFamilies[family].read(ar);
  } catch (const CException&) {
    Fail("an object read could not be read back after it was written");
  }
  if (!again || std::memcmp(&again->Guid(), &object.Guid(), sizeof(GUID)) != 0)
    Fail("an object read came back as another class after it was written");
  delete again;
  ar.Abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // An empty registry: no class of a foreign record can be created.
  setenv("TARN_REGISTRY", "/nonexistent/tarn-fuzz-registry", 1);
  plat::SetAssertHandler(FatalAssert);
  plat::SetTraceSink(QuietTrace);
  if (!plat::AttachModules()) Fail("module attach failed");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int family = data[0] % CSaveTable::kFamilyCount;
  CMemFile file;
  if (size > 1) file.Write(data + 1, static_cast<UINT>(size - 1));
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    for (int records = 0; records < 256 && ar.Tell() < file.GetLength(); ++records) {
      const ULONGLONG at = ar.Tell();
      CTarnObj* object = nullptr;
      bool refused = false;
      try {
        object = kFamilies[family].read(ar);
      } catch (const CArchiveException&) {
        refused = true;
      } catch (const CFileException&) {
        refused = true;
      } catch (const CMemoryException&) {
        refused = true;
      }
      if (refused) {
        if (ar.Tell() != at) Fail("a refused record moved the archive");
        break;
      }
      if (!object) {
        if (ar.Tell() <= at) Fail("a record was skipped without moving the archive");
        continue;
      }
      if (ar.Tell() <= at) Fail("an object was read without moving the archive");
      if (!OfFamily(family, object)) Fail("a family reader returned an object of another family");
      WriteAndReadBack(family, *object);
      delete object;
    }
    ar.Abort();
  }
  plat::headless::Reset();
  return 0;
}
