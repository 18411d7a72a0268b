// The T3D stream seeds: each recorded through the recording device that the
// configuration creates from the module named by the build tree's registry
// (TARN_BUILD_REGISTRY), into a storing archive over memory, and checked to
// be a whole stream before it is kept.
#include "t3d_seeds.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

#include "plat/afx.h"
#include "tarn/camera.h"
#include "tarn/config.h"
#include "tarn/grid.h"
#include "tarn/light.h"
#include "tarn/material.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"
#include "tarn/save_tbl.h"
#include "tarn/t3d_stream.h"

#ifndef TARN_BUILD_REGISTRY
#error "make_seeds defines TARN_BUILD_REGISTRY as the build tree's registry file"
#endif

namespace tarn_fuzz {

namespace {

using namespace t3d;
using Bytes = std::vector<BYTE>;
using Scene = std::function<void(IRenderDevX&)>;
// The calls made on the device once it is attached to the archive.
using Calls = std::function<void(IRenderDevX&, CArchive&)>;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "make_seeds: %s\n", what.c_str());
  std::exit(1);
}

void Check(HRESULT hr, const char* call) {
  if (hr == S_OK) return;
  char status[16];
  std::snprintf(status, sizeof status, "0x%08X", static_cast<unsigned>(hr));
  Fail(std::string("the recording device refused ") + call + " with " + status);
}

IRenderDevX* NewRecordingDevice() {
  IRenderDevX* device = TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0);
  if (!device)
    Fail("no recording device could be created from the registry " TARN_BUILD_REGISTRY
         " (the build makes the tcf_rdev module and writes that file)");
  return device;
}

void Attach(IRenderDevX& device, CArchive& ar, CTarnRenderEnv* env) {
  RenderDevAttach d;
  d.flags = RDX_ATTACH_VALID | RDX_ATTACH_ARCHIVE | (env ? RDX_ATTACH_ENV : 0);
  d.kind = RDX_KIND_ARCHIVE;
  d.archive = &ar;
  d.env = env;
  Check(device.Attach(&d), "Attach");
}

// What a new recording device writes for `calls` once attached (with `env`
// when given) to a storing archive, up to its end record when it is
// released, followed by what `after` writes.
Bytes Recorded(CTarnRenderEnv* env, const Calls& calls, const std::function<void(CArchive&)>& after = {}) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    IRenderDevX* device = NewRecordingDevice();
    Attach(*device, ar, env);
    calls(*device, ar);
    device->Release();
    if (after) after(ar);
    ar.Close();
  }
  return Bytes(file.Data(), file.Data() + file.GetLength());
}

// One picture: the viewport, an update that clears, makes the `update` calls
// and then one draw of `scene`.
void Picture(IRenderDevX& d, const Scene& scene, const Scene& update = {}) {
  const RECT r{0, 0, 64, 48};
  Check(d.Viewport(&r), "Viewport");
  DWORD updateKey = 0, drawKey = 0;
  Check(d.BeginUpdate(&updateKey, 1, 1, 0), "BeginUpdate");
  const CRGBf background(0.1f, 0.2f, 0.3f);
  Check(d.Clear(&background), "Clear");
  if (update) update(d);
  Check(d.BeginDraw(&drawKey), "BeginDraw");
  scene(d);
  Check(d.EndDraw(drawKey), "EndDraw");
  Check(d.EndUpdate(updateKey), "EndUpdate");
}

// The vertex arrays the primitives are drawn from: six points (a 2 x 3
// grid), a colour, normal and extra point for each, and a colour array that
// ends after two colours.
struct Vertices {
  Vertices() {
    for (int i = 0; i < 6; ++i) {
      p[i] = CPoint3f(static_cast<float>(i % 3), static_cast<float>(i / 3), 0.5f * static_cast<float>(i));
      x[i] = CPoint3f(p[i].x, p[i].y, 1.0f);
      c[i] = CRGBf(0.2f * static_cast<float>(i), 0.5f, 1.0f - 0.1f * static_cast<float>(i));
      points[i] = &p[i];
      extra[i] = &x[i];
      colours[i] = &c[i];
      normals[i] = &up;
      fewColours[i] = i < 2 ? &c[i] : nullptr;
    }
    l[0] = CLine3f(p[0], CUnitV3f(1, 0, 0));
    l[1] = CLine3f(p[4], CUnitV3f(0, 1, 0));
    lines[0] = &l[0];
    lines[1] = &l[1];
  }
  CPoint3f p[6], x[6];
  CRGBf c[6];
  CUnitV3f up{0, 0, 1};
  CLine3f l[2];
  const CPoint3f* points[6];
  const CPoint3f* extra[6];
  const CRGBf* colours[6];
  const CRGBf* fewColours[6];
  const CUnitV3f* normals[6];
  const CLine3f* lines[2];
};

