// The render environment's body: the save table 0x80000403 with the
// settings, the OLE camera and grid and the four collections; loading merges
// the archived members into the collections.
#include "tarn/rendenv.h"

#include "collection.h"
#include "plat/except.h"
#include "tarn/save_tbl.h"

namespace {

// What a merge copies into a member of the same name: everything but the
// name and EditFlags.
constexpr DWORD kLightMergeMask = CTarnLight::kCopyAll & ~DWORD{CTarnLight::kCopyName | CTarnLight::kCopyEditFlags};
constexpr DWORD kMaterialMergeMask =
    CTarnMaterial::kCopyAll & ~DWORD{CTarnMaterial::kCopyName | CTarnMaterial::kCopyEditFlags};
constexpr DWORD kCameraMergeMask = CTarnCamera::kCopyAll & ~(CTarnCamera::kCopyName | CTarnCamera::kCopyEditFlags);
static_assert(kLightMergeMask == 0xFFFFDFFD && kMaterialMergeMask == 0x7FF7FFFF && kCameraMergeMask == 0xFFFDFFFD);
constexpr WORD kEntryCount = 11;

// Deletes the read objects that no collection took (Tarn count 0) and takes
// them off the list.
void DeleteUnadopted(CObList& read) {
  for (POSITION pos = read.GetHeadPosition(); pos;) {
    const POSITION at = pos;
    auto* object = static_cast<CTarnObj*>(read.GetNext(pos));
    if (object->TarnRefCt() != 0) continue;
    read.RemoveAt(at);
    delete object;
  }
}

// Merges the read objects of one kind, in list order: into the member of the
// same name (with `mask` as the copy mask of kinds that have one, taking over
// its saved identity),
// or adopted as a new member. An object that can be neither fails the load.
template <class T, class Find, class Set, class AdoptFn>
void Merge(CObList& read, DWORD mask, Find find, Set set, AdoptFn adopt) {
  for (POSITION pos = read.GetHeadPosition(); pos;) {
    T* object = dynamic_cast<T*>(static_cast<CObject*>(read.GetNext(pos)));
    if (!object) continue;
    const CString name = tarn::NameText(*object);
    if (T* member = find(name)) {
      if constexpr (requires { object->Flags(mask); }) object->Flags(mask);
      set(name, object);
      member->ResolveID(object->ResolveID());
    } else if (!adopt(object)) {
      AfxThrowArchiveException(CArchiveException::generic);
    }
  }
  DeleteUnadopted(read);
}

}  // namespace

// The values read from a body, held until the whole record has been read.
struct CTarnRenderEnv::ReadBody {
  explicit ReadBody(const CTarnRenderEnv& env)
      : background(env.background_), dataSpace(env.dataSpace_), oleSize(env.oleSize_),
        rendererType(env.rendererType_) {
    for (int i = 0; i < 3; ++i) axes[i] = env.axisMap_[i];
  }
  ~ReadBody() {
    delete camera;
    delete grid;
    for (CObList* list : {&lights, &materials, &cameras, &grids}) DeleteUnadopted(*list);
  }
  ReadBody(const ReadBody&) = delete;
  ReadBody& operator=(const ReadBody&) = delete;

  CUnitV3f axes[3];
  CSaveArray axisArray{3, axes};
  CRGBf background;
  float dataSpace;
  CSize oleSize;
  DWORD rendererType;
  CTarnObj* camera = nullptr;
  CTarnObj* grid = nullptr;
  CObList lights;
  CObList materials;
  CObList cameras;
  CObList grids;
};

void CTarnRenderEnv::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteBody(ar);
    return;
  }
  ReadBody body(*this);
  ReadBodyRecord(ar, body);
  TakeOver(body);
}

