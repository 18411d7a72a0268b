// The string table of the OpenGL device module.
#include "tgl_res.h"

#include <iterator>

namespace tgl::res {
namespace {

const plat::StringResource kStrings[] = {
    {IDS_TGL_NO_CONTEXT, "Cannot initialize the window for OpenGL renndering!!"},
};

}  // namespace

plat::ModuleResources Resources() {
  plat::ModuleResources r;
  r.strings = kStrings;
  r.stringCount = std::size(kStrings);
  return r;
}

const char* String(UINT id) {
  for (const plat::StringResource& s : kStrings)
    if (s.id == id) return s.text;
  return "";
}

}  // namespace tgl::res
