// Writes the seed corpora of the fuzz targets from valid fixtures:
//   make_seeds DIR
// creates DIR/<target>/ for each target and writes its seeds there.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "archive_ops.h"
#include "fuzz_support.h"
#include "t3d_seeds.h"
#include "tarn/camera.h"
#include "tarn/grid.h"
#include "tarn/light.h"
#include "tarn/material.h"
#include "tarn/rendenv.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

// Runs the callback on a storing archive over a memory file and returns the bytes it produced. The
// other seed writers that serialize objects pass through here, so a callback only has to write
// into the archive it is given.
Bytes Written(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    // Closing flushes what the archive still buffers into the memory file; without it the copy
    // below could miss the end of the content.
    ar.Close();
  }
  // The bytes are copied out because the memory file and its buffer go away on return.
  return Bytes(file.Data(), file.Data() + file.GetLength());
}

// Creates the directory when needed and replaces an existing file of the same name. A failure ends
// the whole program with status 1, so callers have no result to check.
void Save(const fs::path& dir, const std::string& name, const Bytes& bytes) {
  fs::create_directories(dir);
  FILE* f = std::fopen((dir / name).string().c_str(), "wb");
  // The tests run in this order: open, full write, close. The close counts too, since buffered
  // data may fail to reach the disk only then. An empty seed passes, as zero bytes written equals
  // its size.
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "make_seeds: cannot write %s\n", (dir / name).string().c_str());
    std::exit(1);
  }
}

void SaveTableSeeds(const fs::path& dir) {
  using tarn_fuzz::AllKinds;
  auto full = AllKinds::ForWriting(2);
  Save(dir, "all_kinds", Written([&](CArchive& ar) { ar << full->Table(); }));
  auto flat = AllKinds::ForWriting(0);
  Save(dir, "all_kinds_flat", Written([&](CArchive& ar) { ar << flat->Table(); }));
  struct Range {
    const char* name;
    unsigned lo, hi;
  };
  // The bounds are the entry codes handed to Subset. Ranges may overlap: values_and_arrays takes
  // in all of scalars and part of arrays.
  const Range ranges[] = {{"scalars", 0x00, 0x4e},  {"arrays", 0x50, 0x9e},  {"lists", 0xa0, 0xb0},
                          {"platform", 0xb2, 0xe2}, {"objects", 0xe4, 0xfc}, {"nested", 0xfe, 0xfe},
                          // Records of values and arrays only, which are read in one piece.
                          {"values_and_arrays", 0x00, 0x6a}, {"arrays_after_strings", 0x6e, 0x9e}};
  // Declared outside the loop so that it outlives each subset and the write that uses it.
  std::vector<CSaveTable::Entry> storage;
  for (const Range& r : ranges) {
    const CSaveTable subset = full->Subset(r.lo, r.hi, storage);
    Save(dir, r.name, Written([&](CArchive& ar) { ar << subset; }));
  }
  // A stream: a record of another identifier, then two every-kind records
  // whose platform objects refer back to the first one's.
  Save(dir, "stream", Written([&](CArchive& ar) {
         DWORD v = 1;
         // The entry holds the address of v, so v has to stay alive until the record is written on
         // the next line.
         CSaveTable::Entry other[] = {{SaveCode(0x06, 1), &v}};
         ar << CSaveTable(0x80000400, 1, other);
         ar << full->Table();
         ar << flat->Table();
       }));
}

void ArchiveSeeds(const fs::path& dir) {
  using namespace tarn_fuzz;
  // Builds one seed: the number of operations, the operation codes, then the archive content those
  // operations write. A program of six operations starts with the byte 6, followed by six codes.
  auto program = [&](const std::string& name, const std::vector<BYTE>& ops) {
    // Passed to every WriteOp call and declared before Written runs, so what it owns lives until
    // the archive is closed.
    std::vector<std::unique_ptr<CObject>> keep;
    Bytes seed;
    // The count takes one byte, so a program may have at most 255 operations; a longer one would
    // wrap.
    seed.push_back(static_cast<BYTE>(ops.size()));
    seed.insert(seed.end(), ops.begin(), ops.end());
    const Bytes content = Written([&](CArchive& ar) {
      for (std::size_t i = 0; i < ops.size(); ++i) WriteOp(ar, ops[i], static_cast<int>(i), keep);
    });
    seed.insert(seed.end(), content.begin(), content.end());
    Save(dir, name, seed);
  };
  std::vector<BYTE> every;
  for (BYTE op = 0; op < kOpCount; ++op)
    if (op != kOpRewind) every.push_back(op);
  program("every_op", every);
  every.push_back(kOpFlush);  // an odd count: the small buffer
  program("every_op_small_buffer", every);
  program("objects", {kOpObject, kOpObjectArray, kOpShape, kOpObject, kOpShape, kOpObList});
  program("strings", {kOpString, kOpString, kOpStringArray, kOpStringList, kOpString, kOpByte});
}