void CTarnRenderEnv::WriteBody(CArchive& ar) {
  // The stored OLE camera keeps its height and takes the OLE picture's shape.
  const float aspect = static_cast<float>(oleSize_.cy) / static_cast<float>(oleSize_.cx);
  oleCamera_.Width(oleCamera_.Aspect() * oleCamera_.Width() / aspect);
  oleCamera_.Aspect(aspect);

  CSaveArray axes{3, axisMap_};
  CTarnObj* camera = &oleCamera_;
  CTarnObj* grid = &oleGrid_;
  SIZE oleSize = oleSize_;
  CSaveTable::Entry entries[kEntryCount] = {{SaveCode(kKindVectors, 1), &axes},
                                            {SaveCode(kKindColour, 2), &background_},
                                            {SaveCode(kKindFloat, 3), &dataSpace_},
                                            {SaveCode(kKindSize, 4), &oleSize},
                                            {SaveCode(kKindDword, 5), &rendererType_},
                                            {SaveCode(kKindCamera, 6), &camera},
                                            {SaveCode(kKindGrid, 7), &grid},
                                            {SaveCode(kKindLightList, 8), &lights_},
                                            {SaveCode(kKindMaterialList, 9), &materials_},
                                            {SaveCode(kKindCameraList, 10), &cameras_},
                                            {SaveCode(kKindGridList, 11), &grids_}};
  ar << CSaveTable(kBodyId, kEntryCount, entries);
}

void CTarnRenderEnv::ReadBodyRecord(CArchive& ar, ReadBody& body) {
  SIZE oleSize = body.oleSize;
  CSaveTable::Entry entries[kEntryCount] = {{SaveCode(kKindVectors, 1), &body.axisArray},
                                            {SaveCode(kKindColour, 2), &body.background},
                                            {SaveCode(kKindFloat, 3), &body.dataSpace},
                                            {SaveCode(kKindSize, 4), &oleSize},
                                            {SaveCode(kKindDword, 5), &body.rendererType},
                                            {SaveCode(kKindCamera, 6), &body.camera},
                                            {SaveCode(kKindGrid, 7), &body.grid},
                                            {SaveCode(kKindLightList, 8), &body.lights},
                                            {SaveCode(kKindMaterialList, 9), &body.materials},
                                            {SaveCode(kKindCameraList, 10), &body.cameras},
                                            {SaveCode(kKindGridList, 11), &body.grids}};
  ar >> CSaveTable(kBodyId, kEntryCount, entries);
  body.oleSize = oleSize;
}

void CTarnRenderEnv::TakeOver(ReadBody& body) {
  for (int i = 0; i < 3; ++i) axisMap_[i] = body.axes[i];
  background_ = body.background;
  // Sizes that the setters would refuse keep the current ones.
  if (body.dataSpace > 0.0f) dataSpace_ = body.dataSpace;
  if (body.oleSize.cx > 0 && body.oleSize.cy > 0) oleSize_ = body.oleSize;
  rendererType_ = body.rendererType;

  if (auto* camera = dynamic_cast<CTarnCamera*>(body.camera)) oleCamera_ = *camera;
  if (auto* grid = dynamic_cast<CTarnGrid*>(body.grid)) oleGrid_ = *grid;

  Merge<CTarnLight>(
      body.lights, kLightMergeMask, [this](const CString& name) { return LgtGetLocal(name); },
      [this](const CString& name, const CTarnLight* light) { return LightSet(name, light); },
      [this](CTarnLight* light) { return LightNew(light) != nullptr; });
  Merge<CTarnMaterial>(
      body.materials, kMaterialMergeMask, [this](const CString& name) { return MtlGetLocal(name); },
      [this](const CString& name, const CTarnMaterial* material) { return MaterialSet(name, material); },
      [this](CTarnMaterial* material) { return MaterialNew(material) != nullptr; });
  Merge<CTarnCamera>(
      body.cameras, kCameraMergeMask, [this](const CString& name) { return CamGetLocal(name); },
      [this](const CString& name, const CTarnCamera* camera) { return CameraSet(name, camera); },
      [this](CTarnCamera* camera) { return CameraNew(camera) != nullptr; });
  Merge<CTarnGrid>(
      body.grids, 0, [this](const CString& name) { return GridGetLocal(name); },
      [this](const CString& name, const CTarnGrid* grid) { return GridSet(name, grid); },
      [this](CTarnGrid* grid) { return GridNew(grid) != nullptr; });
}
