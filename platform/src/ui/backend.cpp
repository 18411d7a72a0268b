// The installed backend: the headless one unless another was set.
#include "plat/backend.h"

#include "plat/headless.h"

namespace plat {
namespace {
Backend* g_backend = nullptr;
}  // namespace

Backend& GetBackend() { return g_backend ? *g_backend : headless::DefaultBackend(); }

Backend* SetBackend(Backend* backend) {
  Backend* previous = &GetBackend();
  g_backend = backend;
  return previous;
}

}  // namespace plat
