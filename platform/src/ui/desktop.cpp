// Cursors, the clipboard and the file dialog: the platform's calls, handed to
// the backend.
#include "plat/cursor.h"

#include <unordered_set>

#include "gdi/gdi_impl.h"
#include "plat/clipboard.h"
#include "plat/filedlg.h"
#include "plat/menu.h"
#include "plat/wnd.h"

// Checks the arguments of cursor, clipboard, file dialog and menu calls and hands the accepted
// ones to the backend. A cursor handle points either at a record of a static table or at a heap
// record listed in a live set, and that set lets a stale handle be refused without reading through
// it. The current cursor is kept here, so the backend hears of it when it changes. Bitmaps are
// first turned into packed pixels and then take the same path as ready-made clipboard images.
struct HCURSOR__ {
  plat::CursorShape shape;
  unsigned standard = 0;  // the standard id of a standard cursor, else 0
};

namespace {

constexpr int kMaxCursorSide = 256;

std::unordered_set<HCURSOR>& LiveCursors() {
  static std::unordered_set<HCURSOR> cursors;
  return cursors;
}

// The standard cursors, in the order of their ids; the backend draws them.
HCURSOR__ g_standard[] = {{{}, IDC_ARROW}, {{}, IDC_IBEAM}, {{}, IDC_WAIT}, {{}, IDC_CROSS}};

HCURSOR Arrow() { return &g_standard[0]; }

bool IsStandard(HCURSOR cursor) {
  for (HCURSOR__& standard : g_standard)
    if (cursor == &standard) return true;
  return false;
}

// Null until the first accepted SetCursor, so that call returns null and reaches the backend even
// when it picks the arrow.
HCURSOR g_shown = nullptr;

void Show(HCURSOR cursor) {
  // The table's shapes are empty, so the id is copied into the shape for the backend to recognise.
  // The arrow goes out as a null shape instead.
  if (cursor && cursor != Arrow() && IsStandard(cursor)) cursor->shape.standard = cursor->standard;
  const bool drawn = cursor && cursor != Arrow();
  plat::GetBackend().ShowCursor(::GetCapture(), drawn ? &cursor->shape : nullptr);
}

}  // namespace

HCURSOR CreateCursorFromRows(int hotX, int hotY, int width, int height, const char* const* rows) {
  if (width < 1 || height < 1 || width > kMaxCursorSide || height > kMaxCursorSide || !rows) return nullptr;
  // The hot spot must lie inside the shape: a width of 16 allows hotX from 0 to 15.
  if (hotX < 0 || hotY < 0 || hotX >= width || hotY >= height) return nullptr;
  plat::CursorShape shape;
  shape.width = width;
  shape.height = height;
  shape.hotX = hotX;
  shape.hotY = hotY;
  for (int y = 0; y < height; ++y) {
    if (!rows[y]) return nullptr;
    std::string row(rows[y]);
    // A short row rejects the whole cursor, while a long one is cut: with width 16, a row of 20
    // characters keeps its first 16.
    if (static_cast<int>(row.size()) < width) return nullptr;
    row.resize(static_cast<std::size_t>(width));
    shape.rows.push_back(std::move(row));
  }
  auto* cursor = new HCURSOR__{std::move(shape), 0};
  LiveCursors().insert(cursor);
  return cursor;
}

BOOL DestroyCursor(HCURSOR cursor) {
  // The erase is test and removal in one. It compares only the pointer value, so a second destroy,
  // or a standard cursor, which is never in the set, returns FALSE.
  if (!cursor || !LiveCursors().erase(cursor)) return FALSE;
  // Shows the arrow before the delete, since the backend was last given a pointer into this
  // cursor's shape.
  if (g_shown == cursor) {
    g_shown = Arrow();
    Show(g_shown);
  }
  delete cursor;
  return TRUE;
}

HCURSOR LoadStandardCursor(unsigned id) {
  for (HCURSOR__& standard : g_standard)
    if (standard.standard == id) return &standard;
  return nullptr;
}

HCURSOR LoadArrowCursor() { return Arrow(); }

unsigned plat::StandardCursorId(HCURSOR cursor) { return IsStandard(cursor) ? cursor->standard : 0; }

HCURSOR SetCursor(HCURSOR cursor) {
  // An unknown handle changes nothing; the caller gets the cursor still shown.
  if (cursor && !IsStandard(cursor) && !LiveCursors().count(cursor)) return g_shown;
  HCURSOR previous = g_shown;
  g_shown = cursor ? cursor : Arrow();
  if (previous != g_shown) Show(g_shown);
  return previous;
}

HCURSOR GetCursor() { return g_shown; }

namespace plat {

void EmptyClipboard() { GetBackend().ClipboardEmpty(); }

BOOL SetClipboardBytes(const std::string& format, const std::vector<BYTE>& bytes) {
  if (format.empty()) return FALSE;
  return GetBackend().ClipboardPut(format, bytes) ? TRUE : FALSE;
}

BOOL SetClipboardImage(const ClipboardImage& image) {
  // Both sides are known to be positive before they are widened, and the product is taken in
  // size_t rather than in int.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
    return FALSE;
  return GetBackend().ClipboardPutImage(image) ? TRUE : FALSE;
}

BOOL SetClipboardBitmap(HBITMAP bitmap) {
  GdiKind kind;
  if (!GdiObjectKind(bitmap, &kind) || kind != GdiKind::bitmap || !bitmap->surface) return FALSE;
  Surface& s = *bitmap->surface;
  if (s.bitsPixel != 24 && s.bitsPixel != 32) return FALSE;
  s.Flush();
  ClipboardImage image;
  image.width = s.width;
  image.height = s.height;
  image.pixels.reserve(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height));
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      // Byte 2 lands in bits 16 to 23 and byte 0 in the lowest: bytes 10 20 30 (hex) become
      // 0x302010. The fourth byte of a 32-bit pixel is dropped.
      const BYTE* p = s.Row(y) + x * s.BytesPerPixel();
      image.pixels.push_back(static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0]);
    }
  return SetClipboardImage(image);
}

std::optional<std::vector<BYTE>> GetClipboardBytes(const std::string& format) {
  return GetBackend().ClipboardGet(format);
}

std::optional<ClipboardImage> GetClipboardImage() { return GetBackend().ClipboardGetImage(); }
std::vector<std::string> ClipboardFormats() { return GetBackend().ClipboardFormats(); }

std::optional<std::string> ShowFileDialog(const FileDialogRequest& request) {
  FileDialogRequest r = request;
  // A dead owner does not stop the dialog; it is shown without one.
  if (!::IsWindow(r.owner)) r.owner = nullptr;
  std::optional<std::string> path = GetBackend().FileDialog(r);
  if (!path || path->empty()) return std::nullopt;
  if (!r.open && !r.defaultExtension.empty()) {
    const std::size_t slash = path->rfind('/');
    // Only the part after the last slash is searched, so a dot in a folder name does not count:
    // "/a.b/notes" with "txt" becomes "/a.b/notes.txt", while "notes.md" stays.
    const std::string name = path->substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.find('.') == std::string::npos) *path += "." + r.defaultExtension;
  }
  return path;
}

}  // namespace plat

namespace plat {

BOOL SetWindowMenu(HWND frame, const std::vector<MenuEntry>& menu) {
  if (!::IsWindow(frame) || ::GetParent(frame)) return FALSE;
  GetBackend().SetMenu(frame, menu);
  return TRUE;
}

}  // namespace plat
