// The test program's operator new and delete: malloc and free, with one
// allocation made to fail on demand.
#include "failing_new.h"

#include <cstdlib>
#include <new>

namespace {
// Zero means that no failure is pending.
int g_countdown = 0;

void* Allocate(std::size_t size) {
  // With a count of 3, two allocations succeed and the third throws. The count is then 0, so later
  // ones succeed again without a reset.
  if (g_countdown > 0 && --g_countdown == 0) throw std::bad_alloc();
  // malloc may return null for a size of zero, but operator new must not, so one byte is requested
  // instead.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace t3d_test {
void FailAllocation(int n) { g_countdown = n; }
}  // namespace t3d_test

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    // The nothrow form counts down as well, and its planned failure becomes a null pointer.
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Memory from Allocate comes from malloc, so each form of delete must use free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
