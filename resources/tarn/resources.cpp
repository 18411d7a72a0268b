// The core library's resource tables gathered for its module record: each
// kind's parts joined into one table, built once.
#include "tarn_res.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "tables.h"

namespace tarn::res {
namespace {

// Joins the tables of the separate resource files into one contiguous table per kind and hands out
// a record of pointers and counts. Each kind has a function that builds its vector on the first
// call and returns the same one afterwards, and Resources reads the addresses from there. Menus
// come from a single table and are passed on without a copy.
template <class T>
struct Part {
  const T* items;
  std::size_t count;
};

// Appends the parts in the order given and does not compare ids, so a duplicate id stays in the
// table twice. The entries are copied, but a dialog's copy still points at the original item
// array.
template <class T>
std::vector<T> Join(std::initializer_list<Part<T>> parts) {
  std::vector<T> all;
  for (const Part<T>& part : parts) all.insert(all.end(), part.items, part.items + part.count);
  return all;
}

const std::vector<plat::StringResource>& Strings() {
  // The element type is named because it cannot be deduced from nested braces. The static keeps
  // the vector alive after the return, so pointers into it stay valid; a new table has to be added
  // to such a list to be included.
  static const std::vector<plat::StringResource> all =
      Join<plat::StringResource>({{kStrings, kStringCount},
                                  {kCameraStrings, kCameraStringCount},
                                  {kFrameStrings, kFrameStringCount},
                                  {kRenderEnvStrings, kRenderEnvStringCount},
                                  {kCameraDialogStrings, kCameraDialogStringCount},
                                  {kGridDialogStrings, kGridDialogStringCount},
                                  {kSpecialStrings, kSpecialStringCount}});
  return all;
}

const std::vector<plat::DialogTemplate>& Dialogs() {
  static const std::vector<plat::DialogTemplate> all =
      Join<plat::DialogTemplate>({{kDialogs, kDialogCount},
                                  {kFrameDialogs, kFrameDialogCount},
                                  {kMaterialDialogs, kMaterialDialogCount},
                                  {kRenderEnvDialogs, kRenderEnvDialogCount},
                                  {kCameraDialogs, kCameraDialogCount},
                                  {kGridDialogs, kGridDialogCount},
                                  {kSpecialDialogs, kSpecialDialogCount}});
  return all;
}

const std::vector<plat::BitmapResource>& Bitmaps() {
  static const std::vector<plat::BitmapResource> all =
      Join<plat::BitmapResource>({{kBitmaps, kBitmapCount},
                                  {kFrameBitmaps, kFrameBitmapCount},
                                  {kCameraDialogBitmaps, kCameraDialogBitmapCount}});
  return all;
}

}  // namespace

plat::ModuleResources Resources() {
  plat::ModuleResources r;
  // The record owns nothing: its pointers hold only while the vectors are left unchanged.
  r.strings = Strings().data();
  r.stringCount = Strings().size();
  r.dialogs = Dialogs().data();
  r.dialogCount = Dialogs().size();
  r.bitmaps = Bitmaps().data();
  r.bitmapCount = Bitmaps().size();
  r.menus = kMenus;
  r.menuCount = kMenuCount;
  return r;
}

}  // namespace tarn::res
