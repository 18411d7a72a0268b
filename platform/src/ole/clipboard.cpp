// The clipboard: registered formats, the handles it owns by format, and the
// data source put there through COleDataSource::SetClipboard.
#include "plat/clipboard.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "plat/backend.h"
#include "plat/gdi.h"
#include "plat/metafile.h"
#include "plat/storage.h"

namespace {

// The one clipboard of the process. It owns the media in `items`, at most one per format, and
// holds one reference to `source`; Clear gives both up. `changed` records that the contents must
// go to the desktop when the clipboard is closed.
struct Clipboard {
  bool open = false;
  bool changed = false;
  std::vector<std::pair<UINT, STGMEDIUM>> items;
  COleDataSource* source = nullptr;
  std::vector<std::string> registered;  // format 0xC000 + index
};

Clipboard& Board() {
  static Clipboard board;
  return board;
}

constexpr UINT kFirstRegistered = 0xC000;

// Compares without regard to case. The casts matter: tolower is undefined for negative char
// values, which bytes above 0x7F can be.
bool SameName(const std::string& a, const char* b) {
  const std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Frees everything the clipboard holds.
void Clear(Clipboard& board) {
  for (auto& item : board.items) ReleaseStgMedium(&item.second);
  board.items.clear();
  if (board.source) {
    COleDataSource* source = board.source;
    // The pointer is cleared first, so the board never refers to a source that this release may
    // have destroyed.
    board.source = nullptr;
    source->InternalRelease();
  }
}

// The bytes of a global block.
std::vector<BYTE> BlockBytes(HGLOBAL block) {
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
  std::vector<BYTE> copy(bytes, bytes + GlobalSize(block));
  GlobalUnlock(block);
  return copy;
}

// The desktop's name of a format: a registered one's own, a standard one's MIME type.
std::string DesktopName(UINT format) {
  char name[256];
  // Registered names are tried first; they cannot hide a standard format, since their numbers
  // start at 0xC000. An empty result means no desktop name, and PublishMedium then skips global
  // blocks and storages.
  if (GetClipboardFormatName(format, name, sizeof name) > 0) return name;
  switch (format) {
    case CF_TEXT: return "text/plain";
    case CF_ENHMETAFILE: return "image/emf";
    default: return std::string();
  }
}

// Puts one format's data on the desktop's clipboard.
void PublishMedium(UINT format, const STGMEDIUM& medium) {
  const std::string name = DesktopName(format);
  switch (medium.tymed) {
    case TYMED_GDI: plat::SetClipboardBitmap(medium.hBitmap); break;
    case TYMED_ENHMF: {
      // The first call, without a buffer, only asks for the size; the second fills the bytes.
      std::vector<BYTE> bytes(GetEnhMetaFileBits(medium.hEnhMetaFile, 0, nullptr));
      GetEnhMetaFileBits(medium.hEnhMetaFile, static_cast<UINT>(bytes.size()), bytes.data());
      plat::SetClipboardBytes("image/emf", bytes);
      break;
    }
    case TYMED_HGLOBAL:
      if (!name.empty()) plat::SetClipboardBytes(name, BlockBytes(medium.hGlobal));
      break;
    case TYMED_ISTORAGE: {
      std::vector<BYTE> bytes;
      if (!name.empty() && plat::CompoundFileBytes(medium.pstg, &bytes) == S_OK) plat::SetClipboardBytes(name, bytes);
      // The T3D stream of the embedded 3D data, for programs that read T3D.
      IStream* stream = nullptr;
      if (name == "Embed Source" &&
          medium.pstg->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream) == S_OK) {
        STATSTG stat;
        std::vector<BYTE> t3d;
        // STATFLAG_NONAME spares us a name string that we would have to free.
        if (stream->Stat(&stat, STATFLAG_NONAME) == S_OK) {
          t3d.resize(static_cast<std::size_t>(stat.cbSize));
          ULONG read = 0;
          if (!t3d.empty()) stream->Read(t3d.data(), static_cast<ULONG>(t3d.size()), &read);
          // A read that falls short publishes nothing, so other programs never get a cut-off
          // stream.
          if (read == t3d.size()) plat::SetClipboardBytes("application/x-t3d", t3d);
        }
        stream->Release();
      }
      break;
    }
    default: break;
  }
}

// The contents changed: the desktop's clipboard gets them.
void Publish(const Clipboard& board) {
  // The qualifier matters: this empties the desktop's clipboard, while the global EmptyClipboard
  // would clear the board about to be published.
  plat::EmptyClipboard();
  for (const auto& item : board.items) PublishMedium(item.first, item.second);
  if (board.source) {
    for (CLIPFORMAT f : board.source->Formats()) {
      STGMEDIUM medium;
      // The source produces each medium on request and it is ours to release after publishing,
      // unlike those in `items`, which the board keeps. A format it cannot deliver is left out.
      if (!board.source->GetData(f, &medium)) continue;
      PublishMedium(f, medium);
      ReleaseStgMedium(&medium);
    }
  }
  plat::GetBackend().ClipboardChanged();
}

// The medium a handle of this format is held in.
bool MediumFor(UINT format, HANDLE data, STGMEDIUM* medium) {
  // The handle is checked against its format before anything is accepted, and `medium` is written
  // only on success. The handle itself is stored, not a copy of its data.
  STGMEDIUM m;
  if (format == CF_BITMAP) {
    if (GetObjectType(data) != OBJ_BITMAP) return false;
    m.tymed = TYMED_GDI;
    m.hBitmap = static_cast<HBITMAP>(data);
  } else if (format == CF_ENHMETAFILE) {
    if (!plat::IsEnhMetaFile(static_cast<HENHMETAFILE>(data))) return false;
    m.tymed = TYMED_ENHMF;
    m.hEnhMetaFile = static_cast<HENHMETAFILE>(data);
  } else {
    if (!plat::IsGlobal(static_cast<HGLOBAL>(data))) return false;
    m.tymed = TYMED_HGLOBAL;
    m.hGlobal = static_cast<HGLOBAL>(data);
  }
  *medium = m;
  return true;
}

HANDLE HandleOf(const STGMEDIUM& m) {
  switch (m.tymed) {
    case TYMED_GDI: return m.hBitmap;
    case TYMED_ENHMF: return m.hEnhMetaFile;
    case TYMED_HGLOBAL: return m.hGlobal;
    default: return nullptr;
  }
}

}  // namespace

