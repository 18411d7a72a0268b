// Fuzz target of the line reader: any bytes are read line by line with any
// buffer size without fault, every buffer comes back terminated inside its
// size, and the reading comes to the end of the data. A line that does not
// fit stays unread after the characters stored, so a buffer of one byte
// stops at the first character that is not a line end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plat/archive.h"
#include "plat/file.h"
#include "plat/headless.h"
#include "scp3d_fuzz.h"
#include "tarn/scp3d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!scp3d_fuzz::Initialize() || size < 1) return 0;
  const int bufferSize = 1 + data[0] % 64;
  std::vector<BYTE> bytes(data + 1, data + size);
  CMemFile file;
  if (!bytes.empty()) file.Attach(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);

  std::vector<char> buffer(static_cast<std::size_t>(bufferSize));
  // Each call reads at least one byte or stops.
  for (std::size_t calls = 0; calls <= bytes.size() + 1; ++calls) {
    const ULONGLONG before = ar.Tell();
    const BOOL read = S3dGetString(ar, buffer.data(), bufferSize);
    if (!std::memchr(buffer.data(), '\0', buffer.size())) __builtin_trap();
    if (ar.Tell() >= bytes.size() && !read) break;
    if (ar.Tell() == before) {
      if (read || bufferSize > 1) __builtin_trap();
      break;
    }
  }
  if (bufferSize > 1 && ar.Tell() != bytes.size()) __builtin_trap();
  ar.Abort();
  plat::headless::Reset();
  return 0;
}
