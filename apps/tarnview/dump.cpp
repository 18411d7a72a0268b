// tarnview dump: each record of the T3D stream read with the entries of its
// kind and listed with its main values (counts, colours, names, references),
// then the environment between the markers that follow the stream.
#include "dump.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>

#include "input.h"
#include "plat/afx.h"
#include "plat/text.h"
#include "tarn/camera.h"
#include "tarn/grid.h"
#include "tarn/light.h"
#include "tarn/material.h"
#include "tarn/rendenv.h"
#include "tarn/save_tbl.h"
#include "tarn/t3d_stream.h"

namespace tarnview {

namespace {

using Entry = CSaveTable::Entry;
using namespace t3d;

// Text built from bounded printf-style pieces.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Reads a T3D stream record by record and prints one line for each, then lists the environment if
// one follows. DumpStream finds each record's kind and has Describe read it, or skips it when the
// kind is unknown; DumpEnvironment goes on from where the archive then stands, so the two must run
// in that order. Damage is thrown as a Problem, which ListT3d turns into false and a text, and
// RunDump into an error line and an exit code. Without an output file the same reading is done as
// a check that prints nothing.
std::string Format(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  // Cuts longer text to 255 characters and still terminates it. Quoted names, whose length the
  // input sets, are joined with + and so are not cut.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

std::string Quoted(const wchar_t* text) {
  // Written without quotation marks, so a missing name differs from an object that is really
  // called "unnamed".
  if (!text) return "unnamed";
  std::string quoted = "\"";
  quoted += plat::WideToUtf8(text);
  quoted += '"';
  return quoted;
}

// An array entry's buffer, allocated by the reader.
struct Array {
  Array() = default;
  // Runs on every way out of a reader, also when an exception ends a record half read.
  ~Array() { CSaveTable::FreeArray(desc.elements); }
  // Two copies would free the same buffer.
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;
  // A count without a buffer is taken as 0, so callers that test Count() first do not touch a null
  // pointer.
  int Count() const { return desc.elements ? desc.count : 0; }
  CSaveArray desc;
};

// An object entry's variable, and the object read into it.
struct Object {
  Object() = default;
  ~Object() { delete object; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  // Owned here once the reader has set it; while it is null, the destructor's delete does nothing.
  CTarnObj* object = nullptr;
};

// An object held in full (its name), by reference, or not at all.
std::string ObjectText(const Object& o, DWORD reference) {
  // The cast gives null for a missing object and also for one without a name, and both fall
  // through to the reference. A reference of 26 is shown as "ref 0x0000001A".
  if (const auto* named = dynamic_cast<const CTarnNamedObj*>(o.object)) return Quoted(named->Name());
  if (reference) return Format("ref 0x%08X", reference);
  return "none";
}

// The entries hold addresses of the caller's variables, which must outlive this call. A variable
// that the read leaves alone keeps its starting value, and that is what gets listed.
void Read(CArchive& ar, DWORD id, std::initializer_list<Entry> entries) {
  std::vector<Entry> table(entries);
  ar >> CSaveTable(id, static_cast<WORD>(table.size()), table.data());
}

std::string Vertices(CArchive& ar, DWORD id) {
  Array points, colours, normals, extra;
  // Two WORDs can multiply to 65535 * 65535 = 4294836225, more than a 32-bit int holds, so the
  // check below widens them first. A mesh of 3 rows and 4 columns needs at least 12 points to pass
  // it.
  WORD rows = 0, columns = 0;
  if (id == kMesh) {
    Read(ar, id,
         {{EntryCode(kMesh, "rows"), &rows},
          {EntryCode(kMesh, "columns"), &columns},
          {EntryCode(kMesh, "points"), &points.desc},
          {EntryCode(kMesh, "colours"), &colours.desc},
          {EntryCode(kMesh, "normals"), &normals.desc},
          {EntryCode(kMesh, "extra points"), &extra.desc}});
  } else {
    // Points and Polyline hold the first entries of a polygon's.
    Read(ar, id,
         {{EntryCode(kPolygon, "points"), &points.desc},
          {EntryCode(kPolygon, "colours"), &colours.desc},
          {EntryCode(kPolygon, "normals"), &normals.desc},
          {EntryCode(kPolygon, "extra points"), &extra.desc}});
  }
  // A mesh draws rows x columns of the points: a file that has fewer is damaged.
  if (id == kMesh && static_cast<long long>(rows) * columns > points.Count())
    AfxThrowArchiveException(CArchiveException::none);
  std::string text = id == kMesh ? Format("rows %u, columns %u, ", rows, columns) : "";
  text += Format("points %d, colours %d", points.Count(), colours.Count());
  // Points and polylines are listed without these two counts, although the table above asks for
  // them for every kind.
  if (id == kPolygon || id == kPolygon2 || id == kMesh)
    text += Format(", normals %d, extra points %d", normals.Count(), extra.Count());
  return text;
}

std::string GridText(CArchive& ar) {
  Object grid, m[3];
  // refs[0] belongs to the grid, so the reference of material m[i] is refs[i + 1].
  DWORD refs[4] = {};
  float size = 0;
  Read(ar, kGrid,
       {{EntryCode(kGrid, "grid"), &grid.object},
        {EntryCode(kGrid, "grid reference"), &refs[0]},
        {EntryCode(kGrid, "axis size"), &size},
        {EntryCode(kGrid, "axis material"), &m[0].object},
        {EntryCode(kGrid, "axis material reference"), &refs[1]},
        {EntryCode(kGrid, "major material"), &m[1].object},
        {EntryCode(kGrid, "major material reference"), &refs[2]},
        {EntryCode(kGrid, "minor material"), &m[2].object},
        {EntryCode(kGrid, "minor material reference"), &refs[3]}});
  return "grid " + ObjectText(grid, refs[0]) + Format(", axis size %g, materials ", size) +
         ObjectText(m[0], refs[1]) + ", " + ObjectText(m[1], refs[2]) + ", " + ObjectText(m[2], refs[3]);
}

// The main values of the record `id` at the archive's position, which it
// reads; empty for records without entries.
std::string Describe(CArchive& ar, DWORD id) {
  // Each case has to read its record to the end, because DumpStream looks for the next record
  // right where this returns. Kinds with the same layout share a case and the entry codes of one
  // of them.
  switch (id) {
    case kOptions: {
      DWORD options = 0;
      Read(ar, id, {{EntryCode(kOptions, "options"), &options}});
      return Format("options 0x%06X", options);
    }
    case kViewport: {
      RECT r{0, 0, 0, 0};
      Read(ar, id, {{EntryCode(kViewport, "rectangle"), &r}});
      return Format("rect (%d, %d, %d, %d)", r.left, r.top, r.right, r.bottom);
    }
    case kBeginUpdate: {
      WORD v[3] = {1, 1, 0};
      Read(ar, id,
           {{EntryCode(kBeginUpdate, "value 1"), &v[0]},
            {EntryCode(kBeginUpdate, "value 2"), &v[1]},
            {EntryCode(kBeginUpdate, "value 3"), &v[2]}});
      return Format("values %u %u %u", v[0], v[1], v[2]);
    }
    case kClear: {
      CRGBf c(1, 1, 1);
      Read(ar, id, {{EntryCode(kClear, "background"), &c}});
      return Format("colour (%g, %g, %g)", c.r, c.g, c.b);
    }
    case kCamera: {
      Object camera;
      Array axes;
      Read(ar, id, {{EntryCode(kCamera, "camera"), &camera.object}, {EntryCode(kCamera, "axis map"), &axes.desc}});
      // No reference is read for a camera, so 0 is passed and a record without the object says
      // "none".
      return "camera " + ObjectText(camera, 0) + Format(", axis map %d vectors", axes.Count());
    }
    case kBeginGroup: case kEndGroup: case kLightTag: {
      Array text;
      Read(ar, id, {{EntryCode(kBeginGroup, "name"), &text.desc}});
      // Testing the count first keeps a null buffer from reaching Quoted, which would call it
      // "unnamed".
      return text.Count() ? Quoted(static_cast<const wchar_t*>(text.desc.elements)) : "no text";
    }
    case kBeginSection: {
      DWORD v[5] = {};
      Read(ar, id,
           {{EntryCode(kBeginSection, "value 1"), &v[0]},
            {EntryCode(kBeginSection, "value 2"), &v[1]},
            {EntryCode(kBeginSection, "value 3"), &v[2]},
            {EntryCode(kBeginSection, "value 4"), &v[3]},
            {EntryCode(kBeginSection, "section"), &v[4]}});
      return Format("section %u, values %u %u %u %u", v[4], v[0], v[1], v[2], v[3]);
    }
    case kEndSection: {
      DWORD key = 0;
      Read(ar, id, {{EntryCode(kEndSection, "key"), &key}});
      return Format("key %u", key);
    }
    case kConcatXfm: case kSetXfm: {
      CXfm4x4f m;
      Read(ar, id, {{EntryCode(kConcatXfm, "matrix"), &m}});
      // The fourth row holds the translation; the matrix's other rows are not listed.
      return Format("translation (%g, %g, %g)", m[3].x, m[3].y, m[3].z);
    }
    case kPushAxes: {
      Array axes;
      WORD orientation = 0;
      Read(ar, id, {{EntryCode(kPushAxes, "axes"), &axes.desc}, {EntryCode(kPushAxes, "orientation"), &orientation}});
      return Format("axes %d, orientation %u", axes.Count(), orientation);
    }
    case kPushMaterial: case kSetMaterial: case kAddLight: {
      Object object;
      DWORD reference = 0;
      // Materials and lights differ only in their entry codes, so one flag picks both the codes
      // and the word printed.
      const bool light = id == kAddLight;
      Read(ar, id,
           {{light ? EntryCode(kAddLight, "light") : EntryCode(kPushMaterial, "material"), &object.object},
            {light ? EntryCode(kAddLight, "reference") : EntryCode(kPushMaterial, "reference"), &reference}});
      return (light ? "light " : "material ") + ObjectText(object, reference);
    }
    case kGrid:
      return GridText(ar);
    case kPoints: case kPolyline: case kPolygon: case kPolygon2: case kMesh:
      return Vertices(ar, id);
    case kLines: case kHalflines: {
      Array lines;
      Read(ar, id, {{EntryCode(kLines, "lines"), &lines.desc}});
      return Format("lines %d", lines.Count());
    }
    default:
      // Reads the record with an empty table, which moves the archive past it. A kind that
      // RecordName knows but that has no case above also comes here.
      ar >> CSaveTable(id, 0, nullptr);
      return {};
  }
}

// One collection of the environment by its members' names.
template <class T>
void ListCollection(std::FILE* out, const char* title, const CTarnRenderEnv& env,
                    const T* (CTarnRenderEnv::*next)(void*&) const) {
  std::string names;
  int count = 0;
  // Null both starts the walk and marks its end, which is why the loop tests it only after the
  // first step.
  void* pos = nullptr;
  do {
    const T* member = (env.*next)(pos);
    // An empty collection ends here on the first step and is listed with a count of 0.
    if (!member) break;
    // The first name follows a space and later ones a comma: two materials give: materials 2: "red
    // plastic", "gold".
    names += (count++ ? ", " : " ") + Quoted(member->Name());
    // Gives back the reference that came with the member; its name has been copied by then.
    member->TarnRelease();
  } while (pos);
  std::fprintf(out, "  %s %d:%s\n", title, count, names.c_str());
}

// The problem that ends a dump.
struct Problem {
  std::string what;
};

// Problem has no base class, so one thrown inside a try block passes the handlers for archive
// exceptions and reaches ListT3d with its text unchanged.
[[noreturn]] void Fail(std::string what) { throw Problem{std::move(what)}; }

// Lists the records of the stream on `out` (when given); the archive is left
// after its end record.
void DumpStream(CArchive& ar, std::FILE* out) {
  DWORD id = 0;
  if (!CSaveTable::GetId(ar, id)) Fail("not a T3D stream (it does not start with a record)");
  // Only the kind is checked here; the loop below reads and lists this first record like the
  // others.
  if (id != kAttach) Fail(Format("not a T3D stream (its first record is 0x%08X)", id));
  for (;;) {
    // Taken before the record is touched, so that messages name the offset where it starts.
    const ULONGLONG at = ar.Tell();
    if (!CSaveTable::GetId(ar, id)) {
      // Tells a stream that stops at the end of the file from bytes in its middle that are no
      // record.
      if (at >= ar.GetFile()->GetLength()) Fail("damaged: the stream ends without its end record");
      Fail(Format("damaged: no record at offset %llu", static_cast<unsigned long long>(at)));
    }
    const char* name = RecordName(id);
    std::string details;
    try {
      if (name) {
        // Only kinds with a name are read in detail. An unknown kind is skipped whole and still
        // listed, so it does not end the dump.
        details = Describe(ar, id);
      } else if (!CSaveTable::Skip(ar)) {
        Fail(Format("damaged: record 0x%08X at offset %llu runs past the end of the file", id,
                    static_cast<unsigned long long>(at)));
      }
    } catch (const CArchiveException& e) {
      // The mesh check in Vertices also ends up here, and so gets its record's name and offset.
      Fail(Format("damaged: record 0x%08X%s%s at offset %llu: %s", id, name ? " " : "", name ? name : "",
                  static_cast<unsigned long long>(at), e.what()));
    }
    if (out)
      std::fprintf(out, "0x%08X %s%s%s\n", id, name ? name : "(unknown record)", details.empty() ? "" : " ",
                   details.c_str());
    // The end record is the only normal way out, and it has already been read and listed at this
    // point.
    if (id == kDetach) return;
  }
}

// Lists the environment between the markers that may follow the stream on
// `out` (when given).
void DumpEnvironment(CArchive& ar, std::FILE* out) {
  DWORD id = 0;
  // A stream without an environment is complete, so this returns without a problem, whether the
  // file ends here or goes on with some other record.
  if (!CSaveTable::GetId(ar, id) || id != kEnvStart) return;
  // Passes the start marker, so that `at` and Serialize both begin at the environment's body.
  CSaveTable::Skip(ar);
  const ULONGLONG at = ar.Tell();
  CTarnRenderEnv env;
  try {
    env.Serialize(ar);
  } catch (const CArchiveException&) {
    Fail(Format("damaged: the environment at offset %llu", static_cast<unsigned long long>(at)));
  }
  if (out) {
    std::fprintf(out, "environment\n");
    ListCollection(out, "materials", env, &CTarnRenderEnv::MaterialNext);
    ListCollection(out, "lights", env, &CTarnRenderEnv::LightNext);
    ListCollection(out, "cameras", env, &CTarnRenderEnv::CameraNext);
    ListCollection(out, "grids", env, &CTarnRenderEnv::GridNext);
  }
  // Records that a later writer put after the body come before the end marker.
  for (;;) {
    if (!CSaveTable::GetId(ar, id)) Fail("damaged: the environment has no end marker");
    // GetId has only told the kind; the marker itself is read after the loop.
    if (id == kEnvEnd) break;
    if (!CSaveTable::Skip(ar)) Fail("damaged: a record after the environment runs past the end of the file");
  }
  // The end marker is a whole record, its terminator included.
  const ULONGLONG marker = ar.Tell();
  try {
    ar >> CSaveTable(kEnvEnd, 0, nullptr);
  } catch (const CArchiveException&) {
    Fail(Format("damaged: the environment's end marker at offset %llu has no terminator",
                static_cast<unsigned long long>(marker)));
  }
}

}  // namespace

// Leaves `problem` alone on success. After a failure, the lines of the records before the damage
// have already gone to `out`.
bool ListT3d(CArchive& ar, std::FILE* out, std::string& problem) {
  try {
    DumpStream(ar, out);
    DumpEnvironment(ar, out);
  } catch (const Problem& p) {
    problem = p.what;
    return false;
  } catch (const CException& e) {
    // Takes the library exceptions that were not turned into a Problem on the way.
    problem = "damaged: " + e.GetErrorMessage();
    return false;
  }
  return true;
}

int RunDump(const Arguments& args, const Streams& streams) {
  // Parse has made sure of this element, since dump's file argument is not in brackets.
  const std::string& path = args.files[0];
  std::string problem;
  std::unique_ptr<CFile> file = OpenInput(path, problem);
  bool listed = false;
  if (file) {
    // The inner block ends the archive while the file it reads from still exists.
    CArchive ar(file.get(), CArchive::load);
    listed = ListT3d(ar, streams.out, problem);
  }
  if (!listed) {
    // Sends the listed records out first, so that they stand before the error line when both
    // streams go to the same place.
    std::fflush(streams.out);
    std::fprintf(streams.err, "tarnview: %s: %s\n", path.c_str(), problem.c_str());
    return kExitFailed;
  }
  // Output is buffered, so a full disk may show up only at this flush; ferror also finds a write
  // that failed earlier.
  if (std::fflush(streams.out) != 0 || std::ferror(streams.out)) {
    std::fprintf(streams.err, "tarnview: standard output: cannot be written: %s\n", std::strerror(errno));
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace tarnview
