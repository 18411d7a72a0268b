// CColorDialog: the platform's modal colour chooser. DoModal hands the
// request to the backend (the toolkit's colour dialog on a desktop backend;
// scripted answers on the headless one) and returns IDOK with the chosen
// colour, or IDCANCEL with the initial colour kept:
//
//   CColorDialog chooser(RGB(255, 128, 0), this);
//   if (chooser.DoModal() == IDOK) Use(chooser.GetColor());
#pragma once

#include "plat/export.h"
#include "plat/gdi.h"
#include "plat/types.h"
#include "plat/uidefs.h"

class CWnd;

class PLAT_API CColorDialog {
 public:
  // Starts at `initial`, owned by `parent` (the main window when null).
  explicit CColorDialog(COLORREF initial = 0, CWnd* parent = nullptr);

  // Runs the chooser; its owner takes no input meanwhile.
  INT_PTR DoModal();
  // The chosen colour after IDOK; the initial colour before and after IDCANCEL.
  COLORREF GetColor() const { return color_; }

  CWnd* m_pParentWnd = nullptr;

 private:
  COLORREF color_;
};
