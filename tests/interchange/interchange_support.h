// Helpers of the interchange tests: tarnview and Assimp's own tool run as
// programs, the counts that tool reports, the drawing calls of a T3D file
// counted through a device that only counts, and the share of a picture
// that differs from its background.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../common/temp_file.h"
#include "plat/afx.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"
#include "tarn/save_tbl.h"
#include "tarn/t3d_db.h"
#include "tarn/t3d_stream.h"

namespace interchange_test {

using tarn_test::TempPath;

inline std::string Model(const std::string& relative) { return std::string(TARN_TEST_MODELS) + "/" + relative; }

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool Exists(const std::string& path) { return std::ifstream(path).good(); }

struct ProgramRun {
  int code = -1;
  std::string out;
  std::string err;
};

inline ProgramRun Run(const std::string& command) {
  TempPath out("run-out"), err("run-err");
  const int status = std::system((command + " >" + Quote(out.c_str()) + " 2>" + Quote(err.c_str())).c_str());
  ProgramRun run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadText(out.c_str());
  run.err = ReadText(err.c_str());
  return run;
}

// tarnview with the build's registry file, which names both device modules.
inline ProgramRun Tarnview(const std::string& arguments) {
  return Run(std::string("TARN_REGISTRY=") + Quote(TARN_BUILD_REGISTRY) + " " + Quote(TARNVIEW) + " " + arguments);
}

// What `assimp info -r` (a raw import, no post-processing) reports.
struct AssimpInfo {
  bool read = false;
  long meshes = -1;
  long vertices = -1;
  long faces = -1;
};

inline AssimpInfo Info(const std::string& path) {
  const ProgramRun run = Run("assimp info " + Quote(path) + " -r -s");
  AssimpInfo info;
  info.read = run.code == 0;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    auto value = [&](const char* key, long& into) {
      if (line.rfind(key, 0) == 0) into = std::strtol(line.c_str() + std::string(key).size(), nullptr, 10);
    };
    value("Meshes:", info.meshes);
    value("Vertices:", info.vertices);
    value("Faces:", info.faces);
  }
  return info;
}

// A device that counts the calls of a played T3D stream and sums the four
// values of its sections (mesh index, vertices, faces, faces dropped). A
// mesh that several nodes draw is counted once: the sums and the calls are
// those of the first section of each mesh index.
class CountingDevice : public CRenderDevNull {
 public:
  long polygons = 0, polylines = 0, points = 0, sections = 0;
  long corners = 0;  // points of all polygons
  long sectionVertices = 0, sectionFaces = 0, sectionDropped = 0;
  long materials = 0, lights = 0, pushes = 0, pops = 0;
  long allPolygons = 0;  // Polygon calls in every section, repeated meshes included
  long splitFaces = 0;   // faces drawn as triangles

