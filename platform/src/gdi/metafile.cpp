// Enhanced metafiles: the metafile DC's recording, the file layout (header,
// mapping records, EMR_STRETCHDIBITS, end record), reading it back and
// playing it into a DC.
#include "plat/metafile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_set>

#include "gdi/gdi_impl.h"
#include "plat/replace_file.h"
#include "plat/text.h"

// Records mapping changes and images as little-endian records, turns them into a complete enhanced
// metafile and plays such files back. CreateEnhMetaFile gives a compatible DC an EmfRecording,
// RecordMapping and RecordImage append to it, and CloseEnhMetaFile assembles the bytes, ends the
// DC and writes the file if a path was given. Bytes from a caller or from disk become a handle
// only after WellFormed accepts them. PlayEnhMetaFile walks the records, following the recorded
// mapping in a scratch HDC__, and draws the images. Handles are checked against LiveMetafiles
// before use.
IMPLEMENT_DYNAMIC(CMetaFileDC, CDC)

struct HENHMETAFILE__ {
  // Holds at least 108 bytes, whether built by Assemble or accepted by WellFormed; the header
  // readers depend on that.
  std::vector<BYTE> bytes;  // the whole file
};

namespace plat {

// The state of one open recording, held by the metafile DC until CloseEnhMetaFile takes its
// contents and drops it.
struct EmfRecording {
  std::vector<BYTE> records;  // everything after the header, before the end record
  // Counts the appended records only; Assemble adds the header and the end record.
  DWORD count = 0;
  // Right and bottom are inclusive, which is why -1 stands for empty.
  RECT bounds{0, 0, -1, -1};  // device pixels; empty until something is drawn
  bool drawn = false;
  bool hasFrame = false;
  RECT frame{};
  std::string path;  // empty: in memory
  // Carries its two terminating nulls, which count towards the length written to the header.
  std::u16string description;
};

namespace {

// Membership makes a handle valid: NewMetafile adds it and DeleteEnhMetaFile removes it.
std::unordered_set<HENHMETAFILE>& LiveMetafiles() {
  static std::unordered_set<HENHMETAFILE> live;
  return live;
}

// Written only when saving a file fails, in CloseEnhMetaFile and CopyEnhMetaFile. Success and
// other failures leave the old text, so it means something only right after such a call.
std::string& LastError() {
  static std::string error;
  return error;
}

void Put32(std::vector<BYTE>& out, DWORD v) {
  // Lowest byte first whatever the host's order: 0x01020304 becomes 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
}
void Put16(std::vector<BYTE>& out, WORD v) {
  out.push_back(static_cast<BYTE>(v));
  out.push_back(static_cast<BYTE>(v >> 8));
}
void PutRect(std::vector<BYTE>& out, const RECT& r) {
  Put32(out, static_cast<DWORD>(r.left));
  Put32(out, static_cast<DWORD>(r.top));
  Put32(out, static_cast<DWORD>(r.right));
  Put32(out, static_cast<DWORD>(r.bottom));
}
DWORD Get32(const BYTE* p) {
  // Assembled byte by byte, so the pointer needs no alignment; the caller must ensure that four
  // bytes are there.
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}
LONG GetLong(const BYTE* p) { return static_cast<LONG>(Get32(p)); }

// The caller owns the handle and ends it with DeleteEnhMetaFile.
HENHMETAFILE NewMetafile(std::vector<BYTE> bytes) {
  auto* m = new HENHMETAFILE__{std::move(bytes)};
  LiveMetafiles().insert(m);
  return m;
}

// The whole file of a finished recording.
std::vector<BYTE> Assemble(const HDC__& dc, const EmfRecording& rec) {
  std::vector<BYTE> desc;
  for (char16_t unit : rec.description) Put16(desc, unit);
  // Counted in UTF-16 units before padding: "a" with its two nulls is 3 units, 6 bytes, padded to
  // 8 so that the next record starts on a multiple of four.
  const DWORD descUnits = rec.description.empty() ? 0 : static_cast<DWORD>(rec.description.size());
  while (desc.size() % 4) desc.push_back(0);
  // The description belongs to the header record, so the first recorded record begins at this
  // offset.
  const DWORD headerSize = static_cast<DWORD>(sizeof(ENHMETAHEADER) + desc.size());
  // Five 32-bit values, the ones written last below.
  constexpr DWORD kEofSize = 20;
  const DWORD total = headerSize + static_cast<DWORD>(rec.records.size()) + kEofSize;

  RECT frame = rec.frame;
  if (!rec.hasFrame) {
    // The bounds of what was drawn, in hundredths of a millimetre.
    const auto toHimetric = [](LONG pixels, int mm, int px) {
      // Widened before multiplying to avoid overflow: pixel 400 on a device of 1280 pixels and 320
      // mm gives 400 * 320 * 100 / 1280 = 10000, that is 100 mm.
      return px ? static_cast<LONG>(static_cast<long long>(pixels) * mm * 100 / px) : 0;
    };
    frame = {toHimetric(rec.bounds.left, dc.widthMillimetres, dc.widthPixels),
             toHimetric(rec.bounds.top, dc.heightMillimetres, dc.heightPixels),
             toHimetric(rec.bounds.right, dc.widthMillimetres, dc.widthPixels),
             toHimetric(rec.bounds.bottom, dc.heightMillimetres, dc.heightPixels)};
  }

  std::vector<BYTE> out;
  out.reserve(total);
  // The order of these writes fixes the offsets that the readers use: frame at 24, signature at
  // 40, total size at 48, device pixels at 72 and millimetres at 80.
  Put32(out, EMR_HEADER);
  Put32(out, headerSize);
  PutRect(out, rec.bounds);
  PutRect(out, frame);
  Put32(out, ENHMETA_SIGNATURE);
  Put32(out, 0x00010000);
  Put32(out, total);
  Put32(out, rec.count + 2);  // the header and the end record count too
  Put16(out, 1);              // handle 0 is the metafile itself
  Put16(out, 0);
  Put32(out, descUnits);
  // The description follows the fixed fields directly; without one, the offset is 0 as well.
  Put32(out, descUnits ? static_cast<DWORD>(sizeof(ENHMETAHEADER)) : 0);
  Put32(out, 0);  // no palette
  Put32(out, static_cast<DWORD>(dc.widthPixels));
  Put32(out, static_cast<DWORD>(dc.heightPixels));
  Put32(out, static_cast<DWORD>(dc.widthMillimetres));
  Put32(out, static_cast<DWORD>(dc.heightMillimetres));
  Put32(out, 0);  // no pixel format
  Put32(out, 0);
  Put32(out, 0);  // not OpenGL records
  // The device size once more, in micrometres.
  Put32(out, static_cast<DWORD>(dc.widthMillimetres * 1000));
  Put32(out, static_cast<DWORD>(dc.heightMillimetres * 1000));
  out.insert(out.end(), desc.begin(), desc.end());
  out.insert(out.end(), rec.records.begin(), rec.records.end());
  Put32(out, EMR_EOF);
  Put32(out, kEofSize);
  Put32(out, 0);   // no palette entries
  Put32(out, 16);  // where they would start
  // The record's size is repeated as the file's last four bytes, so a reader can find the end
  // record from the back.
  Put32(out, kEofSize);
  return out;
}

// Replaces the file at `path` with the bytes; false with the reason (naming the file).
bool WriteReplacing(const std::string& path, const std::vector<BYTE>& bytes, std::string* error) {
  std::string reason;
  const bool written = ReplaceFile(
      path, [&](CFile& file) { file.Write(bytes.data(), static_cast<UINT>(bytes.size())); }, &reason);
  // The error text is touched only on failure.
  if (!written) *error = path + ": " + reason;
  return written;
}

bool DirectoryWritable(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // "a/b.emf" checks "a", "b.emf" checks the current directory and "/b.emf" checks the root.
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  struct stat st{};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  struct stat target{};
  // An existing directory cannot serve as the target file.
  if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) return false;
  return ::access(dir.c_str(), W_OK) == 0;
}

// Takes exactly one complete record, since the count rises by one per call.
void Append(EmfRecording& rec, const std::vector<BYTE>& record) {
  rec.records.insert(rec.records.end(), record.begin(), record.end());
  ++rec.count;
}

}  // namespace

