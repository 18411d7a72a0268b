// The COM class of the jack tests' recorder devices.
#include "jack_fixture.h"

#include "plat/olefactory.h"

namespace scp3d_test {

const GUID kJackRecorderClass = {0x7EC0DE55, 0x0019, 0x0001, {0, 1, 2, 3, 4, 5, 6, 19}};

namespace {
using tarn_test::RecorderObject;
const COleObjectFactory g_recorderFactory(kJackRecorderClass, RUNTIME_CLASS(RecorderObject), FALSE, nullptr);
}  // namespace

}  // namespace scp3d_test
