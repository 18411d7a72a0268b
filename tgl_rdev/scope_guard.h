// A scope guard: runs its action when the scope ends, unless dismissed first.
// The OpenGL device's attach releases what it has taken with these when a
// later step fails.
#pragma once

#include <utility>

namespace tgl {

template <class Action>
class ScopeGuard {
 public:
  explicit ScopeGuard(Action action) : action_(std::move(action)) {}
  ~ScopeGuard() {
    if (armed_) action_();
  }
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

  // The scope succeeded: what was taken is kept.
  void Dismiss() { armed_ = false; }

 private:
  Action action_;
  bool armed_ = true;
};

}  // namespace tgl