void RecordMapping(HDC dc, DWORD type, LONG x, LONG y) {
  // Does nothing for a DC without a recording, so the mapping functions can call it
  // unconditionally.
  if (!dc || !dc->metafile) return;
  std::vector<BYTE> r;
  Put32(r, type);
  if (type == EMR_SETMAPMODE) {
    // Type, size and mode make 12 bytes; the other mapping records carry two values and take 16.
    Put32(r, 12);
    Put32(r, static_cast<DWORD>(x));
  } else {
    Put32(r, 16);
    Put32(r, static_cast<DWORD>(x));
    Put32(r, static_cast<DWORD>(y));
  }
  Append(*dc->metafile, r);
}

void RecordImage(HDC dc, const RECT& logical, const RECT& device, int width, int height,
                 const std::vector<BYTE>& bottomUpRows) {
  if (!dc || !dc->metafile || width <= 0 || height <= 0) return;
  EmfRecording& rec = *dc->metafile;
  // Twenty 32-bit fields come before the bitmap header, so the header starts at 80 and the pixels
  // at 120.
  constexpr DWORD kFixed = 80;
  constexpr DWORD kInfo = 40;
  // Rows must be padded to four bytes: PlayImage computes that stride, and WellFormed wants record
  // lengths that are multiples of four.
  const auto bitsSize = static_cast<DWORD>(bottomUpRows.size());
  std::vector<BYTE> r;
  r.reserve(kFixed + kInfo + bitsSize);
  // Sorted, because a mapping may mirror the rectangle, and made inclusive: 10 to 20 becomes 10 to
  // 19.
  const RECT bounds{std::min(device.left, device.right), std::min(device.top, device.bottom),
                    std::max(device.left, device.right) - 1, std::max(device.top, device.bottom) - 1};
  Put32(r, EMR_STRETCHDIBITS);
  Put32(r, kFixed + kInfo + bitsSize);
  PutRect(r, bounds);
  // The destination stays in logical units; playback maps it through the mapping records that
  // precede this one.
  Put32(r, static_cast<DWORD>(logical.left));
  Put32(r, static_cast<DWORD>(logical.top));
  Put32(r, 0);  // the whole captured image
  Put32(r, 0);
  Put32(r, static_cast<DWORD>(width));
  Put32(r, static_cast<DWORD>(height));
  Put32(r, kFixed);
  Put32(r, kInfo);
  Put32(r, kFixed + kInfo);
  Put32(r, bitsSize);
  Put32(r, DIB_RGB_COLORS);
  Put32(r, SRCCOPY);
  // May be negative for a mirrored destination; the reader takes it back as a signed value.
  Put32(r, static_cast<DWORD>(logical.right - logical.left));
  Put32(r, static_cast<DWORD>(logical.bottom - logical.top));
  // BITMAPINFOHEADER: 24 bits, bottom-up, no colour table.
  Put32(r, kInfo);
  Put32(r, static_cast<DWORD>(width));
  Put32(r, static_cast<DWORD>(height));
  Put16(r, 1);
  Put16(r, 24);
  Put32(r, BI_RGB);
  Put32(r, bitsSize);
  Put32(r, 0);
  Put32(r, 0);
  Put32(r, 0);
  Put32(r, 0);
  r.insert(r.end(), bottomUpRows.begin(), bottomUpRows.end());
  Append(rec, r);
  // The first image replaces the empty bounds; a union with them would stretch the result to the
  // origin.
  if (!rec.drawn) {
    rec.bounds = bounds;
    rec.drawn = true;
  } else {
    rec.bounds = {std::min(rec.bounds.left, bounds.left), std::min(rec.bounds.top, bounds.top),
                  std::max(rec.bounds.right, bounds.right), std::max(rec.bounds.bottom, bounds.bottom)};
  }
}

