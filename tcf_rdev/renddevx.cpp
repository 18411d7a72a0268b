// The recording device's IRenderDevX operations: each checks the state it
// needs (and refuses with the interface's code before anything is written),
// then writes its record of the T3D stream.
#include "rec_dev.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <new>
#include <vector>

#include "plat/archive.h"
#include "plat/com.h"
#include "plat/cstring.h"
#include "plat/debug.h"
#include "plat/text.h"
#include "tarn/camera.h"
#include "tarn/grid.h"
#include "tarn/light.h"
#include "tarn/material.h"
#include "tarn/rendenv.h"
#include "tarn/t3d_stream.h"

namespace tcf {

namespace {

using Entry = CSaveTable::Entry;
using namespace t3d;

// Counts must be checked against this before they are cast to WORD, since a larger one would wrap:
// 65536 would be stored as 0.
constexpr int kMaxCount = 0xFFFF;  // array counts of the stream are 16-bit

// A scene object as the variable of an object entry.
CTarnObj* ObjectVariable(const CTarnObj* object) { return const_cast<CTarnObj*>(object); }

// The object must have a name; EntryOf checks that before calling.
CString NameOf(const CTarnNamedObj* object) { return CString(plat::WideToUtf8(object->Name())); }

// The values of a vertex array up to its first null pointer, at most `count`.
template <class T>
std::vector<T> LeadingValues(int count, const T* const* values) {
  // The interface passes arrays of pointers, while a record's array descriptor needs the values
  // side by side, hence the copy. A null array gives an empty vector.
  std::vector<T> copied;
  if (!values) return copied;
  int n = 0;
  while (n < count && values[n]) ++n;
  copied.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) copied.push_back(*values[i]);
  return copied;
}

// The descriptor points into the vector, so the vector must stay alive and unchanged until the
// record is written. It may hold at most kMaxCount values, or the cast would cut the count short.
// An empty vector gives an explicit null, because data() need not be null then.
template <class T>
CSaveArray ArrayOf(std::vector<T>& values) {
  return CSaveArray{static_cast<WORD>(values.size()), values.empty() ? nullptr : values.data()};
}

// How many of the first `count` pointers come before the first null one.
template <class T>
int LeadingCount(int count, const T* const* values) {
  int n = 0;
  if (values)
    while (n < count && values[n]) ++n;
  return n;
}

// The part of an optional vertex array that goes with the vertices from
// `first` on, when the array's values end after `leading` of them.
template <class T>
const T* const* FromVertex(const T* const* values, int first, int leading) {
  // Pointers after the first null must not be read, as the caller's array may end there. With
  // 66,000 leading colours, a piece starting at vertex 65,535 gets the last 465 of them; with
  // 60,000 it gets none.
  return values && first < leading ? values + first : nullptr;
}

// Every one of the first `count` pointers is there.
template <class T>
bool AllThere(int count, const T* const* values) {
  // With no elements to look at, even a null array is accepted.
  if (count == 0) return true;
  if (!values) return false;
  for (int i = 0; i < count; ++i)
    if (!values[i]) return false;
  return true;
}

}  // namespace

CRecordDev::CRecordDev(IUnknown* controlling) : identity_(controlling) {}

CRecordDev::~CRecordDev() {
  ASSERT(!brackets_.inUpdate);
  // An exception leaving a destructor would end the program, so a failed write of the end record
  // is only traced.
  try {
    Detach();
  } catch (const CException& e) {
    TRACE("threndev.dll: the end record could not be written: %s\n", e.what());
  } catch (...) {
    TRACE("threndev.dll: the end record could not be written\n");
  }
}

// ---------------------------------------------------------------------------
// IUnknown: the controlling unknown answers for the device.

HRESULT CRecordDev::QueryInterface(REFIID iid, void** object) { return identity_.QueryInterface(iid, object); }

// innerCount_ counts the references taken through the device's own interface, apart from the total
// that the controlling unknown keeps.
ULONG CRecordDev::AddRef() {
  ++innerCount_;
  return identity_.AddRef();
}

ULONG CRecordDev::Release() {
  // Counted before the release, because the members may be gone afterwards.
  --innerCount_;
  const tarn::DeviceIdentity identity = identity_;  // the release may destroy this device
  return identity.Release();
}

// ---------------------------------------------------------------------------
// States

