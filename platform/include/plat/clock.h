// The tick count: milliseconds since the system started, from a monotonic
// clock, as a 32-bit value that wraps after 49.7 days (differences taken as
// signed 32-bit numbers stay right across the wrap). Tests replace the clock
// by one they set and advance.
#pragma once

#include "plat/export.h"
#include "plat/types.h"

PLAT_API DWORD GetTickCount();

namespace plat {
// From now on GetTickCount returns `now` until the clock is advanced or set again.
PLAT_API void SetTestClock(DWORD now);
// Moves the test clock forward (the real clock is unaffected).
PLAT_API void AdvanceTestClock(DWORD milliseconds);
// Back to the real monotonic clock.
PLAT_API void UseRealClock();
PLAT_API bool UsingTestClock();

// A test clock for the lifetime of the object, then the real clock again.
class PLAT_API TestClock {
 public:
  explicit TestClock(DWORD start = 0) { SetTestClock(start); }
  ~TestClock() { UseRealClock(); }
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;
  void Set(DWORD now) { SetTestClock(now); }
  void Advance(DWORD milliseconds) { AdvanceTestClock(milliseconds); }
};
}  // namespace plat
