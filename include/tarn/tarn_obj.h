// The base classes of every scene object.
//
// CTarnObj gives each object the library's own reference count (the Tarn
// count, separate from the platform's OLE count of automation clients), an
// identity unique among the living objects, its archive body (ToArchive /
// FromArchive) and the self-describing object record (TWriteObj) that names
// its class by GUID so that readers can skip or replace classes they lack.
// CTarnNamedObj adds the name, the edit flags, one user-data pointer and the
// identity the object had when it was saved (ResolveID).
#pragma once

#include <memory>

#include "plat/archive.h"
#include "plat/cmdtarget.h"
#include "plat/dispatch.h"
#include "plat/guid.h"
#include "plat/olefactory.h"
#include "plat/unknwn.h"
#include "tarn/export.h"
#include "tarn/geometry.h"

class CTarnObj;

// The class identifiers of the library's automation classes; for every
// CTarnObj class it is also what Guid() returns and what object records store.
extern TARN_API const CLSID CLSID_TarnRenderEnv;
extern TARN_API const CLSID CLSID_TarnMaterial;
extern TARN_API const CLSID CLSID_TarnLight;
extern TARN_API const CLSID CLSID_TarnCamera;
extern TARN_API const CLSID CLSID_TarnGrid;
extern TARN_API const CLSID CLSID_TarnGridPlane;
extern TARN_API const CLSID CLSID_TarnGridLine;
extern TARN_API const CLSID CLSID_TarnScalarConst;
extern TARN_API const CLSID CLSID_TarnScalarMapped;
extern TARN_API const CLSID CLSID_TarnScalarComposite;
extern TARN_API const CLSID CLSID_TarnColorConst;
extern TARN_API const CLSID CLSID_TarnColorMapped;
extern TARN_API const CLSID CLSID_TarnColorComposite;
extern TARN_API const CLSID CLSID_TarnRGB;
extern TARN_API const CLSID CLSID_TarnRGBA;
extern TARN_API const CLSID CLSID_TarnPoint;
extern TARN_API const CLSID CLSID_TarnVector;

// The interface through which code holding only a COM pointer gets back the
// native object behind it.
extern TARN_API const IID IID_INativeObject;  // {F4EA5F3F-9FA0-11CE-AAAA-0000C0DD3475}
class TARN_API INativeObject : public IUnknown {
 public:
  STDMETHOD(GetNativeObject)(CTarnObj** object) PURE;

 protected:
  ~INativeObject() override = default;
};

class TARN_API CTarnObj : public CCmdTarget {
  DECLARE_DYNAMIC(CTarnObj)
 public:
  // The Tarn count requires 0 again (the holders have let go) when the object dies.
  ~CTarnObj() override;

  // The Tarn count: it records holders inside the program and never deletes
  // the object. Releasing below 0 is a caller error; the count stays at 0.
  int TarnAddRef() const;
  int TarnRelease() const;
  int TarnRefCt() const { return count_; }
  int AddRef() const { return TarnAddRef(); }
  int Release() const { return TarnRelease(); }
  int RefCt() const { return TarnRefCt(); }

  // A 32-bit value unique among the living objects, stable for the object's life.
  DWORD Identity() const { return identity_; }

  // ToArchive when storing, FromArchive when loading.
  void Serialize(CArchive& ar) override;

  virtual void ToArchive(CArchive& ar) const = 0;
  virtual void FromArchive(CArchive& ar) = 0;
  virtual CTarnObj* Clone() const = 0;
  virtual const GUID& Guid() const = 0;
  // Writes the object record: the class GUID, the end position, the body.
  virtual void TWriteObj(CArchive& ar) const;

  BEGIN_INTERFACE_PART(Native, INativeObject)
    STDMETHOD(GetNativeObject)(CTarnObj** object) override;
  END_INTERFACE_PART(Native)
  DECLARE_INTERFACE_MAP()

 protected:
  // Every scene object is an automation object that holds the application
  // lock for its lifetime.
  CTarnObj();
  CTarnObj(const CTarnObj& other);
  CTarnObj& operator=(const CTarnObj&) { return *this; }  // counts and identities are not copied

 private:
  mutable int count_ = 0;
  DWORD identity_;
};

class TARN_API CTarnNamedObj : public CTarnObj {
  DECLARE_DYNAMIC(CTarnNamedObj)
 public:
  // Requires the user data to be null again when the object dies.
  ~CTarnNamedObj() override;

  // The name, or null for an unnamed object.
  const wchar_t* Name() const { return name_.get(); }
  // Sets the name from UTF-8 text; null leaves the object unnamed.
  void Name(const char* name);
  // Sets the name; null leaves the object unnamed.
  void Name(const wchar_t* name);

  // 0x0001: the name is not to be edited; 0x0002: the environment refuses to
  // delete or rename the object; 0x0004: the light dialog shows the type read-only.
  unsigned short EditFlags() const { return editFlags_; }
  void EditFlags(unsigned short flags) { editFlags_ = flags; }
  static constexpr unsigned short kNameReadOnly = 0x0001;
  static constexpr unsigned short kLocked = 0x0002;
  static constexpr unsigned short kTypeReadOnly = 0x0004;

  // One opaque pointer for the application.
  void* UserData() const { return userData_; }
  void UserData(void* data) const { userData_ = data; }

