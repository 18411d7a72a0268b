// The table of tarnview's commands: each command's name, usage, file
// arguments, options and the function that runs it.
#include "command_line.h"

#include "demo.h"
#include "dump.h"
#include "import.h"
#include "view.h"

namespace tarnview {

// Supplies the data that drives the command line: RunCommandLine looks a command up here, Parse
// checks the arguments against its files, options and required lists, and PrintUsage prints the
// texts. The synopsis is only printed, so it has to be kept in step with the lists by hand. A file
// name in brackets, as in view's "[FILE]", is what makes that argument optional.
const std::vector<Command>& Commands() {
  // Built on the first call and kept until the program ends, so callers may hold pointers to its
  // entries.
  static const std::vector<Command> commands = {
      {"demo", "[-o PICTURE] [--t3d FILE] [--size WxH]",
       "draws the demo scene into PICTURE (demo.png) and records it as a T3D FILE",
       {},
       {Option::kOutput, Option::kT3d, Option::kSize},
       {},
       &RunDemo},
      {"render", "FILE.t3d -o PICTURE [--size WxH]",
       "replays a T3D file into PICTURE; a model file (any format Assimp reads) is imported in memory and drawn",
       {"FILE.t3d"},
       {Option::kOutput, Option::kSize},
       {Option::kOutput},
       &RunRender},
      {"dump", "FILE.t3d", "lists the records of a T3D file and the environment it carries",
       {"FILE.t3d"},
       {},
       {},
       &RunDump},
      {"import", "MODEL -o FILE.t3d [--size WxH]",
       "records a model (any format Assimp reads) as a T3D file, with a camera that frames it",
       {"MODEL"},
       {Option::kOutput, Option::kSize},
       {Option::kOutput},
       &RunImport},
      {"export", "FILE.t3d -o OUT.{gltf,glb,obj,ply,stl}", "writes a T3D picture as a glTF 2, OBJ, PLY or STL model",
       {"FILE.t3d"},
       {Option::kOutput},
       {Option::kOutput},
       &RunExport},
      {"view", "[FILE] [--size WxH]",
       "opens a T3D file, a viewer document or a model in a window with camera navigation (needs a display)",
       {"[FILE]"},
       {Option::kSize},
       {},
       &RunView},
  };
  return commands;
}

}  // namespace tarnview
