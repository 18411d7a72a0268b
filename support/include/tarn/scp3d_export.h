// The export macro of the support library (libscp3d): the library is built
// with hidden symbols, and its public classes and functions carry SCP3D_API.
#pragma once

#define SCP3D_API __attribute__((visibility("default")))
