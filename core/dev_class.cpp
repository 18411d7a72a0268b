// The class of each kind of render device: the built-in defaults, replaced by
// what the registry names under HKEY_CLASSES_ROOT\Tarn\IRenderDev.
#include "startup.h"

#include <string>

#include "plat/com.h"
#include "plat/registry.h"
#include "plat/text.h"
#include "tarn/config.h"

namespace {
constexpr const char* kDeviceClassKeys[CTarnConfig::kDeviceKinds] = {
    "Tarn\\IRenderDev\\CWnd", "Tarn\\IRenderDev\\CDC", "Tarn\\IRenderDev\\CArchive", "Tarn\\IRenderDev\\Bitmap"};

// The class that the kind's registry key names; false when the key is
// missing or does not hold exactly one braced class identifier.
bool RegisteredClass(int kind, CLSID& clsid) {
  char text[256];
  LONG size = sizeof text;
  if (RegQueryValue(HKEY_CLASSES_ROOT, kDeviceClassKeys[kind], text, &size) != ERROR_SUCCESS) return false;
  text[sizeof text - 1] = '\0';
  const std::wstring wide = plat::Utf8ToWide(text);
  return CLSIDFromString(wide.c_str(), &clsid) == NOERROR;
}
}  // namespace

namespace tarn {

const char* DeviceClassKey(int kind) {
  return kind >= 0 && kind < CTarnConfig::kDeviceKinds ? kDeviceClassKeys[kind] : nullptr;
}

void ResolveDeviceClasses(CTarnConfig& config) {
  GUID* defaults = DefaultDeviceClasses();
  defaults[CTarnConfig::windowDevice] = kOpenGLDeviceClass;
  defaults[CTarnConfig::dcDevice] = kOpenGLDeviceClass;
  defaults[CTarnConfig::archiveDevice] = kRecordingDeviceClass;
  defaults[CTarnConfig::bitmapDevice] = kOpenGLDeviceClass;
  for (int kind = 0; kind < CTarnConfig::kDeviceKinds; ++kind) {
    CLSID registered;
    if (RegisteredClass(kind, registered)) defaults[kind] = registered;
    config.RenderDevClsid(kind, nullptr);
  }
}

}  // namespace tarn
