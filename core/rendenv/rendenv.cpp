// CTarnRenderEnv: construction with the default materials, destruction, the
// settings with their checks and notifications, and the reset of a new
// document.
#include "tarn/rendenv.h"

#include "collection.h"
#include "plat/debug.h"
#include "plat/docview.h"
#include "plat/olefactory.h"
#include "plat/oleserver.h"
#include "plat/resource.h"
#include "tarn/config.h"
#include "tarn/resource.h"
#include "tarn/view.h"

// Manages the lifetime of the environment, its settings and the return to their defaults. A setter
// checks its argument where it has a rule, stores the value and then calls Notify, which tells the
// views, marks the document modified and informs OLE items. While m_pDocument is null, Notify and
// the view camera reset return at once, so the environment just stores its values. Construction
// fills the default materials, and destruction releases them before the collections are emptied.
IMPLEMENT_SERIAL(CTarnRenderEnv, CCmdTarget, 1)

namespace {

// Being a static object, the factory is in place for COM before an environment is requested. FALSE
// lets one running application serve several of these objects.
const COleObjectFactory g_renderEnvFactory(CLSID_TarnRenderEnv, RUNTIME_CLASS(CTarnRenderEnv), FALSE,
                                           CTarnRenderEnv::kProgId);

// The copy mask of the default materials' values: face colour and style, line
// colour, style and width, point colour and size, and EditFlags.
constexpr DWORD kDefaultMaterialFlags = CTarnMaterial::kCopyFaceColor | CTarnMaterial::kCopyFaceStyle |
                                        CTarnMaterial::kCopyLineColor | CTarnMaterial::kCopyLineStyle |
                                        CTarnMaterial::kCopyLineWidth | CTarnMaterial::kCopyPointColor |
                                        CTarnMaterial::kCopyPointSize | CTarnMaterial::kCopyEditFlags;
// The eight flags contribute one bit each, and 0x00080C73 has eight bits set; a flag whose value
// changes stops the build here.
static_assert(kDefaultMaterialFlags == 0x00080C73);
constexpr unsigned short kDefaultMaterialLock = CTarnNamedObj::kNameReadOnly | CTarnNamedObj::kLocked;

// One row of kDefaultMaterials. The row's index is also its place in defaultMaterials_ and the
// index LocalMaterial takes.
struct DefaultMaterialValues {
  UINT nameId;
  CRGBf pointAndLine;
  CRGBf face;
  WORD faceStyle;
};
constexpr DefaultMaterialValues kDefaultMaterials[CTarnRenderEnv::kDefaultMaterialCount] = {
    {IDS_TARN_MTL_AXIS, CRGBf(1, 0, 0), CRGBf(0, 0, 0), 0},
    {IDS_TARN_MTL_GRID_MAJOR, CRGBf(0.5f, 0.5f, 0.5f), CRGBf(0, 0, 0), 0},
    {IDS_TARN_MTL_GRID_MINOR, CRGBf(0.8f, 0.8f, 0.8f), CRGBf(0, 0, 0), 0},
    {IDS_TARN_MTL_DEFAULT, CRGBf(0, 0, 0), CRGBf(0.5f, 0.5f, 0.5f),
     CTarnMaterial::kFacesFilled | CTarnMaterial::kFaceEdges},
};

bool InUnitRange(float v) { return v >= 0.0f && v <= 1.0f; }

// Whether the configuration keeps a camera's height when its aspect changes.
bool HoldsHeight() { return !TarnConfig || TarnConfig->CamHoldConstant() == 1; }

}  // namespace

CTarnRenderEnv::CTarnRenderEnv() {
  oleCamera_.ResetDataSpace(kDefaultDataSpace);
  try {
    CreateDefaultMaterials();
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so its cleanup is
    // repeated here. The application lock is taken last and needs no release on this path.
    DropDefaultMaterials();
    DeleteAllMembers();
    oleGrid_.GridPlaneClear();
    throw;
  }
  EnableAutomation();
  AfxOleLockApp();
}

CTarnRenderEnv::~CTarnRenderEnv() {
  DropDefaultMaterials();
  DeleteAllMembers();
  oleGrid_.GridPlaneClear();
  AfxOleUnlockApp();
}

