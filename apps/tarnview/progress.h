// tarnview's progress line: a percentage on standard error, shown only when
// it is a terminal, and wiped when the work is done.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "tarn/interchange.h"

namespace tarnview {

// Progress on stderr, only when it is a terminal.
class Progress {
 public:
  Progress(std::FILE* err, const std::string& what) : err_(err), what_(what), on_(::isatty(::fileno(err)) != 0) {}
  ~Progress() {
    if (shown_) std::fprintf(err_, "\r%*s\r", static_cast<int>(what_.size()) + 16, "");
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  TarnModelProgress Callback() {
    if (!on_) return {};
    return [this](float done) {
      const int percent = static_cast<int>(done * 100.0f);
      if (percent == last_) return;
      last_ = percent;
      shown_ = true;
      std::fprintf(err_, "\rtarnview: %s %3d%%", what_.c_str(), percent);
      std::fflush(err_);
    };
  }

 private:
  std::FILE* err_;
  std::string what_;
  bool on_;
  bool shown_ = false;
  int last_ = -1;
};

}  // namespace tarnview
