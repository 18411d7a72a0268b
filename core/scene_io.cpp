// Helpers shared by the archive bodies and object records of the scene classes.
#include "scene_io.h"

namespace tarn {

void RequireDirection(bool ok, const char* file, int line, const char* expression) {
  if (ok) return;
  plat::ReportAssert(file, line, expression);
  AfxThrowArchiveException(CArchiveException::generic);
}

bool IsLibraryGuid(const GUID& guid, const GUID* const* library, int count) {
  for (int i = 0; i < count; ++i) {
    if (SameGuid(guid, *library[i])) return true;
  }
  return false;
}

}  // namespace tarn