void CTarnRenderEnv::CreateDefaultMaterials() {
  for (int i = 0; i < kDefaultMaterialCount; ++i) {
    const DefaultMaterialValues& values = kDefaultMaterials[i];
    CString name;
    // A missing string or a refused name skips the row and leaves its slot unfilled, which is why
    // DropDefaultMaterials tests for null.
    if (!AfxLoadString(values.nameId, name)) continue;
    const CTarnMaterial* material = MaterialNew(name);
    if (!material) continue;
    defaultMaterials_[i] = const_cast<CTarnMaterial*>(material);
    CTarnMaterial scratch;
    scratch.Flags(kDefaultMaterialFlags);
    // The lock flags reach the member through MaterialSet along with the other values, after the
    // member has been created under its name.
    scratch.EditFlags(kDefaultMaterialLock);
    scratch.PointColor(values.pointAndLine);
    scratch.LineColor(values.pointAndLine);
    scratch.FaceColor(values.face);
    scratch.FaceStyle(values.faceStyle);
    scratch.PointSize(1.0f);
    scratch.LineWidth(1.0f);
    scratch.LineStyle(0);
    MaterialSet(name, &scratch);
  }
}

void CTarnRenderEnv::DropDefaultMaterials() {
  for (CTarnMaterial*& material : defaultMaterials_) {
    if (material) material->TarnRelease();
    // The loop variable refers to the slot itself, so a second call finds nothing left to release.
    material = nullptr;
  }
}

void CTarnRenderEnv::DeleteAllMembers() {
  tarn::DeleteMembers(materials_);
  tarn::DeleteMembers(cameras_);
  tarn::DeleteMembers(lights_);
  tarn::DeleteMembers(grids_);
}

const CTarnMaterial* CTarnRenderEnv::LocalMaterial(int index) const {
  ASSERT(index >= 0 && index < kDefaultMaterialCount);
  if (index < 0 || index >= kDefaultMaterialCount) return nullptr;
  return static_cast<const CTarnMaterial*>(tarn::WithReference(defaultMaterials_[index]));
}

// ---------------------------------------------------------------------------
// Settings

BOOL CTarnRenderEnv::OleSize(const CSize& size, BOOL modify, COleServerItem* item) {
  ASSERT(size.cx > 0 && size.cy > 0);
  if (size.cx <= 0 || size.cy <= 0) return FALSE;
  oleSize_ = size;
  Notify(Change::oleSize, modify, item);
  return TRUE;
}

void CTarnRenderEnv::FitOleCamera(CTarnCamera& camera) const {
  // Aspect is height over width. The casts come before the division, so 100 wide by 50 high gives
  // 0.5 and not 0; OleSize refuses a zero width.
  const float aspect = static_cast<float>(oleSize_.cy) / static_cast<float>(oleSize_.cx);
  // The old aspect must be read before it is replaced. A camera of width 4 and aspect 0.5 is 2
  // high; for a square item its width becomes 0.5 * 4 / 1 = 2, which keeps the height at 2.
  if (HoldsHeight()) camera.Width(camera.Aspect() * camera.Width() / aspect);
  camera.Aspect(aspect);
}

BOOL CTarnRenderEnv::OleCamera(const CTarnCamera& camera, BOOL modify, COleServerItem* item) {
  oleCamera_ = camera;
  FitOleCamera(oleCamera_);
  Notify(Change::oleCamera, modify, item);
  return TRUE;
}

BOOL CTarnRenderEnv::OleGrid(const CTarnGrid& grid, BOOL modify, COleServerItem* item) {
  oleGrid_ = grid;
  Notify(Change::oleGrid, modify, item);
  return TRUE;
}

BOOL CTarnRenderEnv::AxisMap(const CUnitV3f* axes, BOOL modify, COleServerItem* item) {
  ASSERT(axes != nullptr);
  if (!axes) return FALSE;
  for (int i = 0; i < 3; ++i) axisMap_[i] = axes[i];
  Notify(Change::axisMap, modify, item);
  return TRUE;
}

BOOL CTarnRenderEnv::Background(const CRGBf& color, BOOL modify, COleServerItem* item) {
  ASSERT(InUnitRange(color.r) && InUnitRange(color.g) && InUnitRange(color.b));
  background_ = color;
  Notify(Change::background, modify, item);
  return TRUE;
}