// Compares the address only, so a handle that was already deleted can be tested.
bool IsEnhMetaFile(HENHMETAFILE metafile) { return metafile && LiveMetafiles().count(metafile) != 0; }

const std::string& LastMetafileError() { return LastError(); }

}  // namespace plat

// ---------------------------------------------------------------------------
// Making metafiles

HDC CreateEnhMetaFile(HDC reference, LPCSTR fileName, const RECT* frame, LPCSTR description) {
  if (reference && !plat::IsLiveDC(reference)) return nullptr;
  // Checked now because the file is not written until CloseEnhMetaFile, after all the drawing.
  if (fileName && !plat::DirectoryWritable(fileName)) return nullptr;
  HDC dc = CreateCompatibleDC(reference);  // takes the reference's device measures
  if (!dc) return nullptr;
  dc->kind = HDC__::Kind::metafile;
  // The compatible DC came as a memory DC; a metafile DC records and has no bitmap to draw into.
  dc->bitmap = nullptr;
  auto rec = std::make_shared<plat::EmfRecording>();
  if (fileName) rec->path = fileName;
  if (frame) {
    rec->frame = *frame;
    rec->hasFrame = true;
  }
  // Two nulls end the description; an empty string counts as no description.
  if (description && *description) rec->description = plat::WideToUtf16(plat::Utf8ToWide(description)) + u'\0' + u'\0';
  dc->metafile = std::move(rec);
  return dc;
}

