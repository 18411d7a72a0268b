// A container stand-in, for tests: it embeds a server document, changes the
// object's extent, zoom and in-place state, asks the item to draw its
// presentation into a metafile and reads it, hears the item's change
// notices, and saves the object's native data and loads it again.
#pragma once

#include "plat/export.h"
#include "plat/metafile.h"
#include "plat/oleserver.h"

namespace plat {

// The item's presentation at `extent` (HIMETRIC), as a container asks for it:
// a metafile DC on the screen, anisotropic, window (0, 0) and `extent`,
// viewport the extent in screen pixels; the item's OnDraw draws into it.
// Null when OnDraw fails.
PLAT_API HENHMETAFILE DrawItemPresentation(COleServerItem* item, const CSize& extent);

class PLAT_API OleContainer {
 public:
  OleContainer() = default;
  // Ends the embedding (the document stays the caller's).
  ~OleContainer();
  OleContainer(const OleContainer&) = delete;
  OleContainer& operator=(const OleContainer&) = delete;

  // Embeds the document: it becomes embedded, its item is made and asked for
  // its extent. False when it makes no item.
  bool Embed(COleServerDoc* doc);
  COleServerItem* Item() const { return item_; }
  // The extent the container keeps (from the item, or the last one it set).
  CSize Extent() const { return extent_; }
  // Gives the item a new extent; false (the extent kept) when it refuses.
  bool SetExtent(const CSize& extent);
  void SetZoom(const CSize& numerator, const CSize& denominator);
  void SetInPlaceActive(bool active);
  // The presentation at the container's extent (the caller deletes it).
  HENHMETAFILE Presentation();
  // How often the item told the container of a change.
  int ChangeNotices() const { return item_ ? item_->m_nChangeNotices : 0; }
  // The native data (the caller releases it), and loading it into a
  // document (through its embedded item's Serialize).
  IStorage* Save();
  static bool Load(COleServerDoc* doc, IStorage* storage);

 private:
  COleServerDoc* doc_ = nullptr;
  COleServerItem* item_ = nullptr;
  CSize extent_{0, 0};
};

}  // namespace plat