// The number comes from the position in the list, so names must never be removed or reordered.
// Registering "Embed Source" first gives 0xC000, and "EMBED SOURCE" later gives 0xC000 again.
UINT RegisterClipboardFormat(LPCSTR name) {
  if (!name || !*name) return 0;
  auto& names = Board().registered;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameName(names[i], name)) return kFirstRegistered + static_cast<UINT>(i);
  names.emplace_back(name);
  return kFirstRegistered + static_cast<UINT>(names.size() - 1);
}

int GetClipboardFormatName(UINT format, LPSTR buffer, int size) {
  const auto& names = Board().registered;
  if (format < kFirstRegistered || format - kFirstRegistered >= names.size() || !buffer || size <= 0) return 0;
  const std::string& name = names[format - kFirstRegistered];
  // Room is kept for the terminator, which the result does not count: a size of 5 turns "Embed
  // Source" into "Embe" and returns 4.
  const int n = std::min(static_cast<int>(name.size()), size - 1);
  std::memcpy(buffer, name.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

BOOL OpenClipboard(HWND) {
  Clipboard& board = Board();
  if (board.open || !plat::GetBackend().ClipboardOpen()) return FALSE;
  board.open = true;
  board.changed = false;
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& board = Board();
  if (!board.open) return FALSE;
  board.open = false;
  // Publishing waits until here, so a series of SetClipboardData calls reaches the desktop once.
  // The board is already marked closed while the source is asked for its data.
  if (board.changed) Publish(board);
  board.changed = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& board = Board();
  if (!board.open) return FALSE;
  Clear(board);
  board.changed = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& board = Board();
  STGMEDIUM medium;
  // Each refusal comes before the old item is touched, so a nullptr result leaves the contents as
  // they were and the handle with the caller. On success the clipboard owns the handle and will
  // release it.
  if (!board.open || !data || !MediumFor(format, data, &medium)) return nullptr;
  if (!plat::GetBackend().ClipboardAccept(format)) return nullptr;
  for (auto it = board.items.begin(); it != board.items.end(); ++it) {
    if (it->first == format) {
      ReleaseStgMedium(&it->second);
      board.items.erase(it);
      // The loop must stop here, as erase invalidates the iterator; with one item per format there
      // is nothing more to find.
      break;
    }
  }
  board.items.emplace_back(format, medium);
  board.changed = true;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  const Clipboard& board = Board();
  if (!board.open) return nullptr;
  // Looks only at handles that were set directly; a data source's formats are reached through
  // GetClipboardMedium. The handle returned still belongs to the clipboard.
  for (const auto& item : board.items)
    if (item.first == format) return HandleOf(item.second);
  return nullptr;
}

namespace plat {

// Works whether or not the clipboard is open, so the availability and count queries built on it do
// too.
std::vector<UINT> ClipboardFormatIds() {
  std::vector<UINT> formats;
  const Clipboard& board = Board();
  for (const auto& item : board.items) formats.push_back(item.first);
  if (board.source)
    for (CLIPFORMAT f : board.source->Formats()) formats.push_back(f);
  return formats;
}

BOOL GetClipboardMedium(UINT format, STGMEDIUM* medium) {
  const Clipboard& board = Board();
  for (const auto& item : board.items)
    if (item.first == format) return CopyStgMedium(item.second, medium);
  return board.source ? board.source->GetData(static_cast<CLIPFORMAT>(format), medium) : FALSE;
}

// Drops the contents and closes without publishing. Registered names stay, so format numbers
// already handed out keep their meaning.
void ResetClipboard() {
  Clipboard& board = Board();
  Clear(board);
  board.open = false;
  board.changed = false;
}

}  // namespace plat

BOOL IsClipboardFormatAvailable(UINT format) {
  const auto formats = plat::ClipboardFormatIds();
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

int CountClipboardFormats() { return static_cast<int>(plat::ClipboardFormatIds().size()); }

BOOL COleDataSource::SetClipboard() {
  // The data source replaces what was there, as one hand-over.
  if (!OpenClipboard(nullptr)) return FALSE;
  Clipboard& board = Board();
  for (CLIPFORMAT f : Formats()) {
    if (!plat::GetBackend().ClipboardAccept(f)) {
      // Every format is checked before Clear, so a refusal keeps the earlier contents; `changed`
      // is still false, and closing publishes nothing.
      CloseClipboard();
      return FALSE;
    }
  }
  Clear(board);
  // No reference is added here: the board takes over one the caller holds, and Clear releases it
  // later.
  board.source = this;
  board.changed = true;
  // Closing publishes at once, so GetData is called for each of the source's formats before this
  // returns.
  CloseClipboard();
  return TRUE;
}
