// tarnview import and export: models read through Assimp recorded as T3D
// files, models drawn straight into pictures, and T3D files written as
// glTF 2, OBJ, PLY and STL models.
#pragma once

#include <cstdio>
#include <string>

#include "picture.h"

namespace tarnview {

// Whether the file at `path` is a model rather than a T3D file (its name does
// not end in .t3d and it does not start with the T3D stream's start record). A file that cannot be opened
// counts as a T3D file, so that its reader names the reason.
bool IsModelFile(const char* path);

// tarnview import MODEL -o FILE.t3d [--size WxH]: the model recorded with a
// camera that frames it, for a picture of `size`, followed by the
// environment that holds its materials, lights and cameras.
int Import(const char* model, const std::string& t3d, const PictureSize& size, std::FILE* err);

// tarnview render MODEL -o PICTURE: the model imported in memory and drawn.
int RenderModel(const char* model, const std::string& picture, const PictureSize& size, std::FILE* err);

// tarnview export FILE.t3d -o OUT.{gltf,glb,obj,ply,stl}.
int Export(const char* t3d, const std::string& out, std::FILE* err);

}  // namespace tarnview