HENHMETAFILE CloseEnhMetaFile(HDC dc) {
  if (!plat::IsLiveDC(dc) || dc->kind != HDC__::Kind::metafile) return nullptr;
  // The bytes and the path are taken first, because the recording goes away with the DC.
  std::vector<BYTE> bytes = plat::Assemble(*dc, *dc->metafile);
  const std::string path = dc->metafile->path;
  dc->kind = HDC__::Kind::memory;  // so that DeleteDC takes it
  dc->metafile.reset();
  DeleteDC(dc);
  if (!path.empty()) {
    std::string error;
    // The DC is already gone at this point, so after a failed write the caller gets nullptr and
    // cannot close the recording a second time.
    if (!plat::WriteReplacing(path, bytes, &error)) {
      plat::LastError() = error;
      return nullptr;
    }
  }
  return plat::NewMetafile(std::move(bytes));
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) {
  if (!plat::IsEnhMetaFile(metafile)) return FALSE;
  plat::LiveMetafiles().erase(metafile);
  delete metafile;
  return TRUE;
}

UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* buffer) {
  if (!plat::IsEnhMetaFile(metafile)) return 0;
  const auto n = static_cast<UINT>(metafile->bytes.size());
  // A null buffer asks for the size; a buffer too small gets 0 and nothing is copied.
  if (!buffer) return n;
  if (size < n) return 0;
  std::memcpy(buffer, metafile->bytes.data(), n);
  return n;
}

