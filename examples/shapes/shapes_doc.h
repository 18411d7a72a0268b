// The example's document: its render environment holds two materials, two
// lights, the background, the axis map and the camera that a view starts
// with; OnDraw draws its shapes (a cube, a pyramid and a ring of points).
#pragma once

#include "tarn/document.h"

class CTarnLight;
class CTarnMaterial;

class ShapesDoc : public CTarnDoc {
 public:
  // The camera is made for pictures of width x height pixels.
  ShapesDoc(int width, int height);

  // False when a member of the environment could not be made.
  bool Complete() const;

  void OnDraw(IRenderDevX* device, CTarnView* view) const override;

 private:
  // Members of the environment, which owns them.
  const CTarnMaterial* red_ = nullptr;
  const CTarnMaterial* gold_ = nullptr;
  const CTarnLight* fill_ = nullptr;
  const CTarnLight* sun_ = nullptr;
};
