// tarnview demo: the demo scene drawn into a picture file and, when asked,
// recorded as a T3D file; tarnview render: a T3D file replayed into a picture.
#pragma once

#include "command_line.h"

namespace tarnview {

// demo [-o PICTURE] [--t3d FILE] [--size WxH]: both outputs are checked
// (their temporaries made) before either is written.
int RunDemo(const Arguments& args, const Streams& streams);

// render FILE.t3d -o PICTURE [--size WxH]: a file that dump calls damaged
// gets one line naming the record and its offset, and no picture.
int RunRender(const Arguments& args, const Streams& streams);

}  // namespace tarnview
