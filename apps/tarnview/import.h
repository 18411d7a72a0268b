// tarnview import and export: models read through Assimp recorded as T3D
// files, models drawn straight into pictures, and T3D files written as
// glTF 2, OBJ, PLY and STL models.
#pragma once

#include <string>

#include "command_line.h"

namespace tarnview {

// Whether the file at `path` is a model rather than a T3D file (its name does
// not end in .t3d and it does not start with the T3D stream's start record).
// Standard input and a file that cannot be opened count as T3D files, so that
// the T3D reader names the reason.
bool IsModelFile(const std::string& path);

// import MODEL -o FILE.t3d [--size WxH]: the model recorded with a camera
// that frames it, for a picture of `size`, followed by the environment that
// holds its materials, lights and cameras.
int RunImport(const Arguments& args, const Streams& streams);

// render MODEL -o PICTURE [--size WxH]: the model imported in memory and
// drawn by a document through a view.
int RenderModel(const Arguments& args, const Streams& streams);

// export FILE.t3d -o OUT.{gltf,glb,obj,ply,stl}.
int RunExport(const Arguments& args, const Streams& streams);

}  // namespace tarnview