BOOL CTarnRenderEnv::DataSpace(float size, BOOL resetDefault, BOOL resetCurrent, BOOL modify,
                               COleServerItem* item) {
  ASSERT(size > 0.0f);
  // Written as a negation so that NaN is refused too.
  if (!(size > 0.0f)) return FALSE;
  dataSpace_ = size;
  // The view cameras are touched only when resetDefault is set, and resetCurrent then decides
  // whether their current camera follows. On its own, resetCurrent resets just oleCamera_.
  if (resetDefault) ResetViewCameras(size, resetCurrent);
  if (resetCurrent) oleCamera_.ResetDataSpace(size);
  Notify(resetDefault ? Change::dataSpaceAndViews : Change::dataSpace, modify, item);
  return TRUE;
}

BOOL CTarnRenderEnv::RendererType(DWORD type, BOOL modify, COleServerItem* item) {
  rendererType_ = type;
  Notify(Change::rendererType, modify, item);
  return TRUE;
}

BOOL CTarnRenderEnv::ParentEnv(CTarnRenderEnv* /*parent*/, DWORD /*flags*/) { return TRUE; }

void CTarnRenderEnv::ResetSettings() {
  rendererType_ = kDefaultRendererType;
  oleCamera_.ResetAll(kDefaultDataSpace, CTarnCamera::kDefaultType);
  oleSize_ = CSize(kDefaultOleExtent, kDefaultOleExtent);
  dataSpace_ = kDefaultDataSpace;
  axisMap_[0] = CUnitV3f(1, 0, 0);
  axisMap_[1] = CUnitV3f(0, 1, 0);
  axisMap_[2] = CUnitV3f(0, 0, 1);
  background_ = CRGBf(1, 1, 1);
}

void CTarnRenderEnv::DeleteContents(BOOL modify, COleServerItem* item) {
  // The settings are reset first, so views told by Notify find the defaults in place. The named
  // materials, cameras, lights and grids stay.
  ResetSettings();
  Notify(Change::contents, modify, item);
  const CTarnGrid fresh;
  oleGrid_ = fresh;
}

// Only an owning document has views, a modified flag and OLE items to tell.
namespace {
template <class F>
void ForEachTarnView(CDocument* document, F&& f) {
  for (POSITION pos = document->GetFirstViewPosition(); pos;) {
    // GetNextView moves pos on before f runs. Views of other classes fail the cast and are passed
    // over.
    if (auto* view = dynamic_cast<CTarnView*>(document->GetNextView(pos))) f(*view);
  }
}
}  // namespace

void CTarnRenderEnv::ResetViewCameras(float size, BOOL resetCurrent) {
  if (!m_pDocument) return;
  ForEachTarnView(m_pDocument, [&](CTarnView& view) {
    view.cameraDefault_.ResetDataSpace(size);
    if (resetCurrent) view.cameraCurrent_.ResetDataSpace(size);
  });
}

void CTarnRenderEnv::Notify(Change change, BOOL modify, COleServerItem* item) {
  if (!m_pDocument) return;
  const bool tellViews = change == Change::axisMap || change == Change::background ||
                         change == Change::dataSpaceAndViews || change == Change::contents;
  if (tellViews) {
    ForEachTarnView(m_pDocument, [&](CTarnView& view) {
      view.CameraModified();
      // AxisMap stores the axes before it notifies, so the view's current camera receives the new
      // map here.
      if (change == Change::axisMap) view.CameraCurrent()->FrustumPlanes(axisMap_, TRUE);
    });
  }
  if (modify) m_pDocument->SetModifiedFlag(TRUE);
  auto* server = dynamic_cast<COleServerDoc*>(m_pDocument);
  if (!server) return;
  switch (change) {
    // The item is passed as the sender, which keeps UpdateAllItems from updating the one that
    // caused the change.
    case Change::oleSize: server->UpdateAllItems(item, 0, nullptr, DVASPECT_CONTENT); break;
    case Change::oleCamera: break;
    case Change::contents:
      if (server->IsEmbedded()) server->UpdateAllItems(item, 0, nullptr, DVASPECT_CONTENT);
      break;
    default:
      if (server->IsEmbedded()) server->NotifyChanged();
      break;
  }
}