HRESULT CRecordDev::NeedAttached() const {
  ASSERT(archive_ != nullptr);
  return archive_ ? S_OK : ITF_E_NOTATTACHED;
}

// Needs archive_ to be set, which callers ensure with their state checks: brackets open only in
// BeginUpdate on a ready device, and Detach closes them. Exceptions from the archive pass to the
// caller, so operations change the device's state only after this returns.
void CRecordDev::Write(DWORD id, Entry* entries, WORD count) {
  ASSERT(count == EntryCount(id));  // a record is written whole
  *archive_ << CSaveTable(id, count, entries);
}

// Clears all state first and writes the end record last, through a local copy of the archive
// pointer. If that write throws, the device is already detached, and a later Detach, such as the
// destructor's, does not try the archive again. Without an archive it only resets the state.
void CRecordDev::Detach() {
  CArchive* archive = archive_;
  viewport_ = RECT{0, 0, 0, 0};
  options_ = 0;
  brackets_.inUpdate = brackets_.inDraw = 0;
  sectionCounter_ = 0;
  pictureDone_ = 0;
  archive_ = nullptr;
  env_ = nullptr;
  if (archive) *archive << CSaveTable(kDetach, 0, nullptr);
}

// ---------------------------------------------------------------------------
// Attachment, options and viewport

WORD CRecordDev::DeviceKinds() { return RDX_KIND_ARCHIVE; }

// A request comes back unchanged, so no option asked for is turned down; a request of zero is
// answered with the low 24 bits set.
DWORD CRecordDev::SupportedOptions(DWORD requested) { return requested ? requested : 0xFFFFFF; }

HRESULT CRecordDev::Specific(DWORD, void*) { return ITF_E_INVALIDSPEC; }

// Every check comes before Detach, so a refused call leaves the current attachment as it was. The
// archive and the environment are kept as plain pointers without a reference taken here, so both
// must outlive the attachment.
HRESULT CRecordDev::Attach(const RenderDevAttach* descriptor) {
  ASSERT(!brackets_.inUpdate);
  if (brackets_.inUpdate) return ITF_E_INUPDATE;
  if (!descriptor || !(descriptor->flags & RDX_ATTACH_VALID)) return ITF_E_NOTATTACHED;
  // The kind must have at least one bit set and none outside those that DeviceKinds reports.
  if (descriptor->kind == 0 || (descriptor->kind & ~DeviceKinds()) != 0) return ITF_E_WRONGDEV;
  // A field of the descriptor is used only when its flag is set; env is treated the same way
  // below.
  CArchive* archive = (descriptor->flags & RDX_ATTACH_ARCHIVE) ? descriptor->archive : nullptr;
  ASSERT(archive && archive->IsStoring());
  if (!archive || !archive->IsStoring()) return E_INVALIDARG;
  // Closes the previous stream with its end record. Attaching the same archive again therefore
  // gives an end record followed by a new start record.
  Detach();
  *archive << CSaveTable(kAttach, 0, nullptr);
  // Set only once the start record is written: if that write throws, the device stays detached and
  // owes the archive no end record.
  archive_ = archive;
  // The environment is optional; without one, EntryOf writes objects whole instead of by
  // reference.
  env_ = (descriptor->flags & RDX_ATTACH_ENV) ? descriptor->env : nullptr;
  return S_OK;
}

BOOL CRecordDev::IsReady() {
  // Detach empties the viewport, so each Attach must be followed by a Viewport call with a
  // positive width and height before BeginUpdate is accepted.
  return archive_ && viewport_.right > viewport_.left && viewport_.bottom > viewport_.top;
}

DWORD CRecordDev::Options(DWORD options) {
  // Without an archive the value is kept but not recorded, and the Detach inside Attach resets it
  // to zero. Options meant for the stream must therefore be set after Attach.
  if (archive_) {
    Entry entries[] = {{EntryCode(kOptions, "options"), &options}};
    Write(kOptions, entries);
  }
  options_ = options;
  return options_;
}

HRESULT CRecordDev::Viewport(const RECT* rect) {
  ASSERT(!brackets_.inUpdate);
  if (brackets_.inUpdate) return ITF_E_INUPDATE;
  if (const HRESULT hr = NeedAttached(); hr != S_OK) return hr;
  if (!rect) return E_POINTER;
  // The entry takes the address of a variable that is not const, so the caller's rectangle is
  // copied first.
  RECT copy = *rect;
  Entry entries[] = {{EntryCode(kViewport, "rectangle"), &copy}};
  Write(kViewport, entries);
  // An empty rectangle is recorded and stored too, but leaves IsReady false.
  viewport_ = copy;
  return S_OK;
}

