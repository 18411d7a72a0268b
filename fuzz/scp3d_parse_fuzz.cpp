// Fuzz target of the line tokenizer: any line and token count is split
// without fault, and every token is a terminated text inside the line.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plat/headless.h"
#include "scp3d_fuzz.h"
#include "tarn/scp3d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!scp3d_fuzz::Initialize() || size < 1) return 0;
  const int max = 1 + data[0] % 16;
  std::vector<char> line(data + 1, data + size);
  line.push_back('\0');
  std::vector<char*> tokens(static_cast<std::size_t>(max), nullptr);

  const int count = S3dParse(line.data(), tokens.data(), max);
  if (count < 0 || count > max) __builtin_trap();
  const char* end = line.data() + line.size();
  for (int i = 0; i < count; ++i) {
    const char* token = tokens[static_cast<std::size_t>(i)];
    if (token < line.data() || token >= end) __builtin_trap();
    if (!std::memchr(token, '\0', static_cast<std::size_t>(end - token))) __builtin_trap();
  }
  plat::headless::Reset();
  return 0;
}