  WORD DeviceKinds() override { return RDX_KIND_ARCHIVE; }
  HRESULT Specific(DWORD, void*) override { return ITF_E_INVALIDSPEC; }
  HRESULT BeginDraw(DWORD* key) override { return *key = 2, S_OK; }
  HRESULT BeginUpdate(DWORD* key, WORD, WORD, WORD) override { return *key = 1, S_OK; }
  // A face cut into triangles is one face.
  HRESULT BeginGroup(const wchar_t* name) override {
    if (name && std::wstring(name) == L"face") {
      inFace_ = true;
      polygons += counting_;
      ++splitFaces;
    }
    return S_OK;
  }
  HRESULT EndGroup(const wchar_t* name) override {
    if (name && std::wstring(name) == L"face") inFace_ = false;
    return S_OK;
  }
  HRESULT BeginSection(DWORD* key, DWORD mesh, DWORD vertices, DWORD faces, DWORD dropped) override {
    ++sections;
    counting_ = seen_.insert(mesh).second;
    if (counting_) {
      sectionVertices += vertices;
      sectionFaces += faces;
      sectionDropped += dropped;
    }
    return *key = static_cast<DWORD>(sections), S_OK;
  }
  HRESULT EndSection(DWORD) override { return counting_ = true, S_OK; }
  HRESULT PushXfm() override { return ++pushes, S_OK; }
  HRESULT PopXfm() override { return ++pops, S_OK; }
  HRESULT PushMaterial(const CTarnMaterial* m) override { return materials += m != nullptr, S_OK; }
  HRESULT AddLight(const CTarnLight* l) override { return lights += l != nullptr, S_OK; }
  HRESULT Points(int, const CPoint3f* const*, const CRGBf* const*) override { return points += counting_, S_OK; }
  HRESULT Polyline(int, const CPoint3f* const*, const CRGBf* const*) override {
    return polylines += counting_, S_OK;
  }
  HRESULT Polygon(int count, const CPoint3f* const*, const CRGBf* const*, const CUnitV3f* const*,
                  const CPoint3f* const*) override {
    ++allPolygons;
    if (counting_ && !inFace_) {
      ++polygons;
      corners += count;
    }
    return S_OK;
  }

 private:
  bool counting_ = true;
  bool inFace_ = false;
  std::set<DWORD> seen_;
};

// Plays the T3D file at `path`, resolved against the environment after its
// stream, into `device`. False when the file is no T3D file.
inline bool PlayT3d(const std::string& path, IRenderDevX& device, CTarnRenderEnv& env) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead)) return false;
  CArchive ar(&file, CArchive::load);
  void* db = T3dDbRead(ar);
  if (!db) return false;
  DWORD id = 0;
  if (CSaveTable::GetId(ar, id) && id == t3d::kEnvStart) {
    CSaveTable::Skip(ar);
    env.Serialize(ar);
  }
  T3dDbResolve(db, &env);
  T3dDbDraw(db, &device, 0);
  T3dDbDelete(db);
  return true;
}

// A picture written as a 32-bit bitmap file by tarnview.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> bgra;  // bottom-up rows
  const unsigned char* At(int x, int y) const { return bgra.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

inline Picture ReadBitmap(const std::string& path) {
  const std::string b = ReadText(path);
  Picture p;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return p;
  auto u32 = [&](size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
  };
  const auto w = static_cast<int>(u32(18));
  const auto h = static_cast<int>(u32(22));
  const std::uint32_t offset = u32(10);
  if ((static_cast<unsigned char>(b[28]) != 32) || b.size() < offset + static_cast<size_t>(w) * h * 4) return p;
  p.width = w;
  p.height = h;
  p.bgra.assign(b.begin() + offset, b.begin() + offset + static_cast<long>(w) * h * 4);
  return p;
}

// The share of pixels that differ from the bottom-left pixel (the
// background) by more than `tolerance` in some channel.
inline double Coverage(const Picture& p, int tolerance = 3) {
  if (p.width == 0) return 0.0;
  const unsigned char* bg = p.At(0, 0);
  long covered = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const unsigned char* c = p.At(x, y);
      for (int i = 0; i < 3; ++i) {
        if (std::abs(c[i] - bg[i]) > tolerance) {
          ++covered;
          break;
        }
      }
    }
  }
  return static_cast<double>(covered) / (static_cast<double>(p.width) * p.height);
}

// The share of pixels of two pictures of one size that differ by more than
// `tolerance` in some channel (1 when the sizes differ).
inline double Difference(const Picture& a, const Picture& b, int tolerance) {
  if (a.width != b.width || a.height != b.height || a.width == 0) return 1.0;
  long differ = 0;
  for (size_t i = 0; i < a.bgra.size(); i += 4) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(a.bgra[i + c] - b.bgra[i + c]) > tolerance) {
        ++differ;
        break;
      }
    }
  }
  return static_cast<double>(differ) / (static_cast<double>(a.width) * a.height);
}

}  // namespace interchange_test