// ---------------------------------------------------------------------------
// Update and draw

HRESULT CRecordDev::BeginUpdate(DWORD* key, WORD a, WORD b, WORD c) {
  ASSERT(IsReady() && !brackets_.inUpdate);
  if (!IsReady()) return ITF_E_NOTATTACHED;
  if (brackets_.inUpdate) return ITF_E_INUPDATE;
  // One attachment records one picture: EndUpdate sets pictureDone_, and only Detach clears it, so
  // a second update needs a new Attach.
  if (pictureDone_) return E_FAIL;
  if (!key) return E_POINTER;
  Entry entries[] = {{EntryCode(kBeginUpdate, "value 1"), &a},
                     {EntryCode(kBeginUpdate, "value 2"), &b},
                     {EntryCode(kBeginUpdate, "value 3"), &c}};
  Write(kBeginUpdate, entries);
  // The update counts as open only after its record has been written; a throwing write leaves the
  // device outside an update.
  brackets_.inUpdate = 1;
  sectionCounter_ = 0;
  *key = UpdateKey();
  return S_OK;
}

HRESULT CRecordDev::EndUpdate(DWORD key) {
  if (const HRESULT hr = NeedUpdateNotDraw(); hr != S_OK) return hr;
  ASSERT(key == UpdateKey());
  // A wrong key is refused before anything is written, so the update stays open and can still be
  // ended with the right key.
  if (key != UpdateKey()) return ITF_E_BADKEY;
  Write(kEndUpdate);
  brackets_.inUpdate = 0;
  pictureDone_ = 1;
  return S_OK;
}

HRESULT CRecordDev::BeginDraw(DWORD* key) {
  if (const HRESULT hr = NeedUpdateNotDraw(); hr != S_OK) return hr;
  if (!key) return E_POINTER;
  Write(kBeginDraw);
  brackets_.inDraw = 1;
  *key = DrawKey();
  return S_OK;
}

HRESULT CRecordDev::EndDraw(DWORD key) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  ASSERT(key == DrawKey());
  if (key != DrawKey()) return ITF_E_BADKEY;
  Write(kEndDraw);
  // The update itself stays open, so another draw or EndUpdate can follow.
  brackets_.inDraw = 0;
  return S_OK;
}

// Belongs inside an update but outside a draw, like Camera.
HRESULT CRecordDev::Clear(const CRGBf* background) {
  if (const HRESULT hr = NeedUpdateNotDraw(); hr != S_OK) return hr;
  if (!background) return E_POINTER;
  CRGBf colour = *background;
  Entry entries[] = {{EntryCode(kClear, "background"), &colour}};
  Write(kClear, entries);
  return S_OK;
}

HRESULT CRecordDev::Camera(const CTarnCamera* camera, const CUnitV3f* axisMap) {
  if (const HRESULT hr = NeedUpdateNotDraw(); hr != S_OK) return hr;
  // Cameras have no reference form as materials, lights and grids do: the object itself goes into
  // the record, and null is allowed.
  CTarnObj* object = ObjectVariable(camera);
  // The axis map is either three vectors or, for a null pointer, an empty array.
  CSaveArray axes{static_cast<WORD>(axisMap ? 3 : 0), const_cast<CUnitV3f*>(axisMap)};
  Entry entries[] = {{EntryCode(kCamera, "camera"), &object}, {EntryCode(kCamera, "axis map"), &axes}};
  Write(kCamera, entries);
  return S_OK;
}

// Nothing is recorded; the answer only tells whether the device is ready.
HRESULT CRecordDev::RealizePalette() {
  ASSERT(IsReady());
  return IsReady() ? S_OK : ITF_E_NOTATTACHED;
}

// ---------------------------------------------------------------------------
// Groups, sections and tags

