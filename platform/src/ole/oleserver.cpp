// OLE server documents and items: the items of a document, change notices,
// embedded and in-place states, the zoom factor, native data as compound
// files, the presentation as an enhanced metafile and the clipboard copy.
#include "plat/oleserver.h"

#include <algorithm>
#include <cstdlib>

#include "plat/app.h"
#include "plat/archive.h"
#include "plat/clipboard.h"
#include "plat/com.h"
#include "plat/debug.h"
#include "plat/gdi.h"
#include "plat/metafile.h"
#include "plat/olecontainer.h"
#include "plat/registry.h"
#include "plat/storage.h"
#include "plat/text.h"

// Links a server document with its items and turns an item into data for a container or the
// clipboard. The document lists its items by plain pointer, and each item enters and removes
// itself, so the constructors and destructors of both sides have to agree. GetEmbedSourceData
// serializes an item into a "Contents" stream of a new compound file, and OleContainer::Load reads
// that stream back. CopyToClipboard gathers this storage, a descriptor, an optional link and a
// metafile picture in one data source. OleContainer plays the container's part by setting state,
// extent and zoom on the document and its embedded item.
IMPLEMENT_DYNAMIC(COleLinkingDoc, CDocument)
IMPLEMENT_DYNAMIC(COleServerDoc, COleLinkingDoc)
IMPLEMENT_DYNAMIC(COleServerItem, CCmdTarget)

// ---------------------------------------------------------------------------
// COleLinkingDoc

BOOL COleLinkingDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

BOOL COleLinkingDoc::OnOpenDocument(LPCSTR path) { return CDocument::OnOpenDocument(path); }

// ---------------------------------------------------------------------------
// COleServerDoc

COleServerDoc::~COleServerDoc() {
  // Items still attached go with the document.
  while (!items_.empty()) {
    // The item is unlisted and detached before the delete, so its destructor finds no document and
    // leaves items_ alone. Items without autoDelete_ live on without a document.
    COleServerItem* item = items_.back();
    items_.pop_back();
    item->document_ = nullptr;
    if (item->autoDelete_) delete item;
  }
}

// The item is asked for once and then remembered. A null answer is not remembered, so the next
// call asks again.
COleServerItem* COleServerDoc::GetEmbeddedItem() {
  if (!embeddedItem_) embeddedItem_ = OnGetEmbeddedItem();
  return embeddedItem_;
}

COleServerItem* COleServerDoc::OnGetEmbeddedItem() {
  ASSERT(!"OnGetEmbeddedItem must be overridden");
  return nullptr;
}

void COleServerDoc::UpdateAllItems(COleServerItem* sender, LPARAM hint, CObject* hintObject, DVASPECT aspect) {
  // The loop walks a copy, so an item added during OnUpdate does not invalidate the iteration. A
  // null sender means that every item is updated.
  const std::vector<COleServerItem*> items = items_;
  for (COleServerItem* item : items)
    if (item != sender) item->OnUpdate(sender, hint, hintObject, aspect);
}

void COleServerDoc::NotifyChanged() {
  const std::vector<COleServerItem*> items = items_;
  for (COleServerItem* item : items) item->NotifyChanged(DVASPECT_CONTENT);
}

BOOL COleServerDoc::GetZoomFactor(SIZE* numerator, SIZE* denominator, LPCRECT) const {
  if (numerator) *numerator = zoomNum_;
  if (denominator) *denominator = zoomDen_;
  // TRUE means the zoom is not 1:1. The first test compares the ratios of the two axes by
  // cross-multiplying, the second asks whether the horizontal one differs from 1. Numerator (3,3)
  // over denominator (2,2) has equal products of 6 but 3 != 2, so TRUE; (2,1) over (2,1) gives
  // FALSE.
  return zoomNum_.cx * zoomDen_.cy != zoomDen_.cx * zoomNum_.cy || zoomNum_.cx != zoomDen_.cx;
}

