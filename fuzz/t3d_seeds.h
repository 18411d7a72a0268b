// The seeds of the T3D database target: streams recorded through the
// recording render device that the build tree's registry names, each a
// picture or two from valid calls, together covering every record kind of
// the stream.
#pragma once

#include <string>
#include <vector>

#include "plat/types.h"

namespace tarn_fuzz {

struct NamedSeed {
  std::string name;
  std::vector<BYTE> bytes;
};

// Records the seed streams. Ends the program with a message and exit status
// 1 when the recording device cannot be created, refuses a call, or the
// streams are not whole streams that together hold every record kind.
std::vector<NamedSeed> T3dStreamSeeds();

}  // namespace tarn_fuzz
