// tarnview demo: the demo scene drawn into a picture file and, when asked,
// recorded as a T3D file; tarnview render: a T3D file replayed into a picture.
#pragma once

#include <cstdio>
#include <string>

#include "picture.h"

namespace tarnview {

struct DemoOptions {
  std::string picture = "demo.png";
  std::string t3d;  // empty: no recording
  PictureSize size;
};

int Demo(const DemoOptions& options, std::FILE* err);

int Render(const char* t3dPath, const std::string& picture, const PictureSize& size, std::FILE* err);

}  // namespace tarnview
