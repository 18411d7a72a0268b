// tarnview dump: the records of a T3D file listed one per line, then the
// render environment that an exported file carries after the stream.
#pragma once

#include <cstdio>
#include <string>

#include "command_line.h"

class CArchive;

namespace tarnview {

// Lists the T3D file at the archive's position on `out` (nothing is written
// when it is null: the file is only checked). False with the problem for a
// file that is no T3D stream or is damaged ("damaged: record 0x80000557 Mesh
// at offset 96: malformed data"), after the lines of the records before it.
bool ListT3d(CArchive& ar, std::FILE* out, std::string& problem);

// dump FILE.t3d: the listing on standard output; a file that cannot be
// opened, is not a T3D stream or is damaged gets one line naming the file
// and the problem, and the exit code 2.
int RunDump(const Arguments& args, const Streams& streams);

}  // namespace tarnview