namespace {

// Whether the bytes are one whole enhanced metafile.
bool WellFormed(const BYTE* data, std::size_t size) {
  // The shortest header record, 88 bytes, plus the 20 bytes of an end record.
  if (!data || size < 88 + 20) return false;
  if (plat::Get32(data) != EMR_HEADER || plat::Get32(data + 40) != ENHMETA_SIGNATURE) return false;
  if (plat::Get32(data + 48) != size) return false;
  std::size_t at = 0;
  DWORD type = 0;
  while (at < size) {
    // The type and length fields need eight bytes before they can be read.
    if (size - at < 8) return false;
    type = plat::Get32(data + at);
    const DWORD length = plat::Get32(data + at + 4);
    // The minimum of 8 guarantees progress, and comparing with what remains keeps the next
    // position inside the data.
    if (length < 8 || length % 4 || length > size - at) return false;
    at += length;
    if (type == EMR_EOF) break;
  }
  // The end record must close the file exactly; neither a missing one nor bytes after it are
  // accepted.
  return type == EMR_EOF && at == size;
}

}  // namespace

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
  if (!WellFormed(data, size)) return nullptr;
  // The bytes are copied, so the caller keeps its own buffer.
  return plat::NewMetafile(std::vector<BYTE>(data, data + size));
}

HENHMETAFILE GetEnhMetaFile(LPCSTR fileName) {
  if (!fileName) return nullptr;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return nullptr;
  // The extra parentheses keep this from being parsed as a function declaration. An empty file
  // gives no bytes and fails the size test below.
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!WellFormed(bytes.data(), bytes.size())) return nullptr;
  return plat::NewMetafile(std::move(bytes));
}

HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE metafile, LPCSTR fileName) {
  if (!plat::IsEnhMetaFile(metafile)) return nullptr;
  if (fileName) {
    std::string error;
    // The file is written first, so a failure creates no handle. The returned copy has its own
    // bytes and its own lifetime.
    if (!plat::WriteReplacing(fileName, metafile->bytes, &error)) {
      plat::LastError() = error;
      return nullptr;
    }
  }
  return plat::NewMetafile(metafile->bytes);
}

UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header) {
  if (!plat::IsEnhMetaFile(metafile)) return 0;
  if (!header) return sizeof(ENHMETAHEADER);
  if (size < sizeof(ENHMETAHEADER)) return 0;
  // Stays within the bytes: the fixed header fields take 108, which is also the least that
  // WellFormed accepts, 88 + 20.
  std::memcpy(header, metafile->bytes.data(), sizeof(ENHMETAHEADER));
  return sizeof(ENHMETAHEADER);
}

// ---------------------------------------------------------------------------
// Playing