// An environment with a material, a light and a grid of its own, whose
// members a device attached with it writes as references.
struct SceneEnv {
  SceneEnv() {
    steel = env.MaterialNew(CString("steel"));
    lamp = env.LightNew(CString("lamp"));
    floor = env.GridNew(CString("floor"));
  }
  ~SceneEnv() {
    for (const CTarnObj* o : {static_cast<const CTarnObj*>(steel), static_cast<const CTarnObj*>(lamp),
                              static_cast<const CTarnObj*>(floor)})
      if (o) o->TarnRelease();
  }
  SceneEnv(const SceneEnv&) = delete;
  SceneEnv& operator=(const SceneEnv&) = delete;

  CTarnRenderEnv env;
  const CTarnMaterial* steel = nullptr;
  const CTarnLight* lamp = nullptr;
  const CTarnGrid* floor = nullptr;
};

// A material of no environment, with a name and a face colour.
struct OwnMaterial : CTarnMaterial {
  OwnMaterial(const char* name, const CRGBf& face) {
    Name(name);
    FaceColor(face);
  }
};

// ---------------------------------------------------------------------------
// The seeds

Bytes SmallPicture() {
  const Vertices v;
  return Recorded(nullptr, [&](IRenderDevX& d, CArchive&) {
    Picture(d, [&](IRenderDevX& s) { Check(s.Polygon(3, v.points, nullptr, nullptr, nullptr), "Polygon"); });
  });
}

// Options, and an update with two draws.
Bytes StateAndTwoDraws() {
  return Recorded(nullptr, [](IRenderDevX& d, CArchive&) {
    d.Options(RDX_OPT_DEPTH | RDX_OPT_SMOOTH | RDX_OPT_LIGHTING);
    const RECT r{0, 0, 32, 24};
    Check(d.Viewport(&r), "Viewport");
    d.Options(RDX_OPT_DEPTH);
    DWORD update = 0, draw = 0;
    Check(d.BeginUpdate(&update, 1, 1, 0), "BeginUpdate");
    const CRGBf black;
    Check(d.Clear(&black), "Clear");
    for (int i = 0; i < 2; ++i) {
      Check(d.BeginDraw(&draw), "BeginDraw");
      Check(d.PushXfm(), "PushXfm");
      Check(d.PopXfm(), "PopXfm");
      Check(d.EndDraw(draw), "EndDraw");
    }
    Check(d.EndUpdate(update), "EndUpdate");
  });
}

// The camera with an axis map and without, and no camera.
Bytes Cameras() {
  CTarnCamera camera;
  camera.Name("front");
  camera.Width(12.0f);
  const CUnitV3f axes[3] = {CUnitV3f(0, 1, 0), CUnitV3f(0, 0, 1), CUnitV3f(1, 0, 0)};
  return Recorded(nullptr, [&](IRenderDevX& d, CArchive&) {
    Picture(d, [](IRenderDevX&) {}, [&](IRenderDevX& u) {
      Check(u.Camera(&camera, axes), "Camera");
      Check(u.Camera(&camera, nullptr), "Camera");
      Check(u.Camera(nullptr, nullptr), "Camera");
    });
  });
}

// Groups (named and unnamed), a light tag and nested sections.
Bytes GroupsAndSections() {
  return Recorded(nullptr, [](IRenderDevX& d, CArchive&) {
    Picture(d, [](IRenderDevX& s) {
      Check(s.BeginGroup(L"Jack"), "BeginGroup");
      Check(s.LightTag(L"key light"), "LightTag");
      DWORD outer = 0, inner = 0;
      Check(s.BeginSection(&outer, 1, 2, 3, 4), "BeginSection");
      Check(s.BeginSection(&inner, 5, 6, 7, 8), "BeginSection");
      Check(s.EndSection(inner), "EndSection");
      Check(s.EndSection(outer), "EndSection");
      Check(s.EndGroup(L"Jack"), "EndGroup");
      Check(s.BeginGroup(L"B\u00fcgel \u00b0"), "BeginGroup");
      Check(s.BeginGroup(nullptr), "BeginGroup");
      Check(s.EndGroup(nullptr), "EndGroup");
      Check(s.EndGroup(L"B\u00fcgel \u00b0"), "EndGroup");
    });
  });
}

