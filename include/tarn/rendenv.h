// CTarnRenderEnv: what a document shares among its views besides its own
// geometry. Four named collections (materials, cameras, lights, grids), four
// built-in default materials, and the scene-wide settings: background, size
// of the data space, axis map, renderer type, and the picture size, camera
// and grid used when the document is shown as an embedded object.
//
// Collections. Each holds one Tarn reference on every member, keeps insertion
// order and deletes a member when it leaves the collection or the
// environment dies. Names are unique within a collection and compare exactly
// (case-sensitive) in UTF-8. Every object the operations return carries one
// new Tarn reference that the caller drops with TarnRelease, except the
// adopting New (which hands back the caller's object) and the local lookups.
// Refused operations (a missing name, a clash, a locked member, one held
// elsewhere) return null or FALSE and change nothing.
//
// Settings. Each setter takes the value, whether to set the document's
// modified flag, and the OLE server item that caused the change (may be
// null); after storing it tells the owning document, when there is one.
//
// Persistence: Serialize writes the body record 0x80000403; loading merges
// the archived members into the collections (a member of the same name takes
// the archived values but its name and edit flags), so the default materials
// take the archived values and members not in the archive stay.
//
// Automation ("Tarn.RenderEnv"): the properties, in dispatch order,
// "OleSizeX", "OleSizeY", "OleCamera", "Background", "DataSpace",
// "RendererType", "AxisMapLook", "AxisMapUp", "AxisMapSide" (read-only) and
// "AxisMap" (write-only, with the look, up and side vectors as parameters).
#pragma once

#include "plat/cmdtarget.h"
#include "plat/coll.h"
#include "plat/cstring.h"
#include "plat/rect.h"
#include "tarn/camera.h"
#include "tarn/export.h"
#include "tarn/geometry.h"
#include "tarn/grid.h"
#include "tarn/light.h"
#include "tarn/material.h"

class CDocument;
class COleServerItem;

class TARN_API CTarnRenderEnv : public CCmdTarget {
  DECLARE_SERIAL(CTarnRenderEnv)

 public:
  static constexpr const char* kProgId = "Tarn.RenderEnv";
  static constexpr DWORD kBodyId = 0x80000403;
  // Depth buffering, smooth shading and lighting.
  static constexpr DWORD kDefaultRendererType = 0x00010101;
  static constexpr float kDefaultDataSpace = 5.0f;
  // OLE extents, hundredths of a millimetre.
  static constexpr LONG kDefaultOleExtent = 10160;

  // The default materials.
  enum DefaultMaterial { kAxisMaterial = 0, kMajorGridMaterial = 1, kMinorGridMaterial = 2, kObjectMaterial = 3 };
  static constexpr int kDefaultMaterialCount = 4;

  // The list dialogs' flags: 0x0020 shows no dialog; 0x0001, 0x0002 and 0x0004
  // take away renaming, making new members and deleting.
  static constexpr DWORD kDlgNoRename = 0x0001;
  static constexpr DWORD kDlgNoNew = 0x0002;
  static constexpr DWORD kDlgNoDelete = 0x0004;
  static constexpr DWORD kDlgNone = 0x0020;

  // Empty collections, default settings, the four default materials (each
  // locked by EditFlags 0x0003), automation enabled and the application lock
  // taken. Throws CMemoryException, with nothing left behind, when it cannot
  // be built.
  CTarnRenderEnv();
  ~CTarnRenderEnv() override;
  CTarnRenderEnv(const CTarnRenderEnv&) = delete;
  CTarnRenderEnv& operator=(const CTarnRenderEnv&) = delete;

  // The document that owns the environment; set once by that document.
  CDocument* Document() const { return m_pDocument; }
  void Document(CDocument* document) { m_pDocument = document; }

