// tarnview dump: the records of a T3D file listed one per line, then the
// render environment that an exported file carries after the stream.
#pragma once

#include <cstdio>

namespace tarnview {

// Lists the file at `path` on `out`. A file that cannot be opened, is not a
// T3D stream or is damaged gets one line on `err` naming the file and the
// problem (after the lines of the records read before it), and the result 2;
// otherwise 0.
int Dump(const char* path, std::FILE* out, std::FILE* err);

}  // namespace tarnview
