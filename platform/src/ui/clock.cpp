// The tick count: a monotonic clock in milliseconds, or the test clock.
#include "plat/clock.h"

#include <time.h>

namespace {

bool g_useTestClock = false;
DWORD g_testNow = 0;

DWORD MonotonicMilliseconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  const auto ms = static_cast<unsigned long long>(ts.tv_sec) * 1000ull +
                  static_cast<unsigned long long>(ts.tv_nsec) / 1000000ull;
  return static_cast<DWORD>(ms);  // wraps like the 32-bit tick count
}

}  // namespace

DWORD GetTickCount() { return g_useTestClock ? g_testNow : MonotonicMilliseconds(); }

namespace plat {
void SetTestClock(DWORD now) {
  g_useTestClock = true;
  g_testNow = now;
}
void AdvanceTestClock(DWORD milliseconds) { g_testNow += milliseconds; }
void UseRealClock() { g_useTestClock = false; }
bool UsingTestClock() { return g_useTestClock; }
}  // namespace plat