  // ---- Materials. New() makes "material 0", "material 1", ... (the first
  // unused); New(name) makes a default material of that name (null on a
  // clash); New(object) adopts the caller's object (null on a clash or when
  // the list cannot grow) and returns it without an extra reference.
  const CTarnMaterial* MaterialNew();
  const CTarnMaterial* MaterialNew(const CString& name);
  const CTarnMaterial* MaterialNew(CTarnMaterial* material);
  const CTarnMaterial* MaterialGet(const CString& name) const;
  // The first member whose ResolveID is `id`.
  const CTarnMaterial* MaterialResolveRef(DWORD id) const;
  // A null position starts at the first member; the position advances and is
  // null after the last one.
  const CTarnMaterial* MaterialNext(void*& pos) const;
  // FALSE for a missing or locked (EditFlags 0x0002) member or an existing new name.
  BOOL MaterialRename(const CString& oldName, const CString& newName);
  // FALSE for a missing or locked member, or one someone else still holds.
  BOOL MaterialDelete(const CString& name);
  // Copies `source` into the member `name` with the source's Flags; with the
  // name bit 0x80000000 the member is first renamed to the source's name.
  BOOL MaterialSet(const CString& name, const CTarnMaterial* source);
  // The "Material Database" dialog; TRUE when it was closed with OK after a
  // member's own dialog reported a change.
  BOOL MaterialDialogue(DWORD flags);

  // ---- Cameras, lights and grids: the same operations. The name bit of
  // CameraSet and LightSet is 0x00000002; GridSet finds the grid and copies
  // nothing (FALSE).
  const CTarnCamera* CameraNew();
  const CTarnCamera* CameraNew(const CString& name);
  const CTarnCamera* CameraNew(CTarnCamera* camera);
  const CTarnCamera* CameraGet(const CString& name) const;
  const CTarnCamera* CameraResolveRef(DWORD id) const;
  const CTarnCamera* CameraNext(void*& pos) const;
  BOOL CameraRename(const CString& oldName, const CString& newName);
  BOOL CameraDelete(const CString& name);
  BOOL CameraSet(const CString& name, const CTarnCamera* source);
  BOOL CameraDialogue(DWORD flags);

  const CTarnLight* LightNew();
  const CTarnLight* LightNew(const CString& name);
  const CTarnLight* LightNew(CTarnLight* light);
  const CTarnLight* LightGet(const CString& name) const;
  const CTarnLight* LightResolveRef(DWORD id) const;
  const CTarnLight* LightNext(void*& pos) const;
  BOOL LightRename(const CString& oldName, const CString& newName);
  BOOL LightDelete(const CString& name);
  BOOL LightSet(const CString& name, const CTarnLight* source);
  BOOL LightDialogue(DWORD flags);

  const CTarnGrid* GridNew();
  const CTarnGrid* GridNew(const CString& name);
  const CTarnGrid* GridNew(CTarnGrid* grid);
  const CTarnGrid* GridGet(const CString& name) const;
  const CTarnGrid* GridResolveRef(DWORD id) const;
  const CTarnGrid* GridNext(void*& pos) const;
  BOOL GridRename(const CString& oldName, const CString& newName);
  BOOL GridDelete(const CString& name);
  BOOL GridSet(const CString& name, const CTarnGrid* source);
  BOOL GridDialogue(DWORD flags);

  // Default material i (0 to 3; others are a caller error and give null) with
  // one more Tarn reference, for the library's drawing code.
  const CTarnMaterial* LocalMaterial(int index) const;

  // ---- Settings
  // The embedded picture's extent; both extents must be above 0.
  const CSize* OleSize() const { return &oleSize_; }
  BOOL OleSize(const CSize& size, BOOL modify, COleServerItem* item);
  // The camera of the embedded picture: a copy of `camera` fitted to the OLE
  // size (its aspect becomes height / width of the OLE size; when the
  // configuration holds the height, the width is set so the height stays).
  const CTarnCamera* OleCamera() const { return &oleCamera_; }
  BOOL OleCamera(const CTarnCamera& camera, BOOL modify, COleServerItem* item);
  // Puts back a copy taken of OleCamera() exactly as it was (no fitting, no
  // notices): the exports that lend the OLE camera to a view restore it so.
  void RestoreOleCamera(const CTarnCamera& camera) { oleCamera_ = camera; }
  const CTarnGrid* OleGrid() const { return &oleGrid_; }
  BOOL OleGrid(const CTarnGrid& grid, BOOL modify, COleServerItem* item);
  // Side, up and look.
  const CUnitV3f* AxisMap() const { return axisMap_; }
  BOOL AxisMap(const CUnitV3f* axes, BOOL modify, COleServerItem* item);
  // Each component is expected in 0..1 (a caller error otherwise) and stored as given.
  const CRGBf* Background() const { return &background_; }
  BOOL Background(const CRGBf& color, BOOL modify, COleServerItem* item);
  // The size the cameras are fitted to; above 0. `resetDefault` resets the
  // views' default cameras, with `resetCurrent` also their current cameras
  // and the OLE camera.
  float DataSpace() const { return dataSpace_; }
  BOOL DataSpace(float size, BOOL resetDefault, BOOL resetCurrent, BOOL modify, COleServerItem* item);
  // The render device option bits the views ask for.
  DWORD RendererType() const { return rendererType_; }
  BOOL RendererType(DWORD type, BOOL modify, COleServerItem* item);
  // Environments do not chain their lookups: TRUE, nothing recorded.
  BOOL ParentEnv(CTarnRenderEnv* parent, DWORD flags);
  // Back to the default settings for a new document; the collections stay.
  void DeleteContents(BOOL modify, COleServerItem* item);

