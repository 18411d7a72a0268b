// The example's document: a render environment with two materials, two
// lights and a floor grid, and the shapes it draws into any render device
// (a cube, a pyramid and a ring of points).
#pragma once

#include "tarn/rendenv.h"

class CTarnGrid;
class CTarnLight;
class CTarnMaterial;
class IRenderDevX;

class ShapesDoc {
 public:
  ShapesDoc();
  ~ShapesDoc();
  ShapesDoc(const ShapesDoc&) = delete;
  ShapesDoc& operator=(const ShapesDoc&) = delete;

  // False when a member of the environment could not be made.
  bool Complete() const;
  CTarnRenderEnv& Env() { return env_; }
  const CTarnGrid* Floor() const { return floor_; }

  // The document's geometry, drawn inside the view's update.
  void OnDraw(IRenderDevX* device) const;

 private:
  CTarnRenderEnv env_;
  const CTarnMaterial* red_ = nullptr;   // adopted by the environment
  const CTarnMaterial* gold_ = nullptr;  // adopted by the environment
  const CTarnLight* fill_ = nullptr;     // adopted by the environment
  const CTarnLight* sun_ = nullptr;      // adopted by the environment
  const CTarnGrid* floor_ = nullptr;     // one Tarn reference, dropped at the end
};
