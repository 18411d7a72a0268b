// The camera's archive body, its object record with the fallback record of
// application subclasses, and the camera family's reader.
#include "tarn/camera.h"

#include <cstring>
#include <string>

#include "archive_patch.h"
#include "cam_module.h"
#include "cam_tables.h"
#include "plat/debug.h"
#include "tarn/save_tbl.h"

namespace {

// The throw still stops a wrong direction in builds where ASSERT does nothing.
void RequireDirection(CArchive& ar, bool storing) {
  const bool ok = storing ? ar.IsStoring() : ar.IsLoading();
  ASSERT(ok);
  if (!ok) AfxThrowArchiveException(CArchiveException::generic);
}

// The stored fields of a camera, as the body's record holds them.
struct BodyFields {
  // WriteBody and ReadBody fill this struct by position, so a new or moved member must change in
  // both initializers as well as in BodyTable.
  DWORD type;
  CPoint3f target;
  CAngle plan, elevation, roll;
  float eyeDistance, width, hither, yon;
  CAngle obliqueSkewX, obliqueSkewY, axonSkew;
  CPoint3f rotationCenter;
  DWORD moveMode;
  short isoIndex;
  float aspect;
};

// Reads or writes `fields` through the camera's record.
CSaveTable BodyTable(BodyFields& f, CSaveTable::Entry (&entries)[16]) {
  // The entries hold addresses inside f, so one table serves both directions: storing reads
  // through them, loading writes through them. The caller owns f and entries, and both must
  // outlive the returned table.
  const CSaveTable::Entry table[16] = {
      {SaveCode(kKindLong, 1), &f.type},
      {SaveCode(kKindPoint, 2), &f.target},
      {SaveCode(kKindAngle, 3), &f.plan},
      {SaveCode(kKindAngle, 4), &f.elevation},
      {SaveCode(kKindAngle, 5), &f.roll},
      {SaveCode(kKindFloat, 6), &f.eyeDistance},
      {SaveCode(kKindFloat, 7), &f.width},
      {SaveCode(kKindFloat, 8), &f.hither},
      {SaveCode(kKindFloat, 9), &f.yon},
      {SaveCode(kKindAngle, 10), &f.obliqueSkewX},
      {SaveCode(kKindAngle, 11), &f.obliqueSkewY},
      {SaveCode(kKindAngle, 12), &f.axonSkew},
      {SaveCode(kKindPoint, 13), &f.rotationCenter},
      {SaveCode(kKindLong, 14), &f.moveMode},
      {SaveCode(kKindShort, 15), &f.isoIndex},
      {SaveCode(kKindFloat, 16), &f.aspect},
  };
  std::memcpy(entries, table, sizeof table);
  return CSaveTable(CTarnCamera::kBodyId, 16, entries);
}

CTarnObj* CreatePlainCamera() { return new CTarnCamera; }

CTarnObj* ReadCameraFamily(CArchive& ar) { return CTarnCamera::TReadObj(ar); }

}  // namespace

void CTarnCamera::ToArchive(CArchive& ar) const {
  RequireDirection(ar, true);
  WriteBody(ar);
}

void CTarnCamera::WriteBody(CArchive& ar) const {
  CTarnNamedObj::ToArchive(ar);
  // The fields are copied because this method is const, while the table needs addresses that
  // loading could also write to.
  BodyFields f{type_,        target_,       plan_,          elevation_,    roll_,         eyeDistance_,
               width_,       hither_,       yon_,           obliqueSkewX_, obliqueSkewY_, axonSkew_,
               rotationCenter_, moveMode_, isoIndex_,      aspect_};
  CSaveTable::Entry entries[16];
  ar << BodyTable(f, entries);
}

void CTarnCamera::FromArchive(CArchive& ar) {
  RequireDirection(ar, false);
  const ULONGLONG start = ar.Tell();
  // A null name and an empty one are different states, so the flag is kept beside the text, which
  // is copied because loading may replace it.
  const bool hadName = Name() != nullptr;
  const std::wstring oldName = hadName ? Name() : L"";
  const DWORD oldResolveId = ResolveID();
  try {
    ReadBody(ar);
  } catch (...) {
    // ReadBody assigns the camera's own fields only after its record has been read, so a failed
    // read needs no rollback of those.
    Name(hadName ? oldName.c_str() : nullptr);
    ResolveID(oldResolveId);
    try {
      ar.SeekTo(start);
    } catch (...) {
      // The first error is the one to report.
    }
    throw;
  }
}