  // The body record 0x80000403. Loading takes the archive's settings and
  // merges its members; a damaged record raises CArchiveException and leaves
  // the environment as it was.
  void Serialize(CArchive& ar) override;

  // ---- Automation
  LONG GetOleSizeX();
  void SetOleSizeX(LONG width);
  LONG GetOleSizeY();
  void SetOleSizeY(LONG height);
  LPDISPATCH GetOleCamera();
  void SetOleCamera(LPDISPATCH camera);
  LPDISPATCH GetBackground();
  void SetBackground(LPDISPATCH color);
  float GetDataSpace();
  void SetDataSpace(float size);
  SHORT GetRendererType();
  void SetRendererType(SHORT type);
  LPDISPATCH GetAxisMapLook();
  LPDISPATCH GetAxisMapUp();
  LPDISPATCH GetAxisMapSide();
  void SetAxisMap(LPDISPATCH look, LPDISPATCH up, LPDISPATCH side, LPDISPATCH value);
  DECLARE_DISPATCH_MAP()

 protected:
  // The member of that name without a new reference, or null.
  CTarnMaterial* MtlGetLocal(const CString& name) const;
  CTarnCamera* CamGetLocal(const CString& name) const;
  CTarnLight* LgtGetLocal(const CString& name) const;
  CTarnGrid* GridGetLocal(const CString& name) const;

 private:
  // What changed, for the owning document's notification.
  enum class Change {
    oleSize,
    oleCamera,
    oleGrid,
    axisMap,
    background,
    dataSpace,          // the views keep their cameras
    dataSpaceAndViews,  // the views' cameras were reset
    rendererType,
    contents,
  };

  void CreateDefaultMaterials();
  void DropDefaultMaterials();
  static void DeleteMembers(CObList& list);
  void DeleteAllMembers();
  void ResetSettings();
  void FitOleCamera(CTarnCamera& camera) const;
  // Tells the owning document (when there is one) of a stored change.
  void Notify(Change change, BOOL modify, COleServerItem* item);
  // Has the owning document's views reset their default cameras (and with
  // `resetCurrent` their current cameras) to a data space of `size`.
  void ResetViewCameras(float size, BOOL resetCurrent);
  // Loading: the read settings, camera, grid and members taken over.
  struct ReadBody;
  void TakeOver(ReadBody& body);
  void ReadBodyRecord(CArchive& ar, ReadBody& body);
  void WriteBody(CArchive& ar);

  CDocument* m_pDocument = nullptr;
  CObList cameras_;
  CObList materials_;
  CObList lights_;
  CObList grids_;
  DWORD rendererType_ = kDefaultRendererType;
  CUnitV3f axisMap_[3] = {CUnitV3f(1, 0, 0), CUnitV3f(0, 1, 0), CUnitV3f(0, 0, 1)};
  CRGBf background_{1.0f, 1.0f, 1.0f};
  float dataSpace_ = kDefaultDataSpace;
  CSize oleSize_{kDefaultOleExtent, kDefaultOleExtent};
  CTarnCamera oleCamera_;
  CTarnGrid oleGrid_;
  CTarnMaterial* defaultMaterials_[kDefaultMaterialCount] = {nullptr, nullptr, nullptr, nullptr};
};
