// The example's view: a camera on a document and the picture of one frame,
// drawn through the OpenGL bitmap device that the library creates by class
// identifier through the registry.
#pragma once

#include <string>

#include "plat/gdi.h"
#include "tarn/camera.h"

class IRenderDevX;
class ShapesDoc;

class ShapesView {
 public:
  ShapesView(ShapesDoc& doc, int width, int height);

  // One frame into a new bitmap of the view's size, as a window's paint
  // would draw it: update, clear, camera, grid, the document's geometry.
  // Returns the bitmap (the caller deletes it), or null with the reason in
  // `problem`.
  HBITMAP DrawPicture(std::string& problem);

 private:
  void OnDraw(IRenderDevX* device);

  ShapesDoc& doc_;
  int width_;
  int height_;
  CTarnCamera camera_;
};
