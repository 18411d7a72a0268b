# TARN_FUZZ=ON: every target is compiled for libFuzzer with AddressSanitizer
# and UndefinedBehaviorSanitizer, so that the libraries' code is covered and
# checked; the fuzz targets (fuzz/) link the fuzzer runtime. Needs clang++:
#   CC=clang CXX=clang++ cmake -S . -B build/fuzz -DTARN_FUZZ=ON -DTARN_TESTS=OFF
if(TARN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TARN_FUZZ=ON needs clang++ (configure with CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(TARN_FUZZ_LINK_OPTIONS -fsanitize=fuzzer,address,undefined)
endif()
