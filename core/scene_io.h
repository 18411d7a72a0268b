// Helpers shared by the archive bodies and object records of the scene
// classes: the direction checks, class identity tests, the family readers'
// creation of library classes, clones of owned specs, and the restoring of a
// named object when its body cannot be read.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "plat/archive.h"
#include "plat/debug.h"
#include "plat/except.h"
#include "plat/guid.h"
#include "tarn/tarn_obj.h"

namespace tarn {

// A caller error when the archive does not go in the direction a body needs:
// reported where the check stands, then CArchiveException with cause generic.
#define TARN_REQUIRE_STORING(ar) ::tarn::RequireDirection((ar).IsStoring(), __FILE__, __LINE__, "ar.IsStoring()")
#define TARN_REQUIRE_LOADING(ar) ::tarn::RequireDirection((ar).IsLoading(), __FILE__, __LINE__, "ar.IsLoading()")
void RequireDirection(bool ok, const char* file, int line, const char* expression);

inline bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether `guid` is one of the `count` GUIDs of `library`.
bool IsLibraryGuid(const GUID& guid, const GUID* const* library, int count);

// A new object of class T, as a family reader's creation function.
template <class T>
CTarnObj* CreateLibraryObject() {
  return plat::Allocate([] { return new T; });
}

// A clone of `spec` as an object of its family Base; null for a null spec. A
// clone of another kind (an application class that clones wrongly) is a
// caller error: reported, deleted, and null is returned.
template <class Base>
std::unique_ptr<Base> CloneAs(const Base* spec) {
  if (!spec) return nullptr;
  std::unique_ptr<CTarnObj> clone(spec->Clone());
  if (!clone) return nullptr;
  auto* typed = dynamic_cast<Base*>(clone.get());
  ASSERT(typed != nullptr);
  if (!typed) return nullptr;
  clone.release();
  return std::unique_ptr<Base>(typed);
}

// An object read from a family entry, as an object of its family Base (the
// family readers only create members of their family; anything else is
// deleted).
template <class Base>
std::unique_ptr<Base> AdoptRead(CTarnObj* read) {
  std::unique_ptr<CTarnObj> owned(read);
  auto* typed = dynamic_cast<Base*>(owned.get());
  if (!typed) return nullptr;
  owned.release();
  return std::unique_ptr<Base>(typed);
}

// Reads a named object's body (the archive has been checked to be loading):
// the name part, then `readRest`. When either part throws, the name, the saved identity and the archive position are
// put back as they were before the exception propagates.
template <class ReadRest>
void ReadNamedBody(CTarnNamedObj& object, CArchive& ar, ReadRest&& readRest) {
  const ULONGLONG start = ar.Tell();
  const wchar_t* oldName = object.Name();
  const bool hadName = oldName != nullptr;
  const std::wstring name = hadName ? std::wstring(oldName) : std::wstring();
  const DWORD resolveId = object.ResolveID();
  try {
    object.CTarnNamedObj::FromArchive(ar);
    readRest();
  } catch (...) {
    object.Name(hadName ? name.c_str() : static_cast<const wchar_t*>(nullptr));
    object.ResolveID(resolveId);
    try {
      ar.SeekTo(start);
    } catch (...) {
      // The first error is the one to report.
    }
    throw;
  }
}

}  // namespace tarn
