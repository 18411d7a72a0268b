// Global memory blocks: a registry of live blocks, so that a stale or foreign
// handle is refused instead of followed.
#include "plat/global.h"

#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

struct HGLOBAL__ {
  std::vector<BYTE> bytes;
  int locks = 0;
};

namespace {

std::unordered_set<HGLOBAL>& LiveBlocks() {
  static std::unordered_set<HGLOBAL> blocks;
  return blocks;
}

// Blocks above this size are refused rather than tried.
constexpr std::size_t kMaxBlock = std::size_t{1} << 31;

}  // namespace

namespace plat {
bool IsGlobal(HGLOBAL block) { return block && LiveBlocks().count(block) != 0; }

HGLOBAL GlobalFromBytes(const void* bytes, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (block && size) std::memcpy(block->bytes.data(), bytes, size);
  return block;
}
}  // namespace plat

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
  if (bytes > kMaxBlock) return nullptr;
  try {
    auto* block = new HGLOBAL__;
    try {
      block->bytes.resize(bytes);
      LiveBlocks().insert(block);
    } catch (const std::bad_alloc&) {
      delete block;
      return nullptr;
    }
    return block;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT) {
  if (!plat::IsGlobal(block) || bytes > kMaxBlock) return nullptr;
  try {
    block->bytes.resize(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return block;
}

LPVOID GlobalLock(HGLOBAL block) {
  if (!plat::IsGlobal(block)) return nullptr;
  ++block->locks;
  // A block of size 0 still gives a valid (unused) address.
  return block->bytes.empty() ? static_cast<void*>(block) : block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
  if (!plat::IsGlobal(block) || block->locks == 0) return FALSE;
  --block->locks;
  return block->locks != 0;
}

std::size_t GlobalSize(HGLOBAL block) { return plat::IsGlobal(block) ? block->bytes.size() : 0; }

HGLOBAL GlobalFree(HGLOBAL block) {
  if (!plat::IsGlobal(block)) return block;
  LiveBlocks().erase(block);
  delete block;
  return nullptr;
}
