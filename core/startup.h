// The steps of the core library's start-up that fill in the configuration:
// the device classes from the registry, and the screen measures.
#pragma once

class CTarnConfig;

namespace tarn {
// Fills the default device classes with the built-in ones, replaces each by
// the class that its registry key names (when the key holds a braced class
// identifier) and copies them into the configuration.
void ResolveDeviceClasses(CTarnConfig& config);
// Sets ScreenPixelsPerPoint from the screen's size in pixels and millimetres,
// and the configuration's pick aperture from the sizing-frame metrics.
void MeasureScreen(CTarnConfig& config);
}  // namespace tarn