void CTarnCamera::ReadBody(CArchive& ar) {
  CTarnNamedObj::FromArchive(ar);
  // Entries that are absent keep the current values.
  BodyFields f{type_,        target_,       plan_,          elevation_,    roll_,         eyeDistance_,
               width_,       hither_,       yon_,           obliqueSkewX_, obliqueSkewY_, axonSkew_,
               rotationCenter_, moveMode_, isoIndex_,      aspect_};
  CSaveTable::Entry entries[16];
  ar >> BodyTable(f, entries);

  if (tarn_camera::RowOfType(f.type) < 0) {
    TRACE("camera: stored type 0x%08X is no camera type; the type is kept\n", static_cast<unsigned>(f.type));
    f.type = type_;
  }
  // Valid indexes run from 0 to kIsoCount - 1; a stored -1 or kIsoCount leaves the current index
  // in place and loading goes on.
  if (f.isoIndex < 0 || f.isoIndex >= kIsoCount) {
    TRACE("camera: stored iso index %d is out of range; the index is kept\n", f.isoIndex);
    f.isoIndex = isoIndex_;
  }
  TakeType(f.type);
  target_ = f.target;
  plan_ = f.plan;
  elevation_ = f.elevation;
  roll_ = f.roll;
  eyeDistance_ = f.eyeDistance;
  width_ = f.width;
  hither_ = f.hither;
  yon_ = f.yon;
  obliqueSkewX_ = f.obliqueSkewX;
  obliqueSkewY_ = f.obliqueSkewY;
  axonSkew_ = f.axonSkew;
  rotationCenter_ = f.rotationCenter;
  isoIndex_ = f.isoIndex;
  aspect_ = f.aspect;
  InvalidateAll();
  // This check comes after the loaded fields are in place, so IsEnabled judges the new camera and
  // not the old one. MoveIndex is tested first, which keeps an unknown mode from reaching
  // IsEnabled.
  if (tarn_camera::MoveIndex(f.moveMode) < 0 || !IsEnabled(f.moveMode)) {
    TRACE("camera: stored move mode %u is not allowed; translate is used\n", static_cast<unsigned>(f.moveMode));
    f.moveMode = kTranslate;
  }
  SetMoveMode(f.moveMode);
}

void CTarnCamera::TWriteObj(CArchive& ar) const {
  RequireDirection(ar, true);
  CTarnObj::TWriteObj(ar);
  // A camera whose class id is already the plain one needs no fallback.
  if (std::memcmp(&Guid(), &CLSID_TarnCamera, sizeof(GUID)) == 0) return;
  // The fallback record: the body a plain camera with this camera's values
  // writes, with this camera's identity, so that references to the camera
  // resolve alike whichever of the two records a reader takes.
  const ULONGLONG start = tarn::ReserveField(ar, 20);
  WriteBody(ar);
  // The absolute position just past the body, taken before the patch. With the room at 100 the
  // body starts at 120; if it takes 300 bytes, end is 420, bytes 100 to 119 receive the class id
  // and 420, and writing resumes at 420.
  const DWORD end = tarn::FlushedPosition(ar);
  BYTE header[20];
  std::memcpy(header, &CLSID_TarnCamera, 16);
  std::memcpy(header + 16, &end, 4);
  tarn::PatchField(ar, start, header, sizeof header);
}

CTarnCamera* CTarnCamera::TReadObj(CArchive& ar) {
  static const CTarnFamily::LibraryClass kClasses[] = {{&CLSID_TarnCamera, &CreatePlainCamera}};
  static const CTarnFamily kFamily{RUNTIME_CLASS(CTarnCamera), kClasses, 1};
  CTarnObj* object = TarnReadObjRecord(ar, kFamily);
  // An object of another class is owned here, so it is deleted and the caller gets null, as when
  // no object was read.
  if (object && !object->IsKindOf(RUNTIME_CLASS(CTarnCamera))) {
    delete object;
    return nullptr;
  }
  return static_cast<CTarnCamera*>(object);
}

void RegisterCameraFamily() { CSaveTable::SetFamilyReader(CSaveTable::kCamera, &ReadCameraFamily); }