void COleServerDoc::SetZoomFactor(const CSize& numerator, const CSize& denominator) {
  // A zero part would divide by zero in every caller: refused.
  if (numerator.cx <= 0 || numerator.cy <= 0 || denominator.cx <= 0 || denominator.cy <= 0) return;
  zoomNum_ = numerator;
  zoomDen_ = denominator;
}

void COleServerDoc::OnCloseDocument() {
  // The states are reset first because in MFC the base call may delete the document; no member may
  // be touched after it.
  embedded_ = FALSE;
  inPlace_ = FALSE;
  CDocument::OnCloseDocument();
}

// ---------------------------------------------------------------------------
// COleServerItem

COleServerItem::COleServerItem(COleServerDoc* doc, BOOL autoDelete) : document_(doc), autoDelete_(autoDelete) {
  if (document_) document_->items_.push_back(this);
}

// Also clears the document's remembered embedded item, which GetEmbeddedItem would otherwise keep
// handing out after the delete.
COleServerItem::~COleServerItem() {
  if (!document_) return;
  auto& items = document_->items_;
  items.erase(std::remove(items.begin(), items.end(), this), items.end());
  if (document_->embeddedItem_ == this) document_->embeddedItem_ = nullptr;
}

void COleServerItem::Serialize(CArchive& ar) {
  // An embedded item's data is the whole document. A linked item, or one without a document, reads
  // and writes nothing.
  if (document_ && !linked_) document_->Serialize(ar);
}

// FALSE means "no extent known", and GetMetafileData then makes no picture.
BOOL COleServerItem::OnGetExtent(DVASPECT, CSize&) { return FALSE; }

BOOL COleServerItem::OnSetExtent(DVASPECT, const CSize&) { return FALSE; }

void COleServerItem::OnUpdate(COleServerItem*, LPARAM, CObject*, DVASPECT aspect) { NotifyChanged(aspect); }

void COleServerItem::NotifyChanged(DVASPECT) { ++m_nChangeNotices; }

