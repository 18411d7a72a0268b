// The blocks of a database's arena.
#include "t3d_arena.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "plat/except.h"

namespace t3d {

namespace {

// Where a block's memory starts after its link and size.
constexpr std::size_t kBlockHeader = CNodeArena::RoundUp(2 * sizeof(void*));

// The blocks of the usual size that destroyed arenas left for the next ones.
struct KeptBlocks {
  std::mutex lock;
  std::vector<void*> blocks;
};

// Never destroyed: a database deleted late in the process's exit still finds it.
KeptBlocks& Kept() {
  static KeptBlocks& kept = *new KeptBlocks;
  return kept;
}

}  // namespace

CNodeArena::~CNodeArena() {
  while (newest_) {
    Block* block = newest_;
    newest_ = block->previous;
    if (!KeepBlock(block)) std::free(block);
  }
}

void CNodeArena::ReleaseKeptBlocks() {
  KeptBlocks& kept = Kept();
  const std::lock_guard<std::mutex> hold(kept.lock);
  for (void* block : kept.blocks) std::free(block);
  kept.blocks.clear();
}

CNodeArena::Block* CNodeArena::TakeKeptBlock() {
  KeptBlocks& kept = Kept();
  const std::lock_guard<std::mutex> hold(kept.lock);
  if (kept.blocks.empty()) return nullptr;
  void* block = kept.blocks.back();
  kept.blocks.pop_back();
  return static_cast<Block*>(block);
}

bool CNodeArena::KeepBlock(Block* block) {
  if (block->usable != kBlockSize - kBlockHeader) return false;
  KeptBlocks& kept = Kept();
  const std::lock_guard<std::mutex> hold(kept.lock);
  if (kept.blocks.size() >= kKeptBlocks) return false;
  if (kept.blocks.capacity() < kKeptBlocks) {
    try {
      kept.blocks.reserve(kKeptBlocks);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  kept.blocks.push_back(block);
  return true;
}

// A block large enough for `size` bytes: the usual size, or one of its own
// for an allocation larger than that.
void CNodeArena::NewBlock(std::size_t size) {
  const std::size_t usable = size > kBlockSize - kBlockHeader ? size : kBlockSize - kBlockHeader;
  if (usable > static_cast<std::size_t>(-1) - kBlockHeader) AfxThrowMemoryException();
  Block* block = usable == kBlockSize - kBlockHeader ? TakeKeptBlock() : nullptr;
  if (!block) block = static_cast<Block*>(std::malloc(kBlockHeader + usable));
  if (!block) AfxThrowMemoryException();
  block->previous = newest_;
  block->usable = usable;
  newest_ = block;
  bytes_ += kBlockHeader + usable;
  next_ = reinterpret_cast<std::byte*>(block) + kBlockHeader;
  left_ = usable;
}

}  // namespace t3d
