// The example's view: Tarn's view, which draws the document through the
// OpenGL window device with the grid and its axes, and a marker of its own
// at the origin.
#pragma once

#include "tarn/view.h"

class ShapesView : public CTarnView {
  DECLARE_DYNCREATE(ShapesView)

 public:
  void OnDrawInterface(IRenderDevX* device) const override;
};
