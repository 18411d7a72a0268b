// Allocation failures on demand: the test program's operator new fails the
// n-th allocation after FailAllocation(n) with std::bad_alloc.
#pragma once

namespace t3d_test {

// The n-th allocation from now fails (1: the next one); 0 fails none.
void FailAllocation(int n);

}  // namespace t3d_test
