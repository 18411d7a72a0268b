// The main of every benchmark program: the modules attached, the benchmarks
// run, the modules detached.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "plat/module.h"

int main(int argc, char** argv) {
  ::benchmark::Initialize(&argc, argv);
  if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!plat::AttachModules()) {
    std::fprintf(stderr, "module attach failed\n");
    return 1;
  }
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  plat::DetachModules();
  return 0;
}