  // The identity the object had when it was saved; 0 if it was never read.
  DWORD ResolveID() const { return resolveId_; }
  void ResolveID(DWORD id) { resolveId_ = id; }

  // The name part of the body (record 0x80000409: the name and the identity).
  void ToArchive(CArchive& ar) const override;
  void FromArchive(CArchive& ar) override;

  // Lets the user edit the object in a modal dialog; TRUE when a change was confirmed.
  virtual BOOL Dialogue(DWORD flags) = 0;

  static constexpr DWORD kNamePartId = 0x80000409;

 protected:
  CTarnNamedObj() = default;
  CTarnNamedObj(const CTarnNamedObj& other);
  CTarnNamedObj& operator=(const CTarnNamedObj& other);

  // Writes `fallback`, a plain copy of this object, as the fallback record.
  // The record carries this object's identity, so that references to the
  // object resolve alike whichever of the two records a reader takes.
  void TWriteFallback(CArchive& ar, const CTarnNamedObj& fallback) const;

 private:
  std::unique_ptr<wchar_t[]> name_;
  mutable void* userData_ = nullptr;
  unsigned short editFlags_ = 0;
  DWORD resolveId_ = 0;
  // While a fallback record is written: the identity its name part carries.
  mutable DWORD writtenIdentity_ = 0;
};

// What a family's reader needs to know: the family's base class and the
// library classes it creates itself, by GUID.
struct TARN_API CTarnFamily {
  struct LibraryClass {
    const GUID* guid;
    CTarnObj* (*create)();
  };
  const CRuntimeClass* base;
  const LibraryClass* classes;
  int classCount;
};

// Reads one object record of a family. A record of a library class is read
// into a new object of that class. A record of another class (an application
// subclass) is read through a clone of an object that COM creates for its
// GUID; when COM cannot give one, the failure is reported and the fallback
// record that follows is read instead. A class the family does not know is
// skipped and gives null. A damaged record raises CArchiveException with the
// archive back at the record's start.
TARN_API CTarnObj* TarnReadObjRecord(CArchive& ar, const CTarnFamily& family);

// Renderable geometry that an application supplies; its object record is empty.
class TARN_API CTarnRenderGeom : public CTarnObj {
  DECLARE_DYNAMIC(CTarnRenderGeom)
 public:
  // Checks that the archive is storing and writes nothing.
  void TWriteObj(CArchive& ar) const override;
  // Checks that the archive is loading, reads nothing and returns null.
  static CTarnRenderGeom* TReadObj(CArchive& ar);

 protected:
  CTarnRenderGeom() = default;
};

// Automation value objects holding a point or a vector, with read-write float
// properties "x", "y", "z" (point) and "i", "j", "k" (vector). Getters of
// object-typed properties elsewhere hand out new ones holding a copy.
class TARN_API CTarnPoint : public CCmdTarget {
  DECLARE_DYNCREATE(CTarnPoint)
 public:
  CTarnPoint();
  explicit CTarnPoint(const CPoint3f& value);
  ~CTarnPoint() override;
  CTarnPoint(const CTarnPoint&) = delete;
  CTarnPoint& operator=(const CTarnPoint&) = delete;

  const CPoint3f& Value() const { return value_; }
  void Value(const CPoint3f& value) { value_ = value; }

  float GetX() { return value_.x; }
  void SetX(float v) { value_.x = v; }
  float GetY() { return value_.y; }
  void SetY(float v) { value_.y = v; }
  float GetZ() { return value_.z; }
  void SetZ(float v) { value_.z = v; }

  // A new object holding `value`, as the dispatch interface that a property
  // getter returns: the caller receives the only reference.
  static LPDISPATCH NewDispatch(const CPoint3f& value);
  // The point held by the object behind `dispatch`; false (and `value`
  // untouched) for a null, foreign or other object.
  static bool FromDispatch(LPDISPATCH dispatch, CPoint3f& value);

  DECLARE_DISPATCH_MAP()

 private:
  CPoint3f value_;
};

class TARN_API CTarnVector : public CCmdTarget {
  DECLARE_DYNCREATE(CTarnVector)
 public:
  CTarnVector();
  explicit CTarnVector(const CUnitV3f& value);
  ~CTarnVector() override;
  CTarnVector(const CTarnVector&) = delete;
  CTarnVector& operator=(const CTarnVector&) = delete;

  const CUnitV3f& Value() const { return value_; }
  void Value(const CUnitV3f& value) { value_ = value; }

  float GetI() { return value_.x; }
  void SetI(float v) { value_.x = v; }
  float GetJ() { return value_.y; }
  void SetJ(float v) { value_.y = v; }
  float GetK() { return value_.z; }
  void SetK(float v) { value_.z = v; }

  static LPDISPATCH NewDispatch(const CUnitV3f& value);
  static bool FromDispatch(LPDISPATCH dispatch, CUnitV3f& value);

  DECLARE_DISPATCH_MAP()

 private:
  CUnitV3f value_;
};

// The native object behind a dispatch pointer when it is of `cls`; null for a
// null pointer, a foreign object or an object of another class.
TARN_API CCmdTarget* TarnNativeOf(LPDISPATCH dispatch, const CRuntimeClass* cls);