// The support library's readers: a first byte that the targets take as a
// setting (buffer size, token count, units), then text.
void TextSeeds(const fs::path& root) {
  // The braces make a vector of one element holding the value of first, not a vector of that many
  // bytes.
  auto text = [](BYTE first, const std::string& s) {
    Bytes seed{first};
    seed.insert(seed.end(), s.begin(), s.end());
    return seed;
  };
  // The target takes 1 + 16 % 64, a buffer of 17 bytes, so each of these lines fits.
  Save(root / "scp3d_getstring_fuzz", "lines", text(16, "first line\r\nsecond\n\nlast"));
  // Here the buffer is 1 + 3 % 64 = 4 bytes, so the 200 characters have to be read in many pieces.
  Save(root / "scp3d_getstring_fuzz", "long_line", text(3, std::string(200, 'x') + "\n"));
  // The target allows 1 + 8 % 16 = 9 tokens for this line.
  Save(root / "scp3d_parse_fuzz", "tokens", text(8, "  move 1.5 -2 \"a b\"\tend"));
  const char* lengths[] = {"12.5", "3' 4 1/2\"", "-0.25 m", "1e3 mm", "7 ft"};
  for (std::size_t i = 0; i < std::size(lengths); ++i) {
    Bytes seed = text(static_cast<BYTE>(i), lengths[i]);
    // Goes in after the units byte and before the text, because the target reads its text from the
    // third byte. The first seed is thus 0, 3, then "12.5", read with units 1 + 0 % 9 = 1.
    seed.insert(seed.begin() + 1, 3);  // the number of places
    Save(root / "scp3d_linear_in_fuzz", "length_" + std::to_string(i), seed);
  }
}

// Classes of records the library does not define: their records are followed
// by a fallback record of a library class.
class ForeignScalar : public CTarnScalarConst {
 public:
  static constexpr GUID kGuid = {0x7A11F00D, 0x0010, 0x0002, {3, 4, 5, 6, 7, 8, 9, 11}};
  ForeignScalar() : CTarnScalarConst(0.125f, 0.5f) {}
  const GUID& Guid() const override { return kGuid; }
};

class ForeignMaterial : public CTarnMaterial {
 public:
  static constexpr GUID kGuid = {0x7A11F00D, 0x0011, 0x0002, {3, 4, 5, 6, 7, 8, 9, 12}};
  const GUID& Guid() const override { return kGuid; }
};

// The family's number as the first byte, then the records.
Bytes FamilySeed(int family, const std::function<void(CArchive&)>& write) {
  Bytes seed{static_cast<BYTE>(family)};
  const Bytes records = Written(write);
  seed.insert(seed.end(), records.begin(), records.end());
  return seed;
}

void FamilySeeds(const fs::path& dir) {
  // Saves two seeds for a family: one with the first object alone, and one with the changed object
  // followed by the first, so that a reader meets the default values after different ones.
  auto both = [&](int family, const char* name, const CTarnObj& first, const CTarnObj& changed) {
    Save(dir, std::string(name) + "_default", FamilySeed(family, [&](CArchive& ar) { first.TWriteObj(ar); }));
    Save(dir, std::string(name) + "_changed", FamilySeed(family, [&](CArchive& ar) {
           changed.TWriteObj(ar);
           first.TWriteObj(ar);
         }));
  };
  both(CSaveTable::kColorSpec, "colour", CTarnColorConst(), CTarnColorConst(0.25f, 0.5f, 0.75f));
  both(CSaveTable::kScalarSpec, "scalar", CTarnScalarConst(), CTarnScalarConst(0.25f, 0.5f));
  Save(dir, "scalar_mapped", FamilySeed(CSaveTable::kScalarSpec, [](CArchive& ar) {
         CTarnScalarMapped().TWriteObj(ar);
         CTarnScalarComposite().TWriteObj(ar);
       }));
  Save(dir, "colour_mapped", FamilySeed(CSaveTable::kColorSpec, [](CArchive& ar) {
         CTarnColorMapped().TWriteObj(ar);
         CTarnColorComposite().TWriteObj(ar);
       }));
  CTarnGridLine line, line2;
  // Only the values set here differ between the pair; the pairs below are built the same way.
  line2.MinorIncs(4);
  line2.MajorSpacing(2.5f);
  both(CSaveTable::kGridLine, "grid_line", line, line2);
  CTarnGridPlane plane, plane2;
  plane2.MinX(-3.0f);
  plane2.MaxY(7.0f);
  both(CSaveTable::kGridPlane, "grid_plane", plane, plane2);
  CTarnLight light, light2;
  light2.Name("lamp");
  light2.Dimmer(0.5f);
  both(CSaveTable::kLight, "light", light, light2);
  CTarnMaterial material, material2;
  material2.Name("red");
  material2.FaceColor(CRGBf(0.75f, 0.25f, 0.0f));
  both(CSaveTable::kMaterial, "material", material, material2);
  CTarnGrid grid, grid2;
  grid2.Name("plan");
  grid2.GridSensitivity(0.25f);
  both(CSaveTable::kGrid, "grid", grid, grid2);
  CTarnCamera camera, camera2;
  camera2.Name("front");
  camera2.Width(12.0f);
  both(CSaveTable::kCamera, "camera", camera, camera2);
  // Records of a subclass, each followed by its fallback.
  Save(dir, "scalar_foreign", FamilySeed(CSaveTable::kScalarSpec, [](CArchive& ar) { ForeignScalar().TWriteObj(ar); }));
  ForeignMaterial foreign;
  foreign.Name("foreign");
  Save(dir, "material_foreign", FamilySeed(CSaveTable::kMaterial, [&](CArchive& ar) { foreign.TWriteObj(ar); }));
}

