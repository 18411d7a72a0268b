// Assertion reports and traces.
#include "plat/debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

// Failed assertions and trace text go out through two replaceable function pointers, which start
// on defaults that write to stderr. ReportAssert shortens the path to a bare source name, then
// either counts the report as refused content, while a FileContentScope is open, or hands it to
// the current handler. The capture classes swap in functions that collect into shared static
// stores and put the previous pointer back on destruction, so nested captures must end in reverse
// order of creation.
bool EnvFlag(const char* name) {
  const char* v = std::getenv(name);
  return v && std::strcmp(v, "1") == 0;
}

void DefaultAssertHandler(const char* file, int line, const char* expression) {
  std::fprintf(stderr, "tarn: caller error at %s(%d): %s\n", file, line, expression);
  if (EnvFlag("TARN_ASSERT_ABORT")) std::abort();
}

void DefaultTraceSink(const char* text) {
  // Read once, at the first trace; changing the variable later has no effect, whereas the abort
  // flag is read again at every report.
  static const bool enabled = EnvFlag("TARN_TRACE");
  if (enabled) std::fputs(text, stderr);
}

AssertHandler g_assertHandler = DefaultAssertHandler;
int g_contentScopes = 0;
std::size_t g_contentRefusals = 0;
TraceSink g_traceSink = DefaultTraceSink;

// What the capture classes collect. One capture is active at a time; a nested
// capture takes over and hands back on destruction.
std::vector<AssertReport>& CapturedReports() {
  static std::vector<AssertReport> reports;
  return reports;
}
std::string& CapturedTrace() {
  static std::string text;
  return text;
}

void CaptureAssert(const char* file, int line, const char* expression) {
  CapturedReports().push_back({file, line, expression});
  if (EnvFlag("TARN_ASSERT_ABORT")) std::abort();
}

void CaptureTrace(const char* text) { CapturedTrace() += text; }

}  // namespace

// The dot is searched only behind the last slash, so "src/base/debug.cpp" gives "debug" and
// "a.b/c" gives "c". A null path gives an empty string.
std::string SourceName(const char* path) {
  if (!path) return {};
  const char* base = std::strrchr(path, '/');
  base = base ? base + 1 : path;
  const char* dot = std::strrchr(base, '.');
  return dot ? std::string(base, static_cast<std::size_t>(dot - base)) : std::string(base);
}

void ReportAssert(const char* path, int line, const char* expression) {
  // An open scope keeps the report from the handler, so it neither aborts nor reaches an
  // AssertCapture.
  if (g_contentScopes > 0) {
    ++g_contentRefusals;
    Trace("file content refused at %s(%d): %s\n", SourceName(path).c_str(), line, expression ? expression : "");
    return;
  }
  g_assertHandler(SourceName(path).c_str(), line, expression ? expression : "");
}

AssertHandler SetAssertHandler(AssertHandler handler) {
  AssertHandler old = g_assertHandler;
  // Null selects the default, so the pointer can be called without a test.
  g_assertHandler = handler ? handler : DefaultAssertHandler;
  return old;
}

void Trace(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  va_list copy;
  // The first vsnprintf uses up args, so the second pass needs a copy made beforehand.
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(copy);
    return;
  }
  // n leaves out the terminator: 511 characters still fit the buffer, 512 take the second pass.
  if (static_cast<std::size_t>(n) < sizeof small) {
    va_end(copy);
    g_traceSink(small);
    return;
  }
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, copy);
  va_end(copy);
  big.resize(static_cast<std::size_t>(n));
  g_traceSink(big.c_str());
}

TraceSink SetTraceSink(TraceSink sink) {
  TraceSink old = g_traceSink;
  g_traceSink = sink ? sink : DefaultTraceSink;
  return old;
}

// Remembers the running total, so Refusals is a difference; refusals inside a nested scope count
// for the outer one too.
FileContentScope::FileContentScope() : start_(g_contentRefusals) { ++g_contentScopes; }
FileContentScope::~FileContentScope() { --g_contentScopes; }
std::size_t FileContentScope::Refusals() const { return g_contentRefusals - start_; }

std::string AssertReport::Where() const { return file + "(" + std::to_string(line) + ")"; }

// The store is shared, so starting a nested capture discards what the outer one had collected.
AssertCapture::AssertCapture() : previous_(SetAssertHandler(CaptureAssert)) { CapturedReports().clear(); }
AssertCapture::~AssertCapture() {
  SetAssertHandler(previous_);
  CapturedReports().clear();
}
const std::vector<AssertReport>& AssertCapture::Reports() const { return CapturedReports(); }
void AssertCapture::Clear() { CapturedReports().clear(); }

TraceCapture::TraceCapture() : previous_(SetTraceSink(CaptureTrace)) { CapturedTrace().clear(); }
TraceCapture::~TraceCapture() {
  SetTraceSink(previous_);
  CapturedTrace().clear();
}
const std::string& TraceCapture::Text() const { return CapturedTrace(); }
void TraceCapture::Clear() { CapturedTrace().clear(); }

}  // namespace plat
