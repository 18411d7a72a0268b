// Assertions and traces. ASSERT reports a caller error (the source file without
// its extension, and the line) to the assertion handler and then goes on, so
// every build behaves as a release build while still reporting the error.
// TARN_ASSERT_ABORT=1 in the environment makes a report abort instead. TRACE
// writes printf-style text to the trace sink (stderr when TARN_TRACE=1).
#pragma once

#include "plat/export.h"

#include <string>
#include <vector>

namespace plat {

using AssertHandler = void (*)(const char* file, int line, const char* expression);
using TraceSink = void (*)(const char* text);

// Reports a failed assertion; `path` is a source path, reduced to its base name
// without extension ("core/camera/camera.cpp" reports "camera").
PLAT_API void ReportAssert(const char* path, int line, const char* expression);
// Installs a handler and returns the previous one; nullptr restores the default.
PLAT_API AssertHandler SetAssertHandler(AssertHandler handler);

PLAT_API void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
PLAT_API TraceSink SetTraceSink(TraceSink sink);

// The base name of a source path without its extension.
PLAT_API std::string SourceName(const char* path);

// One reported assertion, as a test sees it.
struct PLAT_API AssertReport {
  std::string file;  // "camera"
  int line = 0;
  std::string expression;
  std::string Where() const;  // "camera(123)"
};

// While one lives, the calls being made carry the content of a file (a T3D
// stream played into a device), not a caller's choices: a check that fails
// is no caller error. It is traced ("file content refused at ...") and
// counted instead of reported, so neither the assertion handler nor
// TARN_ASSERT_ABORT sees it. Scopes nest.
class PLAT_API FileContentScope {
 public:
  FileContentScope();
  ~FileContentScope();
  FileContentScope(const FileContentScope&) = delete;
  FileContentScope& operator=(const FileContentScope&) = delete;
  // The checks that failed during this scope's life.
  std::size_t Refusals() const;

 private:
  std::size_t start_;
};

// Captures the assertion reports made during its lifetime (tests).
class PLAT_API AssertCapture {
 public:
  AssertCapture();
  ~AssertCapture();
  AssertCapture(const AssertCapture&) = delete;
  AssertCapture& operator=(const AssertCapture&) = delete;
  const std::vector<AssertReport>& Reports() const;
  std::size_t Count() const { return Reports().size(); }
  void Clear();

 private:
  AssertHandler previous_;
};

// Captures the trace text written during its lifetime (tests).
class PLAT_API TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  const std::string& Text() const;
  void Clear();

 private:
  TraceSink previous_;
};

}  // namespace plat

#define ASSERT(cond) \
  ((cond) ? static_cast<void>(0) : ::plat::ReportAssert(__FILE__, __LINE__, #cond))
#define VERIFY(cond) ASSERT(cond)
#define TRACE(...) ::plat::Trace(__VA_ARGS__)
#define TRACE0(text) ::plat::Trace("%s", text)
