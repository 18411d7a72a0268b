// The server side of OLE documents: COleLinkingDoc (a document that can be
// linked to), COleServerDoc (one that can be embedded in a container, with
// its embedded and in-place states and zoom factor), and COleServerItem, the
// item through which a container sees the document: its extent, its
// presentation (OnDraw into the container's metafile), its native data and
// its clipboard copy.
//
// A container (here the stand-in of plat/olecontainer.h) is told of changes
// through the item's notices: NotifyChanged of the document reaches every
// item's container, UpdateAllItems every item but the sender.
#pragma once

#include <functional>
#include <vector>

#include "plat/docview.h"
#include "plat/export.h"
#include "plat/guid.h"
#include "plat/oledata.h"
#include "plat/rect.h"

class CDC;
class COleServerItem;

// The document's presentation changed (the container redraws it).
constexpr LPARAM OLE_CHANGED = 0;

class PLAT_API COleLinkingDoc : public CDocument {
  DECLARE_DYNAMIC(COleLinkingDoc)

 public:
  COleLinkingDoc() = default;
  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(LPCSTR path) override;
};

class PLAT_API COleServerDoc : public COleLinkingDoc {
  DECLARE_DYNAMIC(COleServerDoc)

 public:
  COleServerDoc() = default;
  // Items still attached are deleted with the document.
  ~COleServerDoc() override;

  // ---- The items
  // The item that stands for the whole document (made once, by
  // OnGetEmbeddedItem); null when the document makes none.
  COleServerItem* GetEmbeddedItem();
  int GetItemCount() const { return static_cast<int>(items_.size()); }
  // Tells every item but `sender` (through its OnUpdate) that the document
  // changed.
  void UpdateAllItems(COleServerItem* sender, LPARAM hint = 0, CObject* hintObject = nullptr,
                      DVASPECT aspect = DVASPECT_CONTENT);
  // Tells the containers of every item that the presentation changed.
  void NotifyChanged();

  // ---- States a container sets
  BOOL IsEmbedded() const { return embedded_; }
  BOOL IsInPlaceActive() const { return inPlace_; }
  // The zoom factor of the in-place picture (numerator / denominator per
  // axis); TRUE when it is not 1:1.
  BOOL GetZoomFactor(SIZE* numerator = nullptr, SIZE* denominator = nullptr, LPCRECT position = nullptr) const;
  void SetEmbedded(BOOL embedded) { embedded_ = embedded ? TRUE : FALSE; }
  void SetInPlaceActive(BOOL active) { inPlace_ = active ? TRUE : FALSE; }
  void SetZoomFactor(const CSize& numerator, const CSize& denominator);

  // The class identifier of the document's native data (its compound file).
  CLSID m_clsid = CLSID_NULL;

  void OnCloseDocument() override;

 protected:
  // Must be overridden: makes the embedded item. The base is a caller error
  // and makes none.
  virtual COleServerItem* OnGetEmbeddedItem();

 private:
  friend class COleServerItem;
  std::vector<COleServerItem*> items_;
  COleServerItem* embeddedItem_ = nullptr;
  BOOL embedded_ = FALSE;
  BOOL inPlace_ = FALSE;
  CSize zoomNum_{1, 1};
  CSize zoomDen_{1, 1};
};

class PLAT_API COleServerItem : public CCmdTarget {
  DECLARE_DYNAMIC(COleServerItem)

 public:
  // Attached to `doc`; with `autoDelete` the item deletes itself with its
  // last reference (and the document deletes it when it goes).
  COleServerItem(COleServerDoc* doc, BOOL autoDelete);
  ~COleServerItem() override;

  COleServerDoc* GetDocument() const { return document_; }
  BOOL IsLinkedItem() const { return linked_; }
  void SetLinked(BOOL linked) { linked_ = linked ? TRUE : FALSE; }

  // The item's native data (an embedded item: the document's).
  void Serialize(CArchive& ar) override;
  // Draws the presentation into the container's DC; `size` is the extent.
  virtual BOOL OnDraw(CDC* dc, CSize& size) = 0;
  // The extent of an aspect in HIMETRIC; the base knows none (FALSE).
  virtual BOOL OnGetExtent(DVASPECT aspect, CSize& size);
  // The container gives the item a new extent; the base takes none (FALSE).
  virtual BOOL OnSetExtent(DVASPECT aspect, const CSize& size);
  // The document changed (UpdateAllItems); the base tells the container.
  virtual void OnUpdate(COleServerItem* sender, LPARAM hint, CObject* hintObject, DVASPECT aspect);
  // Tells the container that the presentation changed.
  void NotifyChanged(DVASPECT aspect = DVASPECT_CONTENT);

  // ---- Data for containers and the clipboard
  // The native data as a compound file: the document's class identifier and
  // the item's Serialize in its "Contents" stream. Null when it cannot be
  // made (OLE and file errors propagate as exceptions).
  IStorage* GetEmbedSourceData();
  // The presentation as an enhanced metafile of the extent, drawn through
  // OnDraw on the screen as reference; null when OnDraw fails.
  HENHMETAFILE GetMetafileData();
  // The miscellaneous status of an aspect: the registry's
  // CLSID\{...}\MiscStatus for the document's class; E_FAIL when it has none.
  HRESULT GetMiscStatus(DVASPECT aspect, DWORD* status) const;
  // Adds the presentation (CF_ENHMETAFILE) to a data source.
  void AddOtherClipboardData(COleDataSource* source);
  // Puts the item on the clipboard: "Embed Source", "Object Descriptor", the
  // presentation, and with `includeLink` (for a document with a path) the
  // "Link Source" (the document's path, UTF-16). FALSE when the clipboard
  // cannot be had or the data cannot be made.
  BOOL CopyToClipboard(BOOL includeLink = FALSE);

  // The container's side: how often it heard of a change.
  int m_nChangeNotices = 0;

 private:
  friend class COleServerDoc;
  COleServerDoc* document_;
  BOOL linked_ = FALSE;
  BOOL autoDelete_;
};