Bytes Transforms() {
  return Recorded(nullptr, [](IRenderDevX& d, CArchive&) {
    Picture(d, [](IRenderDevX& s) {
      CXfm4x4f move;
      move.Translate(1, 2, 3);
      CXfm4x4f turn;
      turn.Translate(-4, 0, 0.5f);
      const CUnitV3f axes[3] = {CUnitV3f(0, 1, 0), CUnitV3f(-1, 0, 0), CUnitV3f(0, 0, 1)};
      Check(s.PushXfm(), "PushXfm");
      Check(s.ConcatXfm(&move), "ConcatXfm");
      Check(s.PushAxes(axes, 1), "PushAxes");
      Check(s.PushAxes(nullptr, 0), "PushAxes");
      Check(s.SetXfm(&turn), "SetXfm");
      for (int i = 0; i < 3; ++i) Check(s.PopXfm(), "PopXfm");
    });
  });
}

// Materials in full: the device is attached without an environment.
Bytes MaterialsInFull() {
  const OwnMaterial red("red", CRGBf(0.75f, 0.25f, 0.0f));
  const OwnMaterial glass("glass", CRGBf(0.5f, 0.75f, 1.0f));
  return Recorded(nullptr, [&](IRenderDevX& d, CArchive&) {
    Picture(d, [&](IRenderDevX& s) {
      Check(s.SetMaterial(&red), "SetMaterial");
      Check(s.PushMaterial(&glass), "PushMaterial");
      Check(s.PushMaterial(nullptr), "PushMaterial");
      Check(s.PopMaterial(), "PopMaterial");
      Check(s.PopMaterial(), "PopMaterial");
    });
  });
}

// Materials by reference: the environment the device is attached with holds
// them; a material of the same name that is not its member goes in full.
Bytes MaterialsByReference() {
  SceneEnv scene;
  const OwnMaterial stranger("steel", CRGBf(0.25f, 0.25f, 0.25f));
  return Recorded(&scene.env, [&](IRenderDevX& d, CArchive&) {
    Picture(d, [&](IRenderDevX& s) {
      Check(s.SetMaterial(scene.steel), "SetMaterial");
      Check(s.PushMaterial(scene.steel), "PushMaterial");
      Check(s.PushMaterial(&stranger), "PushMaterial");
      Check(s.PopMaterial(), "PopMaterial");
      Check(s.PopMaterial(), "PopMaterial");
    });
  });
}

// Lights by reference, in full and none.
Bytes Lights() {
  SceneEnv scene;
  CTarnLight own;
  own.Name("own lamp");
  own.Dimmer(0.5f);
  return Recorded(&scene.env, [&](IRenderDevX& d, CArchive&) {
    Picture(d, [&](IRenderDevX& s) {
      Check(s.BeginLights(), "BeginLights");
      Check(s.AddLight(scene.lamp), "AddLight");
      Check(s.AddLight(&own), "AddLight");
      Check(s.AddLight(nullptr), "AddLight");
      Check(s.LightTag(L"lamps"), "LightTag");
      Check(s.EndLights(), "EndLights");
    });
  });
}

// A grid of no environment, with two of its materials.
Bytes GridInFull() {
  CTarnGrid grid;
  grid.Name("plan");
  const OwnMaterial axis("axis", CRGBf(1, 0, 0));
  const OwnMaterial majorLines("major", CRGBf(0.5f, 0.5f, 0.5f));
  return Recorded(nullptr, [&](IRenderDevX& d, CArchive&) {
    Picture(d, [&](IRenderDevX& s) { Check(s.Grid(&grid, 1.5f, &axis, &majorLines, nullptr), "Grid"); });
  });
}

// The environment's grid and material by reference, and a material in full.
Bytes GridByReference() {
  SceneEnv scene;
  const OwnMaterial minorLines("minor", CRGBf(0.25f, 0.25f, 0.25f));
  return Recorded(&scene.env, [&](IRenderDevX& d, CArchive&) {
    Picture(d, [&](IRenderDevX& s) {
      Check(s.Grid(scene.floor, 1.0f, scene.steel, nullptr, &minorLines), "Grid");
      Check(s.Grid(nullptr, 0.0f, nullptr, nullptr, nullptr), "Grid");
    });
  });
}

Bytes PointsAndLines() {
  const Vertices v;
  return Recorded(nullptr, [&](IRenderDevX& d, CArchive&) {
    Picture(d, [&](IRenderDevX& s) {
      Check(s.Points(4, v.points, v.colours), "Points");
      Check(s.Points(2, v.points, nullptr), "Points");
      Check(s.Polyline(3, v.points, nullptr), "Polyline");
      Check(s.Polyline(4, v.points, v.fewColours), "Polyline");
      Check(s.Lines(2, v.lines), "Lines");
      Check(s.Halflines(1, v.lines), "Halflines");
    });
  });
}

