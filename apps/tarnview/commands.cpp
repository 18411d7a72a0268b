// The table of tarnview's commands: each command's name, usage, file
// arguments, options and the function that runs it.
#include "command_line.h"

#include "demo.h"
#include "dump.h"

namespace tarnview {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"demo", "[-o PICTURE] [--t3d FILE] [--size WxH]",
       "draws the demo scene into PICTURE (demo.png) and records it as a T3D FILE",
       {},
       {Option::kOutput, Option::kT3d, Option::kSize},
       {},
       &RunDemo},
      {"render", "FILE.t3d -o PICTURE [--size WxH]", "replays a T3D file into PICTURE",
       {"FILE.t3d"},
       {Option::kOutput, Option::kSize},
       {Option::kOutput},
       &RunRender},
      {"dump", "FILE.t3d", "lists the records of a T3D file and the environment it carries",
       {"FILE.t3d"},
       {},
       {},
       &RunDump},
  };
  return commands;
}

}  // namespace tarnview