namespace {

// Draws one EMR_STRETCHDIBITS record: its destination, mapped through the
// recorded mapping onto the reference device, then from the frame into `rect`.
void PlayImage(HDC dc, const BYTE* r, DWORD length, HDC__& recorded, const RECT& framePixels, const RECT& rect) {
  // The fixed fields and one bitmap header must fit before any of them is read.
  if (length < 80 + 40) return;
  const LONG xDest = plat::GetLong(r + 24);
  const LONG yDest = plat::GetLong(r + 28);
  const DWORD offBmi = plat::Get32(r + 48);
  const DWORD offBits = plat::Get32(r + 56);
  const DWORD cbBits = plat::Get32(r + 60);
  const LONG cxDest = plat::GetLong(r + 72);
  const LONG cyDest = plat::GetLong(r + 76);
  // Written as subtractions so that large offsets cannot wrap; length is at least 120 here, and
  // offBits is tested before it is subtracted.
  if (offBmi > length - 40 || offBits > length || cbBits > length - offBits) return;
  const BYTE* info = r + offBmi;
  const LONG width = plat::GetLong(info + 4);
  const LONG height = plat::GetLong(info + 8);
  // The planes fill the low half and the bit count the high half: one plane of 24 bits reads as
  // 0x00180001.
  const DWORD bitCount = plat::Get32(info + 12) >> 16;
  // A positive height means bottom-up rows, the only order handled here; other images are skipped
  // without failing the playback.
  if (width <= 0 || height <= 0 || bitCount != 24 || width > plat::kMaxSurfaceSide || height > plat::kMaxSurfaceSide)
    return;
  // Stored rows are padded to 32 bits: 3 pixels take 72 bits, so 12 bytes here against 10 in the
  // rows built below.
  const std::size_t stride = (static_cast<std::size_t>(width) * 24 + 31) / 32 * 4;
  if (stride * static_cast<std::size_t>(height) > cbBits) return;

  // Top-down rows padded to 16 bits, as CreateBitmap takes them.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * 24 + 15) / 16 * 2;
  std::vector<BYTE> topDown(rowBytes * static_cast<std::size_t>(height));
  // Reverses the row order: output row 0 comes from the last stored row. Only the pixel bytes are
  // copied, without the padding.
  for (LONG y = 0; y < height; ++y)
    std::memcpy(topDown.data() + rowBytes * static_cast<std::size_t>(y),
                r + offBits + stride * static_cast<std::size_t>(height - 1 - y), static_cast<std::size_t>(width) * 3);
  HBITMAP bitmap = CreateBitmap(width, height, 1, 24, topDown.data());
  if (!bitmap) return;

  // Gives pixels on the recording's reference device, not on the target DC.
  const POINT a = plat::ToDevice(&recorded, {xDest, yDest});
  const POINT b = plat::ToDevice(&recorded, {xDest + cxDest, yDest + cyDest});
  // At least 1, so that an empty frame does not divide by zero below.
  const LONG fw = std::max<LONG>(1, framePixels.right - framePixels.left);
  const LONG fh = std::max<LONG>(1, framePixels.bottom - framePixels.top);
  const auto mapX = [&](LONG x) {
    // The frame's left edge lands on the rectangle's left edge: with a frame of 0 to 200 and a
    // rectangle of 100 to 500, x = 50 gives 100 + 50 * 400 / 200 = 200.
    return static_cast<int>(rect.left + static_cast<long long>(x - framePixels.left) * (rect.right - rect.left) / fw);
  };
  const auto mapY = [&](LONG y) {
    return static_cast<int>(rect.top + static_cast<long long>(y - framePixels.top) * (rect.bottom - rect.top) / fh);
  };
  // The corners are sorted because the recorded mapping may flip an axis, as the fixed modes do
  // with y.
  const int x0 = mapX(std::min(a.x, b.x));
  const int x1 = mapX(std::max(a.x, b.x));
  const int y0 = mapY(std::min(a.y, b.y));
  const int y1 = mapY(std::max(a.y, b.y));
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  StretchBlt(dc, x0, y0, x1 - x0, y1 - y0, source, 0, 0, width, height, SRCCOPY);
  // The old bitmap goes back first, because DeleteObject refuses a bitmap that is still selected.
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(bitmap);
}

}  // namespace

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect) {
  if (!plat::IsLiveDC(dc) || !plat::IsEnhMetaFile(metafile) || !rect) return FALSE;
  const BYTE* data = metafile->bytes.data();
  const std::size_t size = metafile->bytes.size();
  // The recording's device and mapping, replayed as the records go.
  HDC__ recorded;
  // A bare record that starts with the default mapping and is not registered as a DC. ToDevice and
  // ApplyFixedMapping do not test for a live DC, so they can work on it.
  recorded.widthPixels = plat::GetLong(data + 72);
  recorded.heightPixels = plat::GetLong(data + 76);
  recorded.widthMillimetres = plat::GetLong(data + 80);
  recorded.heightMillimetres = plat::GetLong(data + 84);
  const auto toPixels = [](LONG himetric, LONG pixels, LONG mm) {
    // Reverses the conversion in Assemble: 10000 on a device of 1280 pixels and 320 mm gives 400.
    // Without a millimetre size the value passes through unchanged.
    return mm > 0 ? static_cast<LONG>(static_cast<long long>(himetric) * pixels / (mm * 100LL)) : himetric;
  };
  const RECT framePixels{toPixels(plat::GetLong(data + 24), recorded.widthPixels, recorded.widthMillimetres),
                         toPixels(plat::GetLong(data + 28), recorded.heightPixels, recorded.heightMillimetres),
                         toPixels(plat::GetLong(data + 32), recorded.widthPixels, recorded.widthMillimetres),
                         toPixels(plat::GetLong(data + 36), recorded.heightPixels, recorded.heightMillimetres)};
  // Starts after the header record, whose length includes the description.
  std::size_t at = plat::Get32(data + 4);
  while (at + 8 <= size) {
    const BYTE* r = data + at;
    const DWORD type = plat::Get32(r);
    const DWORD length = plat::Get32(r + 4);
    // A length under 8 would stall the walk, and one beyond the end would read past the data.
    if (length < 8 || length > size - at || type == EMR_EOF) break;
    // Values missing from a short record count as 0.
    const LONG x = length >= 12 ? plat::GetLong(r + 8) : 0;
    const LONG y = length >= 16 ? plat::GetLong(r + 12) : 0;
    switch (type) {
      case EMR_SETMAPMODE:
        if (x >= MM_TEXT && x <= MM_ANISOTROPIC) {
          recorded.mapMode = x;
          // Same rule as in SetMapMode: the scalable modes keep the extents in force.
          if (x != MM_ISOTROPIC && x != MM_ANISOTROPIC) plat::ApplyFixedMapping(&recorded);
        }
        break;
      case EMR_SETWINDOWORGEX: recorded.windowOrg = {x, y}; break;
      case EMR_SETVIEWPORTORGEX: recorded.viewportOrg = {x, y}; break;
      case EMR_SETWINDOWEXTEX:
        // Applied under the conditions of SetWindowExtEx: no zero extents, and only in a scalable
        // mode.
        if (x && y && (recorded.mapMode == MM_ISOTROPIC || recorded.mapMode == MM_ANISOTROPIC)) recorded.windowExt = {x, y};
        break;
      case EMR_SETVIEWPORTEXTEX:
        if (x && y && (recorded.mapMode == MM_ISOTROPIC || recorded.mapMode == MM_ANISOTROPIC)) recorded.viewportExt = {x, y};
        break;
      // Drawn at once, with the mapping as it stands at this record, so the records must be taken
      // in file order.
      case EMR_STRETCHDIBITS: PlayImage(dc, r, length, recorded, framePixels, *rect); break;
      // Unknown records are stepped over by their length.
      default: break;
    }
    at += length;
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// CMetaFileDC

CMetaFileDC::~CMetaFileDC() {
  // Only a recording that was never closed is left to clean up; CloseEnhanced clears m_hDC.
  if (m_hDC && plat::IsLiveDC(m_hDC) && m_hDC->kind == HDC__::Kind::metafile) {
    m_hDC->metafile->path.clear();  // discarded: no file is written
    // Closing is what ends the DC; the metafile it returns has no owner here and must be deleted.
    if (HENHMETAFILE discarded = CloseEnhanced()) DeleteEnhMetaFile(discarded);
  }
}

BOOL CMetaFileDC::CreateEnhanced(CDC* reference, LPCSTR fileName, LPCRECT frame, LPCSTR description) {
  // One recording at a time; the current one must be closed first.
  if (m_hDC) return FALSE;
  HDC dc = ::CreateEnhMetaFile(reference ? reference->m_hAttribDC : nullptr, fileName, frame, description);
  if (!dc) return FALSE;
  m_hDC = dc;
  m_hAttribDC = dc;
  owned_ = false;  // ended by CloseEnhanced, not DeleteDC
  return TRUE;
}

HENHMETAFILE CMetaFileDC::CloseEnhanced() {
  HDC dc = m_hDC;
  // Both members are cleared before the call, because CloseEnhMetaFile destroys the DC. The caller
  // owns the returned metafile.
  m_hDC = nullptr;
  m_hAttribDC = nullptr;
  return ::CloseEnhMetaFile(dc);
}
