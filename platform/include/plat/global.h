// Global memory: movable blocks behind a handle (HGLOBAL), the currency of
// clipboard data, object descriptors and storages on memory. A block lives
// until GlobalFree (or until whoever it was handed to frees it); its bytes
// are reached through GlobalLock.
#pragma once

#include <cstddef>

#include "plat/export.h"
#include "plat/types.h"

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A new block of `bytes` (zero-filled: every block is); nullptr when the
// memory cannot be had.
PLAT_API HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block at a new size (contents kept, growth zero-filled); nullptr on
// failure, the old block untouched.
PLAT_API HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT flags);
// The block's bytes (nullptr for a handle that is not a live block); every
// lock is matched by an unlock.
PLAT_API LPVOID GlobalLock(HGLOBAL block);
PLAT_API BOOL GlobalUnlock(HGLOBAL block);
// The block's size; 0 for a handle that is not a live block.
PLAT_API std::size_t GlobalSize(HGLOBAL block);
// Frees the block; returns nullptr on success, the handle when it is not a
// live block.
PLAT_API HGLOBAL GlobalFree(HGLOBAL block);

namespace plat {
// Whether the handle is a live block.
PLAT_API bool IsGlobal(HGLOBAL block);
// A new block holding a copy of `bytes`; nullptr when it cannot be had.
PLAT_API HGLOBAL GlobalFromBytes(const void* bytes, std::size_t size);
}  // namespace plat
