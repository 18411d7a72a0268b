// CTarnConfig: the settings with their limits, the update-cycle timing, the
// device classes, and the settings' round trip through the profile.
#include "tarn/config.h"

#include "plat/app.h"
#include "plat/clock.h"
#include "plat/debug.h"

// Keeps the library's settings behind one global pointer. The numeric setters return 1 for a value
// stored as given and 0 for one refused or adjusted, and TimeUpdateCycle judges the measured rate
// against the stored target. Save and Restore share their profile keys; Restore passes each
// current value as the default, so a missing key changes nothing.
CTarnConfig* TarnConfig = nullptr;

namespace tarn {

const GUID kOpenGLDeviceClass = {0xFA5AA9A4, 0x4D93, 0x11CE, {0xB3, 0xAE, 0xF4, 0xDC, 0xDB, 0xAE, 0x2A, 0x33}};
const GUID kRecordingDeviceClass = {0xFA5AA9A5, 0x4D93, 0x11CE, {0xB3, 0xAE, 0xF4, 0xDC, 0xDB, 0xAE, 0x2A, 0x33}};

GUID* DefaultDeviceClasses() {
  // The table is shared and writable: what ResolveDeviceClasses stores here becomes the default
  // for configurations constructed later and for RenderDevClsid calls with null.
  static GUID classes[CTarnConfig::kDeviceKinds] = {kOpenGLDeviceClass, kOpenGLDeviceClass, kRecordingDeviceClass,
                                                    kOpenGLDeviceClass};
  return classes;
}

}  // namespace tarn

namespace {
constexpr const char* kSection = "TarnConfig";
constexpr WORD kMaxPlaces = 9;
}  // namespace

CTarnConfig::CTarnConfig() {
  for (int kind = 0; kind < kDeviceKinds; ++kind) deviceClasses_[kind] = tarn::DefaultDeviceClasses()[kind];
}

int CTarnConfig::UpdateTarget(const UpdateRate& rate) {
  updateTarget_ = rate;
  // The maximum must be at least twice the minimum: 10 and 15 are stored as 10 and 20 with result
  // 0, while 10 and 20 are kept with result 1.
  if (2 * static_cast<int>(rate.minimum) > static_cast<int>(rate.maximum)) {
    updateTarget_.maximum = static_cast<WORD>(2 * rate.minimum);
    return 0;
  }
  return 1;
}

int CTarnConfig::TimeUpdateCycle(int start, DWORD* time) {
  // A caller that passes its own slot times a cycle apart from the one kept in lastCycleTime_.
  DWORD& slot = time ? *time : lastCycleTime_;
  const DWORD now = GetTickCount();
  if (start) {
    slot = now;
    return 0;
  }
  const DWORD old = slot;
  slot = now;
  // Unsigned subtraction gives the right interval even when the tick count wraps to zero. An
  // interval below 1 ms returns 0 next, which also keeps the division from dividing by zero.
  const auto elapsed = static_cast<LONG>(now - old);
  if (elapsed < 1) return 0;
  // Whole cycles per second: with a target of 10 to 20, 40 ms gives 25 and returns 1, and 200 ms
  // gives 5 and returns -1.
  const LONG rate = 1000 / elapsed;
  if (rate < updateTarget_.minimum) return -1;
  if (rate > updateTarget_.maximum) return 1;
  return 0;
}

int CTarnConfig::AngleType(short type) {
  if (type < 1 || type > 3) return 0;
  angleType_ = type;
  return 1;
}

int CTarnConfig::AnglePlaces(WORD places) {
  // Too large a value is clamped, not ignored: 12 stores 9 and returns 0.
  if (places > kMaxPlaces) {
    anglePlaces_ = kMaxPlaces;
    return 0;
  }
  anglePlaces_ = places;
  return 1;
}

int CTarnConfig::FloatPlaces(WORD places) {
  if (places > kMaxPlaces) {
    floatPlaces_ = kMaxPlaces;
    return 0;
  }
  floatPlaces_ = places;
  return 1;
}

int CTarnConfig::CamHoldConstant(int hold) {
  ASSERT(hold == 0 || hold == 1);
  if (hold != 0 && hold != 1) return 0;
  holdConstant_ = hold;
  return 1;
}

int CTarnConfig::Dpi(int dpi) {
  if (dpi < 10) return 0;
  dpi_ = dpi;
  return 1;
}

void CTarnConfig::RenderDevClsid(int kind, const GUID* clsid) {
  ASSERT(kind >= 0 && kind < kDeviceKinds);
  if (kind < 0 || kind >= kDeviceKinds) return;
  deviceClasses_[kind] = clsid ? *clsid : tarn::DefaultDeviceClasses()[kind];
}

const GUID& CTarnConfig::RenderDevClsid(int kind) const {
  ASSERT(kind >= 0 && kind < kDeviceKinds);
  // A kind out of range reads entry 0, since a reference must refer to something.
  return deviceClasses_[kind >= 0 && kind < kDeviceKinds ? kind : 0];
}

void CTarnConfig::Save() const {
  CWinApp* app = AfxGetApp();
  ASSERT(app != nullptr);
  if (!app) return;
  app->WriteProfileInt(kSection, "updateMin", updateTarget_.minimum);
  app->WriteProfileInt(kSection, "updateMax", updateTarget_.maximum);
  app->WriteProfileInt(kSection, "anglePlaces", anglePlaces_);
  app->WriteProfileInt(kSection, "angleType", angleType_);
  app->WriteProfileInt(kSection, "floatPlaces", floatPlaces_);
  app->WriteProfileInt(kSection, "holdConstant", holdConstant_);
  app->WriteProfileInt(kSection, "dpi", dpi_);
}

void CTarnConfig::Restore() {
  CWinApp* app = AfxGetApp();
  ASSERT(app != nullptr);
  if (!app) return;
  updateTarget_.minimum = static_cast<WORD>(app->GetProfileInt(kSection, "updateMin", updateTarget_.minimum));
  updateTarget_.maximum = static_cast<WORD>(app->GetProfileInt(kSection, "updateMax", updateTarget_.maximum));
  anglePlaces_ = static_cast<WORD>(app->GetProfileInt(kSection, "anglePlaces", anglePlaces_));
  angleType_ = static_cast<short>(app->GetProfileInt(kSection, "angleType", angleType_));
  floatPlaces_ = static_cast<WORD>(app->GetProfileInt(kSection, "floatPlaces", floatPlaces_));
  holdConstant_ = static_cast<int>(app->GetProfileInt(kSection, "holdConstant", holdConstant_));
  dpi_ = static_cast<int>(app->GetProfileInt(kSection, "dpi", dpi_));
}
