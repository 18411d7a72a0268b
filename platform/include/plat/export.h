// The export macros of the platform's libraries. Every library is built with
// hidden symbols; what its users may call carries its library's macro:
// PLAT_API for libtarnplat, PLAT_GL_API for libtarnplat_gl (the OpenGL
// binding), PLAT_QT_API for libtarnplat_qt (the GUI backend). PLAT_MODULE_ENTRY marks the two entry points of a loadable
// in-process server (DllGetClassObject and DllCanUnloadNow), the only symbols
// such a module exports.
#pragma once

#define PLAT_API __attribute__((visibility("default")))
#define PLAT_GL_API __attribute__((visibility("default")))
#define PLAT_QT_API __attribute__((visibility("default")))
#define PLAT_MODULE_ENTRY extern "C" __attribute__((visibility("default")))