void RenderEnvSeeds(const fs::path& dir) {
  {
    CTarnRenderEnv env;
    Save(dir, "default", Written([&](CArchive& ar) { env.Serialize(ar); }));
  }
  CTarnRenderEnv env;
  // Gives up the reference that each New call returns, and accepts null. The members seed below
  // relies on the environment holding its members by itself after that.
  auto drop = [](const CTarnObj* object) {
    if (object) object->TarnRelease();
  };
  drop(env.MaterialNew(CString("steel")));
  drop(env.MaterialNew(CString("glass")));
  drop(env.CameraNew(CString("front")));
  drop(env.CameraNew(CString("top")));
  drop(env.LightNew(CString("sun")));
  drop(env.LightNew(CString("lamp")));
  drop(env.GridNew(CString("plan")));
  env.Background(CRGBf(0.25f, 0.5f, 0.75f), FALSE, nullptr);
  env.DataSpace(20.0f, FALSE, FALSE, FALSE, nullptr);
  Save(dir, "members", Written([&](CArchive& ar) { env.Serialize(ar); }));
}

// The first byte: the reader (bits 0-1: angle, CAngle, FloatIn, three-decimal
// exchange), the angle type (bits 2-3) and the places (bits 4-7).
void TextsSeeds(const fs::path& dir) {
  // Some literals are split after \xB0 because a hex escape takes in every hex digit that follows;
  // joined, the 3 of 30 would become part of the escape.
  const char* texts[] = {"12.50\xC2\xB0", "10\xC2\xB0" "30'0\"", "-0.5", "1e30", "3.14159r", "3.14159rad",
                         "45d30'15\"", "45deg", "-0\xC2\xB0" "30'", "90'", "30\"", "  7.25", "1.2.3",
                         "abc", "", "-", ".5", "12x", "99999999999999999999999999999999999999999999"};
  int n = 0;
  for (const char* t : texts) {
    for (BYTE reader = 0; reader < 4; ++reader) {
      // For n = 5 and reader 2 this gives 2 | 2 << 2 | 5 << 4 = 90. The largest value, 3 | 2 << 2
      // | 9 << 4 = 155, still fits a byte.
      const BYTE setting = static_cast<BYTE>(reader | ((n % 3) << 2) | ((n % 10) << 4));
      Bytes seed{setting};
      seed.insert(seed.end(), t, t + std::char_traits<char>::length(t));
      Save(dir, "text_" + std::to_string(n) + "_" + std::to_string(reader), seed);
    }
    ++n;
  }
}

void FileSeeds(const fs::path& dir) {
  // The fixed seed makes every run write the same files, as the standard defines this generator's
  // sequence.
  std::mt19937 random(7);
  for (int i = 0; i < 8; ++i) {
    // Sizes double from 16 bytes at i = 0 to 2048 at i = 7.
    Bytes seed(static_cast<std::size_t>(16 << i));
    for (BYTE& b : seed) b = static_cast<BYTE>(random());
    Save(dir, "random_" + std::to_string(i), seed);
  }
}

// The T3D streams, recorded through the recording device (t3d_seeds.cpp).
void T3dDbSeeds(const fs::path& dir) {
  for (const tarn_fuzz::NamedSeed& seed : tarn_fuzz::T3dStreamSeeds()) Save(dir, seed.name, seed.bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds DIR\n");
    return 2;
  }
  // Runs before any seed writer builds a library object.
  tarn_fuzz::Initialize();
  const fs::path root = argv[1];
  SaveTableSeeds(root / "save_tbl_fuzz");
  ArchiveSeeds(root / "archive_fuzz");
  FileSeeds(root / "file_fuzz");
  // Gets the root itself, since its seeds go to the directories of three targets.
  TextSeeds(root);
  FamilySeeds(root / "family_fuzz");
  RenderEnvSeeds(root / "rendenv_fuzz");
  TextsSeeds(root / "texts_fuzz");
  T3dDbSeeds(root / "t3d_db_fuzz");
  return 0;
}