HRESULT CRecordDev::WriteText(DWORD id, const wchar_t* text) {
  // The limit is checked in UTF-16 units including the terminator, so the longest text has 65,534
  // units. Where wchar_t has 32 bits, one character outside the basic plane makes 2 units, while
  // the descriptor below counts it as one wchar_t.
  const std::size_t units = text ? plat::WideToUtf16(text).size() + 1 : 0;
  ASSERT(units <= kMaxCount);
  if (units > kMaxCount) return E_INVALIDARG;
  // Null text gives an empty array, while an empty string gives a count of 1 for its terminator,
  // so the two differ in the record.
  CSaveArray desc{static_cast<WORD>(text ? std::wcslen(text) + 1 : 0), const_cast<wchar_t*>(text)};
  // BeginGroup, EndGroup and LightTag hold the same entry.
  Entry entries[] = {{EntryCode(kBeginGroup, "name"), &desc}};
  Write(id, entries);
  return S_OK;
}

HRESULT CRecordDev::BeginGroup(const wchar_t* name) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  return WriteText(kBeginGroup, name);
}

HRESULT CRecordDev::EndGroup(const wchar_t* name) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  return WriteText(kEndGroup, name);
}

// Asks only for an attached archive, while the group calls, which use the same WriteText, need an
// open draw.
HRESULT CRecordDev::LightTag(const wchar_t* tag) {
  if (const HRESULT hr = NeedAttached(); hr != S_OK) return hr;
  return WriteText(kLightTag, tag);
}

HRESULT CRecordDev::BeginSection(DWORD* key, DWORD a, DWORD b, DWORD c, DWORD d) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  if (!key) return E_POINTER;
  // Sections are numbered from 1 within each update, as BeginUpdate resets the counter. The number
  // is both recorded and returned as the key. The counter advances only after the write, so a
  // refused call uses up no number.
  DWORD section = sectionCounter_ + 1;
  Entry entries[] = {{EntryCode(kBeginSection, "value 1"), &a},
                     {EntryCode(kBeginSection, "value 2"), &b},
                     {EntryCode(kBeginSection, "value 3"), &c},
                     {EntryCode(kBeginSection, "value 4"), &d},
                     {EntryCode(kBeginSection, "section"), &section}};
  Write(kBeginSection, entries);
  sectionCounter_ = section;
  *key = section;
  return S_OK;
}

HRESULT CRecordDev::EndSection(DWORD key) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  // The key goes into the record as given. Only a counter is kept, not a list of open sections, so
  // there is nothing here to compare it with.
  Entry entries[] = {{EntryCode(kEndSection, "key"), &key}};
  Write(kEndSection, entries);
  return S_OK;
}

// ---------------------------------------------------------------------------
// Transforms

HRESULT CRecordDev::PushAxes(const CUnitV3f* axes, WORD orientation) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  // As with the camera's axis map, the array holds three vectors or, for null axes, none.
  CSaveArray vectors{static_cast<WORD>(axes ? 3 : 0), const_cast<CUnitV3f*>(axes)};
  Entry entries[] = {{EntryCode(kPushAxes, "axes"), &vectors}, {EntryCode(kPushAxes, "orientation"), &orientation}};
  Write(kPushAxes, entries);
  return S_OK;
}

// Transform calls other than PushAxes need only an attached archive, so they can be recorded
// outside an update or a draw.
HRESULT CRecordDev::PushXfm() {
  if (const HRESULT hr = NeedAttached(); hr != S_OK) return hr;
  Write(kPushXfm);
  return S_OK;
}

HRESULT CRecordDev::PopXfm() {
  if (const HRESULT hr = NeedAttached(); hr != S_OK) return hr;
  Write(kPopXfm);
  return S_OK;
}

HRESULT CRecordDev::ConcatXfm(const CXfm4x4f* m) {
  if (const HRESULT hr = NeedAttached(); hr != S_OK) return hr;
  // Refused before the matrix is copied, as the record has no form for a missing one.
  if (!m) return E_POINTER;
  CXfm4x4f matrix = *m;
  Entry entries[] = {{EntryCode(kConcatXfm, "matrix"), &matrix}};
  Write(kConcatXfm, entries);
  return S_OK;
}

HRESULT CRecordDev::SetXfm(const CXfm4x4f* m) {
  if (const HRESULT hr = NeedAttached(); hr != S_OK) return hr;
  if (!m) return E_POINTER;
  CXfm4x4f matrix = *m;
  Entry entries[] = {{EntryCode(kSetXfm, "matrix"), &matrix}};
  Write(kSetXfm, entries);
  return S_OK;
}

// ---------------------------------------------------------------------------
// Materials, lights and grids: by reference when the attached environment
// holds that very object under its name.

