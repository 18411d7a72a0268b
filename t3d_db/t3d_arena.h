// CNodeArena: the memory of a database's nodes and of their arrays of
// pointers, taken from large blocks in order and given back all at once when
// the database is destroyed. A stream of a million records then costs a
// million allocations fewer on reading, and deleting it a few block frees.
// The blocks of destroyed databases are kept for the next ones, up to
// kKeptBlocks, so that showing one file after another does not hand the
// memory to the system and fault it in again each time.
#pragma once

#include <cstddef>

namespace t3d {

class CNodeArena {
 public:
  CNodeArena() = default;
  ~CNodeArena();
  CNodeArena(const CNodeArena&) = delete;
  CNodeArena& operator=(const CNodeArena&) = delete;

  // `size` bytes aligned for any object, kept until the arena is destroyed.
  // Raises CMemoryException when no block can be allocated.
  void* Allocate(std::size_t size) {
    size = RoundUp(size ? size : 1);
    if (size > left_) NewBlock(size);
    std::byte* p = next_;
    next_ += size;
    left_ -= size;
    return p;
  }

  // The bytes of the arena's blocks, headers included.
  std::size_t Bytes() const { return bytes_; }

  // Gives the blocks kept for later databases back to the system (when the
  // library is unloaded).
  static void ReleaseKeptBlocks();

  static constexpr std::size_t kBlockSize = 64 * 1024;
  static constexpr std::size_t kKeptBlocks = 512;  // 32 MiB
  static constexpr std::size_t kAlignment = alignof(std::max_align_t);
  static constexpr std::size_t RoundUp(std::size_t size) { return (size + kAlignment - 1) / kAlignment * kAlignment; }

 private:
  struct Block {
    Block* previous;
    std::size_t usable;  // bytes after the block's header
  };
  void NewBlock(std::size_t size);
  static Block* TakeKeptBlock();
  static bool KeepBlock(Block* block);

  Block* newest_ = nullptr;
  std::byte* next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace t3d
