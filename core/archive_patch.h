// Back-patching on the file under an archive: room is left for a value, the
// content is written, and the value is written into the room afterwards,
// directly on the file. Used by the save table and the object record.
#pragma once

#include "plat/archive.h"

namespace tarn {

// Flushes the archive, leaves `size` bytes of room and returns their position.
ULONGLONG ReserveField(CArchive& ar, int size);
// Writes `size` bytes at `at` directly on the file, then returns to the
// position the archive had reached.
void PatchField(CArchive& ar, ULONGLONG at, const void* bytes, UINT size);
// The archive's position after a flush, as the 32-bit value the formats store.
DWORD FlushedPosition(CArchive& ar);

}  // namespace tarn