template <class T>
CRecordDev::ObjectEntry CRecordDev::EntryOf(const T* object,
                                            const T* (CTarnRenderEnv::*lookup)(const CString&) const) const {
  // A null object gives a null pointer and reference 0, which the record keeps apart from a
  // reference to a named object.
  if (!object) return {};
  if (env_ && object->Name()) {
    const T* member = (env_->*lookup)(NameOf(object));
    // The lookup hands out a reference, which is given back at once. After this, member is only
    // compared as an address and not used as an object.
    if (member) member->TarnRelease();
    // The same name is not enough. If the environment holds a different object under that name, a
    // reference would lead to the wrong one, so the object is written whole.
    if (member == object) return {nullptr, object->Identity()};
  }
  return {object, 0};
}

CRecordDev::ObjectEntry CRecordDev::MaterialEntry(const CTarnMaterial* material) const {
  return EntryOf(material, &CTarnRenderEnv::MaterialGet);
}

CRecordDev::ObjectEntry CRecordDev::LightEntry(const CTarnLight* light) const {
  return EntryOf(light, &CTarnRenderEnv::LightGet);
}

CRecordDev::ObjectEntry CRecordDev::GridEntry(const CTarnGrid* grid) const {
  return EntryOf(grid, &CTarnRenderEnv::GridGet);
}

HRESULT CRecordDev::WriteMaterialCall(DWORD id, const CTarnMaterial* material) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  // At most one of the two fields is filled: an object with reference 0, or a null object with its
  // identity. Null material leaves both empty.
  ObjectEntry e = MaterialEntry(material);
  CTarnObj* object = ObjectVariable(e.object);
  // PushMaterial and SetMaterial hold the same entries.
  Entry entries[] = {{EntryCode(kPushMaterial, "material"), &object},
                     {EntryCode(kPushMaterial, "reference"), &e.reference}};
  Write(id, entries);
  return S_OK;
}

HRESULT CRecordDev::PushMaterial(const CTarnMaterial* material) { return WriteMaterialCall(kPushMaterial, material); }

HRESULT CRecordDev::SetMaterial(const CTarnMaterial* material) { return WriteMaterialCall(kSetMaterial, material); }

HRESULT CRecordDev::PopMaterial() {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  Write(kPopMaterial);
  return S_OK;
}

// The light brackets need only an attached archive, whereas AddLight needs an open draw.
HRESULT CRecordDev::BeginLights() {
  if (const HRESULT hr = NeedAttached(); hr != S_OK) return hr;
  Write(kBeginLights);
  return S_OK;
}

HRESULT CRecordDev::EndLights() {
  if (const HRESULT hr = NeedAttached(); hr != S_OK) return hr;
  Write(kEndLights);
  return S_OK;
}

HRESULT CRecordDev::AddLight(const CTarnLight* light) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  // The entry is worked out before the record is begun, so the environment's lookup is finished by
  // the time anything is written.
  ObjectEntry e = LightEntry(light);
  CTarnObj* object = ObjectVariable(e.object);
  Entry entries[] = {{EntryCode(kAddLight, "light"), &object}, {EntryCode(kAddLight, "reference"), &e.reference}};
  Write(kAddLight, entries);
  return S_OK;
}

HRESULT CRecordDev::Grid(const CTarnGrid* grid, float axisSize, const CTarnMaterial* axisMaterial,
                         const CTarnMaterial* majorMaterial, const CTarnMaterial* minorMaterial) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  ObjectEntry g = GridEntry(grid);
  // The order axis, major, minor must match the entries below and the reader's materials array.
  ObjectEntry m[3] = {MaterialEntry(axisMaterial), MaterialEntry(majorMaterial), MaterialEntry(minorMaterial)};
  // Here the grid comes first, so the object of material m[i] is objects[i + 1] while its
  // reference stays in m[i].
  CTarnObj* objects[4] = {ObjectVariable(g.object), ObjectVariable(m[0].object), ObjectVariable(m[1].object),
                          ObjectVariable(m[2].object)};
  Entry entries[] = {{EntryCode(kGrid, "grid"), &objects[0]},
                     {EntryCode(kGrid, "grid reference"), &g.reference},
                     {EntryCode(kGrid, "axis size"), &axisSize},
                     {EntryCode(kGrid, "axis material"), &objects[1]},
                     {EntryCode(kGrid, "axis material reference"), &m[0].reference},
                     {EntryCode(kGrid, "major material"), &objects[2]},
                     {EntryCode(kGrid, "major material reference"), &m[1].reference},
                     {EntryCode(kGrid, "minor material"), &objects[3]},
                     {EntryCode(kGrid, "minor material reference"), &m[2].reference}};
  Write(kGrid, entries);
  return S_OK;
}

