// The base classes of the scene objects: counts, identities, names, the name
// part of the body and the object record.
#include "tarn/tarn_obj.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "archive_patch.h"
#include "plat/debug.h"
#include "plat/text.h"
#include "tarn/save_tbl.h"

// Gives scene objects an identity, a use count, a name, a way back from their interface to the C++
// object, and their archive form. Serialize stores the bare body through ToArchive, while
// TWriteObj puts a 20-byte header in front of it. A stored identity is read into a separate field,
// so an object keeps the identity it got at construction.
IMPLEMENT_DYNAMIC(CTarnObj, CCmdTarget)

BEGIN_INTERFACE_MAP(CTarnObj, CCmdTarget)
  INTERFACE_PART(CTarnObj, IID_INativeObject, Native)
END_INTERFACE_MAP()
IMPLEMENT_DYNAMIC(CTarnNamedObj, CTarnObj)
IMPLEMENT_DYNAMIC(CTarnRenderGeom, CTarnObj)

namespace {

// Identities come from one process-wide counter; 0 is never handed out.
DWORD NextIdentity() {
  static DWORD counter = 0;
  // After 0xFFFFFFFF the first increment gives 0 and the second gives 1.
  if (++counter == 0) ++counter;
  return counter;
}

void RequireDirection(CArchive& ar, bool storing) {
  const bool ok = storing ? ar.IsStoring() : ar.IsLoading();
  ASSERT(ok);
  // The exception also stops a wrong direction in builds where ASSERT does nothing.
  if (!ok) AfxThrowArchiveException(CArchiveException::generic);
}

std::unique_ptr<wchar_t[]> CopyName(const wchar_t* name) {
  // Null stays null, which keeps "no name" distinct from an empty name.
  if (!name) return nullptr;
  const std::size_t n = std::wcslen(name) + 1;
  auto copy = plat::Allocate([&] { return std::make_unique<wchar_t[]>(n); });
  std::wmemcpy(copy.get(), name, n);
  return copy;
}

}  // namespace

// ---------------------------------------------------------------------------
// CTarnObj

CTarnObj::CTarnObj() : identity_(NextIdentity()) {
  EnableAutomation();
  AfxOleLockApp();
}

// A copy is an object of its own: it takes a new identity and starts from a fresh CCmdTarget
// instead of the source's.
CTarnObj::CTarnObj(const CTarnObj&) : CCmdTarget(), identity_(NextIdentity()) {
  EnableAutomation();
  AfxOleLockApp();
}

CTarnObj::~CTarnObj() {
  ASSERT(count_ == 0);
  AfxOleUnlockApp();
}

STDMETHODIMP CTarnObj::XNative::GetNativeObject(CTarnObj** object) {
  // METHOD_PROLOGUE derives pThis from the embedded part. The pointer is handed out without adding
  // a reference, so the caller has to keep the interface for as long as it uses the object.
  METHOD_PROLOGUE(CTarnObj, Native)
  if (!object) return E_POINTER;
  *object = pThis;
  return S_OK;
}

int CTarnObj::TarnAddRef() const { return ++count_; }

int CTarnObj::TarnRelease() const {
  ASSERT(count_ > 0);
  // A surplus release leaves the count at 0. Reaching 0 deletes nothing here; the caller gets the
  // new count and decides.
  if (count_ <= 0) return count_ = 0;
  return --count_;
}

void CTarnObj::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ToArchive(ar);
  } else {
    FromArchive(ar);
  }
}

void CTarnObj::TWriteObj(CArchive& ar) const {
  RequireDirection(ar, true);
  // The header holds the end position, which is known only after the body is written. Its 20 bytes
  // are therefore reserved first and patched last: 16 for the class identifier, 4 for the
  // position.
  const ULONGLONG start = tarn::ReserveField(ar, 20);
  ToArchive(ar);
  const DWORD end = tarn::FlushedPosition(ar);
  BYTE header[20];
  std::memcpy(header, &Guid(), 16);
  std::memcpy(header + 16, &end, 4);
  tarn::PatchField(ar, start, header, sizeof header);
}

// ---------------------------------------------------------------------------
// CTarnNamedObj

CTarnNamedObj::CTarnNamedObj(const CTarnNamedObj& other)
    : CTarnObj(other), name_(CopyName(other.Name())), editFlags_(other.editFlags_), resolveId_(other.resolveId_) {}

CTarnNamedObj& CTarnNamedObj::operator=(const CTarnNamedObj& other) {
  if (this != &other) {
    // The copy is made before the old name is dropped, so a failed allocation leaves the object as
    // it was. The identity is not assigned.
    name_ = CopyName(other.Name());
    editFlags_ = other.editFlags_;
    resolveId_ = other.resolveId_;
  }
  return *this;
}

CTarnNamedObj::~CTarnNamedObj() { ASSERT(userData_ == nullptr); }

void CTarnNamedObj::Name(const char* name) {
  if (!name) {
    name_.reset();
    return;
  }
  const std::wstring wide = plat::Utf8ToWide(name);
  name_ = CopyName(wide.c_str());
}

void CTarnNamedObj::Name(const wchar_t* name) { name_ = CopyName(name); }

void CTarnNamedObj::ToArchive(CArchive& ar) const {
  RequireDirection(ar, true);
  const wchar_t* name = Name();
  CSaveArray text;
  if (name) {
    // The count includes the terminator: "Sun" is stored with 4, an empty name with 1. It is
    // capped because the field is a WORD.
    text.count = static_cast<WORD>(std::min<std::size_t>(std::wcslen(name) + 1, 0xFFFF));
    text.elements = const_cast<wchar_t*>(name);
  }
  // TWriteFallback sets writtenIdentity_ to have another object's identity written; 0 means the
  // object's own.
  DWORD identity = writtenIdentity_ ? writtenIdentity_ : Identity();
  CSaveTable::Entry entries[] = {{SaveCode(kKindText, 1), &text}, {SaveCode(kKindDword, 2), &identity}};
  ar << CSaveTable(kNamePartId, 2, entries);
}

void CTarnNamedObj::TWriteFallback(CArchive& ar, const CTarnNamedObj& fallback) const {
  struct Restore {
    const CTarnNamedObj& object;
    // Runs also when the write throws, so the borrowed identity cannot leak into a later write.
    ~Restore() { object.writtenIdentity_ = 0; }
  } restore{fallback};
  fallback.writtenIdentity_ = Identity();
  fallback.TWriteObj(ar);
}

void CTarnNamedObj::FromArchive(CArchive& ar) {
  RequireDirection(ar, false);
  // Cleared first, so a record without a name leaves the object nameless.
  name_.reset();
  CSaveArray text;
  DWORD identity = 0;
  // The codes, their order and the part's identifier and version have to match what ToArchive
  // writes.
  CSaveTable::Entry entries[] = {{SaveCode(kKindText, 1), &text}, {SaveCode(kKindDword, 2), &identity}};
  ar >> CSaveTable(kNamePartId, 2, entries);
  if (text.elements && text.count > 0) {
    name_ = CopyName(static_cast<const wchar_t*>(text.elements));
    // The array that the table read belongs to this method; the name keeps its own copy.
    CSaveTable::FreeArray(text.elements);
  }
  resolveId_ = identity;
}

// ---------------------------------------------------------------------------
// CTarnRenderGeom

void CTarnRenderGeom::TWriteObj(CArchive& ar) const { RequireDirection(ar, true); }

// The base class writes no record, so its reader checks the direction and returns null.
CTarnRenderGeom* CTarnRenderGeom::TReadObj(CArchive& ar) {
  RequireDirection(ar, false);
  return nullptr;
}
