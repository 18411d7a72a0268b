// tarnview's inputs: a file to read by name, "-" for standard input, with
// pipes and devices read into memory so that the readers can seek.
#pragma once

#include <memory>
#include <string>

#include "plat/file.h"

namespace tarnview {

// The most a pipe, a FIFO or a device is read of.
constexpr unsigned long long kMaxStreamedInput = 1ull << 30;

// Opens `path` for reading ("-": standard input). Null with the reason in
// `problem` ("is a directory", "cannot be opened: No such file or directory").
std::unique_ptr<CFile> OpenInput(const std::string& path, std::string& problem);

}  // namespace tarnview
