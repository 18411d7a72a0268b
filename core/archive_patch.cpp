// Back-patching on the file under an archive.
#include "archive_patch.h"

namespace tarn {

ULONGLONG ReserveField(CArchive& ar, int size) {
  // Buffered bytes must reach the file first, or the position taken here would fall short of what
  // the archive has written.
  ar.Flush();
  CFile* file = ar.GetFile();
  const ULONGLONG at = file->GetPosition();
  file->Seek(size, CFile::current);
  return at;
}

void PatchField(CArchive& ar, ULONGLONG at, const void* bytes, UINT size) {
  ar.Flush();
  CFile* file = ar.GetFile();
  // Output resumes here after the patch; otherwise the next write would overwrite the content
  // behind the field.
  const ULONGLONG back = file->GetPosition();
  file->Seek(static_cast<LONGLONG>(at), CFile::begin);
  file->Write(bytes, size);
  file->Seek(static_cast<LONGLONG>(back), CFile::begin);
}

DWORD FlushedPosition(CArchive& ar) {
  ar.Flush();
  return static_cast<DWORD>(ar.GetFile()->GetPosition());
}

}  // namespace tarn