// Returns a storage with one reference that belongs to the caller, and throws on failure.
IStorage* COleServerItem::GetEmbedSourceData() {
  ILockBytes* lockBytes = nullptr;
  // The null handle asks for a new block, and TRUE has it freed together with the lock bytes.
  if (HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes); hr != S_OK) AfxThrowOleException(hr);
  IStorage* storage = nullptr;
  const HRESULT hr =
      StgCreateDocfileOnILockBytes(lockBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage);
  // The storage holds its own reference, so the lock bytes now live as long as it does. If it
  // could not be made, this frees them.
  lockBytes->Release();
  if (hr != S_OK) AfxThrowOleException(hr);
  try {
    WriteClassStg(storage, document_ ? document_->m_clsid : CLSID_NULL);
    COleStreamFile file;
    CFileException error;
    if (!file.CreateStream(storage, "Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &error))
      throw error;
    CArchive ar(&file, CArchive::store, 512);
    Serialize(ar);
    // The archive closes first because it still flushes its buffer into the file. The commit comes
    // last, as it writes the finished tree to the lock bytes.
    ar.Close();
    file.Close();
    if (const HRESULT commit = storage->Commit(STGC_ONLYIFCURRENT); commit != S_OK) AfxThrowOleException(commit);
  } catch (...) {
    storage->Release();
    throw;
  }
  return storage;
}

// Gives null without a positive extent; otherwise the caller owns the metafile.
HENHMETAFILE COleServerItem::GetMetafileData() {
  CSize extent{0, 0};
  if (!OnGetExtent(DVASPECT_CONTENT, extent) || extent.cx <= 0 || extent.cy <= 0) return nullptr;
  return plat::DrawItemPresentation(this, extent);
}

HRESULT COleServerItem::GetMiscStatus(DVASPECT, DWORD* status) const {
  if (!status) return E_POINTER;
  CString value;
  const CString key = CString("CLSID\\") + plat::GuidToString(document_ ? document_->m_clsid : CLSID_NULL) + "\\MiscStatus";
  if (!plat::RegQueryValue(key, value)) return E_FAIL;
  char* end = nullptr;
  // Base 0 takes the notation from the text: "0x10" is 16, "010" is 8, "16" is 16.
  const unsigned long parsed = std::strtoul(value, &end, 0);
  // The whole value has to be a number, so "12x" fails. The empty text needs its own test because
  // there end also points at the terminator. A failure leaves the caller's status as it was.
  if (!end || *end != '\0' || value.IsEmpty()) return E_FAIL;
  *status = static_cast<DWORD>(parsed);
  return S_OK;
}

// An item without a picture adds nothing, which is not an error.
void COleServerItem::AddOtherClipboardData(COleDataSource* source) {
  if (!source) return;
  if (HENHMETAFILE picture = GetMetafileData()) {
    STGMEDIUM medium;
    medium.tymed = TYMED_ENHMF;
    medium.hEnhMetaFile = picture;
    source->CacheData(CF_ENHMETAFILE, &medium);
  }
}

// The data source takes over each medium as it is cached, so releasing the source on failure
// cleans up everything gathered so far.
BOOL COleServerItem::CopyToClipboard(BOOL includeLink) {
  if (!document_) return FALSE;
  auto* source = new COleDataSource;
  try {
    STGMEDIUM medium;
    medium.tymed = TYMED_ISTORAGE;
    medium.pstg = GetEmbedSourceData();
    source->CacheData(static_cast<CLIPFORMAT>(RegisterClipboardFormat("Embed Source")), &medium);

    CSize extent{0, 0};
    // The results of this call and of GetMiscStatus are ignored: an item that has no answer is
    // described with extent 0 and status 0.
    OnGetExtent(DVASPECT_CONTENT, extent);
    DWORD status = 0;
    GetMiscStatus(DVASPECT_CONTENT, &status);
    CString typeName;
    plat::RegQueryValue(CString("CLSID\\") + plat::GuidToString(document_->m_clsid), typeName);
    // Gives "App: /dir/file" for a saved document and the application name alone for one without a
    // path.
    std::string copySource = AfxGetAppName() ? AfxGetAppName() : "";
    if (!document_->GetPathName().IsEmpty()) copySource += std::string(": ") + static_cast<LPCSTR>(document_->GetPathName());
    HGLOBAL descriptor = plat::MakeObjectDescriptor(document_->m_clsid, DVASPECT_CONTENT, extent, {0, 0}, status,
                                                    plat::Utf8ToWide(static_cast<LPCSTR>(typeName)),
                                                    plat::Utf8ToWide(copySource));
    if (!descriptor) AfxThrowMemoryException();
    source->CacheGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormat("Object Descriptor")), descriptor);

    if (includeLink && !document_->GetPathName().IsEmpty()) {
      const std::u16string path = plat::WideToUtf16(plat::Utf8ToWide(static_cast<LPCSTR>(document_->GetPathName())));
      // The size is in bytes and includes the terminator: "/a" takes (2 + 1) * 2 = 6. If the block
      // cannot be made, the copy goes on without a link.
      HGLOBAL link = plat::GlobalFromBytes(path.c_str(), (path.size() + 1) * 2);
      if (link) source->CacheGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormat("Link Source")), link);
    }
    AddOtherClipboardData(source);
  } catch (...) {
    source->InternalRelease();
    throw;
  }
  if (!source->SetClipboard()) {
    source->InternalRelease();
    return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// The container stand-in

namespace plat {

// Records the item's OnDraw into an enhanced metafile. The extent is in hundredths of a millimetre
// and serves as both the frame and the window, so the item draws in those units.
HENHMETAFILE DrawItemPresentation(COleServerItem* item, const CSize& extent) {
  if (!item || extent.cx <= 0 || extent.cy <= 0) return nullptr;
  HDC screen = GetDC(nullptr);
  CDC reference;
  reference.m_hDC = reference.m_hAttribDC = screen;
  CMetaFileDC dc;
  const RECT frame{0, 0, extent.cx, extent.cy};
  const BOOL made = dc.CreateEnhanced(&reference, nullptr, &frame, nullptr);
  const int hres = GetDeviceCaps(screen, HORZRES);
  const int vres = GetDeviceCaps(screen, VERTRES);
  const int hsize = GetDeviceCaps(screen, HORZSIZE);
  const int vsize = GetDeviceCaps(screen, VERTSIZE);
  // The screen DC was only lent to the CDC object. It is detached before ReleaseDC so that the CDC
  // destructor does not delete it.
  reference.m_hDC = reference.m_hAttribDC = nullptr;
  ReleaseDC(nullptr, screen);
  // The screen size in millimetres is a divisor below, so zero has to be refused here.
  if (!made || hsize <= 0 || vsize <= 0) return nullptr;
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowOrg(0, 0);
  dc.SetWindowExt(extent.cx, extent.cy);
  dc.SetViewportOrg(0, 0);
  // Converts the extent to pixels: 2540 units on a screen of 1920 pixels and 508 mm give 2540 *
  // 1920 / 50800 = 96. The long long keeps the product from overflowing an int.
  dc.SetViewportExt(static_cast<int>(static_cast<long long>(extent.cx) * hres / (hsize * 100LL)),
                    static_cast<int>(static_cast<long long>(extent.cy) * vres / (vsize * 100LL)));
  CSize size = extent;
  const BOOL drawn = item->OnDraw(&dc, size);
  // The recording is closed even if drawing failed, because the handle needed to delete it comes
  // from here.
  HENHMETAFILE picture = dc.CloseEnhanced();
  if (!drawn) {
    DeleteEnhMetaFile(picture);
    return nullptr;
  }
  return picture;
}

OleContainer::~OleContainer() {
  // The container does not own the document, but it still writes to it here, so the document has
  // to outlive it.
  if (doc_) {
    doc_->SetEmbedded(FALSE);
    doc_->SetInPlaceActive(FALSE);
  }
}

// A failure leaves the container as it was. If the item reports no extent, the container keeps the
// one it had.
bool OleContainer::Embed(COleServerDoc* doc) {
  if (!doc) return false;
  COleServerItem* item = doc->GetEmbeddedItem();
  if (!item) return false;
  doc_ = doc;
  item_ = item;
  doc->SetEmbedded(TRUE);
  CSize extent{0, 0};
  if (item->OnGetExtent(DVASPECT_CONTENT, extent)) extent_ = extent;
  return true;
}

// The new extent is kept just when the item accepts it, so Presentation draws with a size the item
// agreed to.
bool OleContainer::SetExtent(const CSize& extent) {
  if (!item_ || !item_->OnSetExtent(DVASPECT_CONTENT, extent)) return false;
  extent_ = extent;
  return true;
}

void OleContainer::SetZoom(const CSize& numerator, const CSize& denominator) {
  if (doc_) doc_->SetZoomFactor(numerator, denominator);
}

void OleContainer::SetInPlaceActive(bool active) {
  if (doc_) doc_->SetInPlaceActive(active ? TRUE : FALSE);
}

HENHMETAFILE OleContainer::Presentation() { return DrawItemPresentation(item_, extent_); }

IStorage* OleContainer::Save() { return item_ ? item_->GetEmbedSourceData() : nullptr; }

// Reads the stream that GetEmbedSourceData writes. It does not embed the document; that takes a
// separate call to Embed.
bool OleContainer::Load(COleServerDoc* doc, IStorage* storage) {
  COleServerItem* item = doc ? doc->GetEmbeddedItem() : nullptr;
  if (!item || !storage) return false;
  COleStreamFile file;
  if (!file.OpenStream(storage, "Contents", STGM_READ | STGM_SHARE_EXCLUSIVE)) return false;
  CArchive ar(&file, CArchive::load, 512);
  item->Serialize(ar);
  ar.Close();
  return true;
}

}  // namespace plat
