// What the benchmark programs share: the clock, the directory of their files,
// stdio files with a large buffer (the physical limit they are measured
// against), and the counters of the stream benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "plat/types.h"

namespace tarn_bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The directory of the benchmark files: $TARN_BENCH_DIR, else the system's
// temporary directory; removed at exit.
class BenchDir {
 public:
  BenchDir() {
    const char* dir = std::getenv("TARN_BENCH_DIR");
    path_ = (dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) /
            ("tarn-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
  }
  ~BenchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::string BenchFile(const char* name) {
  static BenchDir dir;
  return dir.File(name);
}

// A stdio file with a 1 MiB buffer held in `buffer`.
inline FILE* OpenStdio(const std::string& path, const char* mode, std::vector<char>& buffer) {
  FILE* f = std::fopen(path.c_str(), mode);
  if (!f) return nullptr;
  buffer.resize(1u << 20);
  std::setvbuf(f, buffer.data(), _IOFBF, buffer.size());
  return f;
}

// The ratio to the physical limit measured in the same iterations, and that
// limit's own rate.
inline void ReportLimit(benchmark::State& state, const char* name, double seconds, double limitSeconds,
                        ULONGLONG bytes) {
  const double iterations = static_cast<double>(state.iterations());
  state.counters[std::string("x_") + name] = limitSeconds > 0 ? seconds / limitSeconds : 0;
  state.counters[std::string(name) + "_bytes_per_second"] =
      benchmark::Counter(limitSeconds > 0 ? iterations * static_cast<double>(bytes) / limitSeconds : 0,
                         benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

inline void SetStreamRates(benchmark::State& state, long n, ULONGLONG bytes) {
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

}  // namespace tarn_bench
