// The camera's combo boxes (the names of the projections, the view kinds and
// the iso views, with their masks or indices as item data) and the widths of
// those names on a device context.
#include "tarn/camera.h"

#include <algorithm>

#include "cam_tables.h"
#include "plat/debug.h"
#include "plat/gdi.h"

namespace {

// Adds `text` with `data` and returns its index.
int AddItem(CComboBox* box, UINT textId, DWORD_PTR data) {
  CString text;
  text.LoadString(textId);
  const int index = box->AddString(text);
  if (index >= 0) box->SetItemData(index, data);
  return index;
}

// Selects the item whose data is `data`; none when no item has it.
void SelectByData(CComboBox* box, DWORD_PTR data) {
  for (int i = 0; i < box->GetCount(); ++i) {
    if (box->GetItemData(i) == data) {
      box->SetCurSel(i);
      return;
    }
  }
  box->SetCurSel(-1);
}

// The widest of the names of `rows` in the requested form, as `dc` measures them.
template <class Rows>
int WidestName(CDC* dc, const Rows& rows, BOOL abbreviated) {
  ASSERT(dc != nullptr);
  if (!dc) return 0;
  int widest = 0;
  for (const auto& row : rows) {
    CString name;
    name.LoadString(abbreviated ? row.shortName : row.longName);
    widest = std::max(widest, static_cast<int>(dc->GetTextExtent(name).cx));
  }
  return widest;
}

}  // namespace

int CTarnCamera::ProjectionMaxLen(CDC* dc, BOOL abbreviated) {
  return WidestName(dc, tarn_camera::kProjections, abbreviated);
}

int CTarnCamera::MoveTypeMaxLen(CDC* dc, BOOL abbreviated) {
  return WidestName(dc, tarn_camera::kViewKinds, abbreviated);
}

void CTarnCamera::LoadProjCombo(CComboBox* box, BOOL abbreviated, BOOL select, DWORD maskA, DWORD maskB) const {
  ASSERT(box != nullptr);
  if (!box) return;
  box->ResetContent();
  for (const tarn_camera::ProjectionRow& row : tarn_camera::kProjections) {
    if (row.mask & maskA & maskB) AddItem(box, abbreviated ? row.shortName : row.longName, row.mask);
  }
  if (select) SelectByData(box, Projection());
}

void CTarnCamera::LoadMoveCombo(CComboBox* box, BOOL abbreviated, BOOL select, DWORD maskA, DWORD maskB) const {
  ASSERT(box != nullptr);
  if (!box) return;
  box->ResetContent();
  for (const tarn_camera::ViewKindRow& row : tarn_camera::kViewKinds) {
    if (row.mask & maskA & maskB) AddItem(box, abbreviated ? row.shortName : row.longName, row.mask);
  }
  if (select) SelectByData(box, MoveType());
}

void CTarnCamera::LoadIsoCombo(CComboBox* box, BOOL select) const {
  ASSERT(box != nullptr);
  if (!box) return;
  box->ResetContent();
  for (int index = 0; index < kIsoCount; ++index) {
    AddItem(box, tarn_camera::kIsoRows[index].label, static_cast<DWORD_PTR>(index));
  }
  if (select) SelectByData(box, static_cast<DWORD_PTR>(isoIndex_));
}
