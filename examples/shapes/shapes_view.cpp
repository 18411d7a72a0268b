// The example's view: the interface it draws over the grid.
#include "shapes_view.h"

#include "plat/afx.h"
#include "tarn/geometry.h"
#include "tarn/renddevx.h"

IMPLEMENT_DYNCREATE(ShapesView, CTarnView)

void ShapesView::OnDrawInterface(IRenderDevX* d) const {
  CTarnView::OnDrawInterface(d);
  // A cross at the origin, a little above the floor, with a post upwards.
  const CPoint3f ends[3][2] = {{{-0.3f, 0, 0.02f}, {0.3f, 0, 0.02f}},
                               {{0, -0.3f, 0.02f}, {0, 0.3f, 0.02f}},
                               {{0, 0, 0.02f}, {0, 0, 0.6f}}};
  for (const auto& line : ends) {
    const CPoint3f* points[2] = {&line[0], &line[1]};
    d->Polyline(2, points, nullptr);
  }
}