// Polygons with every optional array, with none, with fewer colours than
// points, and the second polygon call.
Bytes Polygons() {
  const Vertices v;
  return Recorded(nullptr, [&](IRenderDevX& d, CArchive&) {
    Picture(d, [&](IRenderDevX& s) {
      Check(s.Polygon(4, v.points, v.colours, v.normals, v.extra), "Polygon");
      Check(s.Polygon(3, v.points, nullptr, nullptr, nullptr), "Polygon");
      Check(s.Polygon(4, v.points, v.fewColours, nullptr, nullptr), "Polygon");
      Check(s.Polygon2(4, v.points, nullptr, v.normals, v.extra), "Polygon2");
      Check(s.Polygon2(3, v.points, v.colours, nullptr, nullptr), "Polygon2");
    });
  });
}

Bytes Meshes() {
  const Vertices v;
  return Recorded(nullptr, [&](IRenderDevX& d, CArchive&) {
    Picture(d, [&](IRenderDevX& s) {
      Check(s.Mesh(2, 3, v.points, v.colours, v.normals, v.extra), "Mesh");
      Check(s.Mesh(2, 2, v.points, v.fewColours, nullptr, nullptr), "Mesh");
    });
  });
}

// Two pictures on one archive: attaching the device again ends the first
// stream and starts the second (one attachment records one picture).
Bytes TwoPictures() {
  const Vertices v;
  return Recorded(nullptr, [&](IRenderDevX& d, CArchive& ar) {
    Picture(d, [&](IRenderDevX& s) { Check(s.Points(3, v.points, nullptr), "Points"); });
    Attach(d, ar, nullptr);
    Picture(d, [&](IRenderDevX& s) { Check(s.Polyline(3, v.points, v.colours), "Polyline"); });
  });
}

// An exported file: a picture recorded with the environment, then the
// environment's body between its two marker records.
Bytes Exported() {
  SceneEnv scene;
  const Vertices v;
  return Recorded(
      &scene.env,
      [&](IRenderDevX& d, CArchive&) {
        d.Options(RDX_OPT_DEPTH | RDX_OPT_LIGHTING);
        Picture(d, [&](IRenderDevX& s) {
          Check(s.Grid(scene.floor, 1.0f, scene.steel, scene.steel, scene.steel), "Grid");
          Check(s.SetMaterial(scene.steel), "SetMaterial");
          Check(s.AddLight(scene.lamp), "AddLight");
          Check(s.Polygon(4, v.points, nullptr, v.normals, nullptr), "Polygon");
        });
      },
      [&](CArchive& ar) {
        ar << CSaveTable(kEnvStart, 0, nullptr);
        scene.env.Serialize(ar);
        ar << CSaveTable(kEnvEnd, 0, nullptr);
      });
}

// ---------------------------------------------------------------------------
// Checks

// The identifiers of the records of the first stream of `bytes`, from its
// start record to its end record; fails when it is not a whole stream.
std::vector<DWORD> StreamIds(const std::string& name, const Bytes& bytes) {
  CMemFile file;
  file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  std::vector<DWORD> ids;
  DWORD id = 0;
  while (CSaveTable::GetId(ar, id) && CSaveTable::Skip(ar)) {
    if (ids.empty() && id != kAttach) Fail(name + ": the stream does not begin with its start record");
    if (!RecordName(id)) Fail(name + ": a record that is not of the stream");
    ids.push_back(id);
    if (id == kDetach) return ids;
  }
  Fail(name + ": the stream has no end record");
}

// Fails unless the streams hold every record kind between them.
void CheckEveryKind(const std::set<DWORD>& seen) {
  for (DWORD id = kAttach; id <= kMesh; ++id)
    if (RecordName(id) && !seen.count(id)) Fail(std::string("no seed holds a record of ") + RecordName(id));
}

}  // namespace

std::vector<NamedSeed> T3dStreamSeeds() {
  // The device comes from the module that the build tree's registry names.
  if (::setenv("TARN_REGISTRY", TARN_BUILD_REGISTRY, 1) != 0) Fail("cannot set TARN_REGISTRY");
  std::vector<NamedSeed> seeds = {
      {"picture", SmallPicture()},
      {"state_two_draws", StateAndTwoDraws()},
      {"cameras", Cameras()},
      {"groups_sections", GroupsAndSections()},
      {"transforms", Transforms()},
      {"materials", MaterialsInFull()},
      {"materials_by_reference", MaterialsByReference()},
      {"lights", Lights()},
      {"grid", GridInFull()},
      {"grid_by_reference", GridByReference()},
      {"points_lines", PointsAndLines()},
      {"polygons", Polygons()},
      {"meshes", Meshes()},
      {"two_pictures", TwoPictures()},
      {"exported", Exported()},
  };
  std::set<DWORD> seen;
  for (const NamedSeed& seed : seeds)
    for (DWORD id : StreamIds(seed.name, seed.bytes)) seen.insert(id);
  CheckEveryKind(seen);
  return seeds;
}

}  // namespace tarn_fuzz
