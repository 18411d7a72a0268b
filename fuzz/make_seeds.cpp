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

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

Bytes Written(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
  }
  return Bytes(file.Data(), file.Data() + file.GetLength());
}

void Save(const fs::path& dir, const std::string& name, const Bytes& bytes) {
  fs::create_directories(dir);
  FILE* f = std::fopen((dir / name).string().c_str(), "wb");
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
  const Range ranges[] = {{"scalars", 0x00, 0x4e},  {"arrays", 0x50, 0x9e},  {"lists", 0xa0, 0xb0},
                          {"platform", 0xb2, 0xe2}, {"objects", 0xe4, 0xfc}, {"nested", 0xfe, 0xfe}};
  std::vector<CSaveTable::Entry> storage;
  for (const Range& r : ranges) {
    const CSaveTable subset = full->Subset(r.lo, r.hi, storage);
    Save(dir, r.name, Written([&](CArchive& ar) { ar << subset; }));
  }
  // A stream: a record of another identifier, then two every-kind records
  // whose platform objects refer back to the first one's.
  Save(dir, "stream", Written([&](CArchive& ar) {
         DWORD v = 1;
         CSaveTable::Entry other[] = {{SaveCode(0x06, 1), &v}};
         ar << CSaveTable(0x80000400, 1, other);
         ar << full->Table();
         ar << flat->Table();
       }));
}

void ArchiveSeeds(const fs::path& dir) {
  using namespace tarn_fuzz;
  auto program = [&](const std::string& name, const std::vector<BYTE>& ops) {
    std::vector<std::unique_ptr<CObject>> keep;
    Bytes seed;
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
  auto text = [](BYTE first, const std::string& s) {
    Bytes seed{first};
    seed.insert(seed.end(), s.begin(), s.end());
    return seed;
  };
  Save(root / "scp3d_getstring_fuzz", "lines", text(16, "first line\r\nsecond\n\nlast"));
  Save(root / "scp3d_getstring_fuzz", "long_line", text(3, std::string(200, 'x') + "\n"));
  Save(root / "scp3d_parse_fuzz", "tokens", text(8, "  move 1.5 -2 \"a b\"\tend"));
  const char* lengths[] = {"12.5", "3' 4 1/2\"", "-0.25 m", "1e3 mm", "7 ft"};
  for (std::size_t i = 0; i < std::size(lengths); ++i) {
    Bytes seed = text(static_cast<BYTE>(i), lengths[i]);
    seed.insert(seed.begin() + 1, 3);  // the number of places
    Save(root / "scp3d_linear_in_fuzz", "length_" + std::to_string(i), seed);
  }
}

void FileSeeds(const fs::path& dir) {
  std::mt19937 random(7);
  for (int i = 0; i < 8; ++i) {
    Bytes seed(static_cast<std::size_t>(16 << i));
    for (BYTE& b : seed) b = static_cast<BYTE>(random());
    Save(dir, "random_" + std::to_string(i), seed);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds DIR\n");
    return 2;
  }
  tarn_fuzz::Initialize();
  const fs::path root = argv[1];
  SaveTableSeeds(root / "save_tbl_fuzz");
  ArchiveSeeds(root / "archive_fuzz");
  FileSeeds(root / "file_fuzz");
  TextSeeds(root);
  return 0;
}