// ---------------------------------------------------------------------------
// Primitives

HRESULT CRecordDev::WriteSplit(DWORD id, int count, const CPoint3f* const* points, const CRGBf* const* colours) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  ASSERT(count >= 0);
  if (count < 0) return E_INVALIDARG;
  // This is the usual case, including a count of zero, which still writes a record with empty
  // arrays.
  if (count <= kMaxCount) return WriteVertices(id, 0, 0, count, points, colours, nullptr, nullptr);
  ASSERT(AllThere(count, points));
  // Checked over the whole array before the first piece is written; otherwise a null pointer in a
  // later piece would leave part of the primitive in the stream.
  if (!AllThere(count, points)) return E_POINTER;
  // A polyline's pieces share their end vertices, so that the line stays whole.
  const int step = id == kPolyline ? kMaxCount - 1 : kMaxCount;
  // Found once for the whole call, so that each piece knows whether any colours are left for it.
  const int leading = LeadingCount(count, colours);
  // A polyline of 70,000 points gives vertices 0 to 65,534 and then 65,534 to 69,999, which are
  // 65,535 and 4,466 points. The same number of plain points splits into 65,535 and 4,465.
  for (int first = 0;; first += step) {
    const int n = std::min(kMaxCount, count - first);
    const HRESULT hr =
        WriteVertices(id, 0, 0, n, points + first, FromVertex(colours, first, leading), nullptr, nullptr);
    // The end is tested on the vertices covered, not on first. A polyline of 131,069 points is
    // complete after two records, where a loop running while first < count would add a third with
    // a single point.
    if (hr != S_OK || first + n == count) return hr;
  }
}

// Writes one record for points, polylines, polygons and meshes. The rows and columns matter only
// for kMesh; the other callers pass zeros. Points are required for every vertex, while colours,
// normals and extra points may be missing or end early at a null pointer.
HRESULT CRecordDev::WriteVertices(DWORD id, int rows, int columns, int count, const CPoint3f* const* points,
                                  const CRGBf* const* colours, const CUnitV3f* const* normals,
                                  const CPoint3f* const* extra) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  ASSERT(count >= 0);
  if (count < 0) return E_INVALIDARG;
  if (count > kMaxCount) {
    // Only points, polylines and lines can be split into records.
    TRACE("recording device: %d vertices are more than one record holds; the call is not recorded\n", count);
    return E_INVALIDARG;
  }
  ASSERT(AllThere(count, points));
  if (!AllThere(count, points)) return E_POINTER;
  std::vector<CPoint3f> p, x;
  std::vector<CRGBf> c;
  std::vector<CUnitV3f> n;
  // Only the copying is guarded. Nothing has been written by then, so running out of memory leaves
  // the stream unchanged.
  try {
    p = LeadingValues(count, points);
    // A shorter optional array is stored with its own smaller count, from which the reader's
    // PointOptional rebuilds the pointers and the closing null.
    c = LeadingValues(count, colours);
    n = LeadingValues(count, normals);
    x = LeadingValues(count, extra);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // These descriptors point into the four vectors above, which must live until Write returns.
  CSaveArray pa = ArrayOf(p), ca = ArrayOf(c), na = ArrayOf(n), xa = ArrayOf(x);
  if (id == kMesh) {
    WORD r = static_cast<WORD>(rows), k = static_cast<WORD>(columns);
    Entry entries[] = {{EntryCode(kMesh, "rows"), &r},     {EntryCode(kMesh, "columns"), &k},
                       {EntryCode(kMesh, "points"), &pa},  {EntryCode(kMesh, "colours"), &ca},
                       {EntryCode(kMesh, "normals"), &na}, {EntryCode(kMesh, "extra points"), &xa}};
    Write(id, entries);
  } else {
    // Points and Polyline hold the first entries of a polygon's.
    Entry entries[] = {{EntryCode(kPolygon, "points"), &pa},
                       {EntryCode(kPolygon, "colours"), &ca},
                       {EntryCode(kPolygon, "normals"), &na},
                       {EntryCode(kPolygon, "extra points"), &xa}};
    static_assert(EntryCount(kPolygon) == std::size(entries));
    // The count comes from the id's own layout, so Points and Polyline pass only the leading
    // entries of the array. This relies on the polygon layout starting with theirs.
    Write(id, entries, static_cast<WORD>(EntryCount(id)));
  }
  return S_OK;
}

HRESULT CRecordDev::WriteLines(DWORD id, int count, const CLine3f* const* lines) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  ASSERT(count >= 0);
  if (count < 0) return E_INVALIDARG;
  ASSERT(AllThere(count, lines));
  // Covers all the lines before any record is written, so a null pointer near the end cannot leave
  // some of them recorded.
  if (!AllThere(count, lines)) return E_POINTER;
  // Lines stand each on their own: more than a record holds go in several.
  if (count <= kMaxCount) return WriteLineRecord(id, count, lines);
  // Pieces do not overlap here: 70,000 lines become records of 65,535 and 4,465. The shorter loop
  // is enough, since no end vertex is shared.
  for (int first = 0; first < count; first += kMaxCount) {
    const HRESULT hr = WriteLineRecord(id, std::min(kMaxCount, count - first), lines + first);
    // Stops at the first piece that fails; the records before it stay in the stream.
    if (hr != S_OK) return hr;
  }
  return S_OK;
}

HRESULT CRecordDev::WriteLineRecord(DWORD id, int count, const CLine3f* const* lines) {
  std::vector<CLine3f> l;
  try {
    // The caller has checked that no pointer is null, so this copies exactly count lines, and
    // count fits the 16-bit array count.
    l = LeadingValues(count, lines);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  CSaveArray la = ArrayOf(l);
  // Lines and Halflines hold the same entry.
  Entry entries[] = {{EntryCode(kLines, "lines"), &la}};
  Write(id, entries);
  return S_OK;
}

// Points and polylines go through WriteSplit, so their number is not limited to one record.
HRESULT CRecordDev::Points(int count, const CPoint3f* const* points, const CRGBf* const* colours) {
  return WriteSplit(kPoints, count, points, colours);
}

HRESULT CRecordDev::Polyline(int count, const CPoint3f* const* points, const CRGBf* const* colours) {
  return WriteSplit(kPolyline, count, points, colours);
}

// Goes to WriteVertices directly, since a polygon is one closed shape that cannot be cut into
// records; more than 65,535 vertices are refused.
HRESULT CRecordDev::Polygon(int count, const CPoint3f* const* points, const CRGBf* const* colours,
                            const CUnitV3f* const* normals, const CPoint3f* const* extra) {
  return WriteVertices(kPolygon, 0, 0, count, points, colours, normals, extra);
}

HRESULT CRecordDev::Polygon2(int count, const CPoint3f* const* points, const CRGBf* const* colours,
                             const CUnitV3f* const* normals, const CPoint3f* const* extra) {
  return WriteVertices(kPolygon2, 0, 0, count, points, colours, normals, extra);
}

HRESULT CRecordDev::Mesh(int rows, int columns, const CPoint3f* const* points, const CRGBf* const* colours,
                         const CUnitV3f* const* normals, const CPoint3f* const* extra) {
  // Tested here as well as in WriteVertices, so that a call in the wrong state gets the state's
  // code even when its dimensions are wrong too.
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  // The signs are tested apart because two negative numbers give a positive product: -2 x -3 would
  // pass as 6. The product is taken in long long, as 65,536 x 65,536 does not fit an int.
  const bool sized = rows >= 0 && columns >= 0 && static_cast<long long>(rows) * columns <= kMaxCount;
  ASSERT(sized);
  if (!sized) return E_INVALIDARG;
  // Once the check above has passed, the product is at most 65,535, so multiplying as int cannot
  // overflow.
  return WriteVertices(kMesh, rows, columns, rows * columns, points, colours, normals, extra);
}

HRESULT CRecordDev::Lines(int count, const CLine3f* const* lines) { return WriteLines(kLines, count, lines); }

HRESULT CRecordDev::Halflines(int count, const CLine3f* const* lines) {
  return WriteLines(kHalflines, count, lines);
}

// Writes no record; the state is still checked first, so outside a draw the caller gets that code
// rather than E_NOTIMPL.
HRESULT CRecordDev::Reserved(DWORD) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  return E_NOTIMPL;
}

}  // namespace tcf
