// Pictures of tarnview: a document drawn by a view on a headless window and
// copied into a bitmap, and the writers of its file, a bitmap file (.bmp) or
// a PNG image (.png).
#pragma once

#include <string>

#include "plat/file.h"
#include "plat/gdi.h"
#include "tarn/renddevx.h"

#include "tarn/view.h"

class CFrameWnd;
class CTarnDoc;
struct CRuntimeClass;

namespace tarnview {

// The size of the pictures, in pixels.
struct PictureSize {
  int width = 640;
  int height = 480;
};

// The headless screen tarnview draws for: 72 pixels per inch with square
// pixels (1440 x 1080 pixels on 508 x 381 mm), so that a point of a line
// width or point size is one pixel and a view's shape is its size in pixels.
// Called before the libraries start, which measure the screen.
void UsePictureScreen();

// A view that draws no interface of its own (no grid, no axes), for
// documents that draw the whole picture: a replayed stream, which carries
// the grid of the view that recorded it, or a model.
class BareView : public CTarnView {
  DECLARE_DYNCREATE(BareView)

 public:
  void OnDrawInterface(IRenderDevX*) const override {}
};

// A headless frame window whose client area, of `size`, is a view of the
// document (of `viewClass`, a CTarnView), drawing through its window device.
class PictureWindow {
 public:
  PictureWindow(CTarnDoc& document, const CRuntimeClass* viewClass, const PictureSize& size);
  // Destroys the frame and its view; the document stays.
  ~PictureWindow();
  PictureWindow(const PictureWindow&) = delete;
  PictureWindow& operator=(const PictureWindow&) = delete;

  // The view, null when the window or its device could not be made (the
  // reason in Problem()).
  CTarnView* View() const { return view_; }
  const std::string& Problem() const { return problem_; }
  // Paints the view at once and returns a copy of its client area as a
  // screen-compatible bitmap (the caller deletes it); null with the reason.
  HBITMAP Capture(std::string& problem) const;

 private:
  CFrameWnd* frame_ = nullptr;
  CTarnView* view_ = nullptr;
  PictureSize size_;
  std::string problem_;
};

// The frame the view draws (update, background, camera, default material,
// interface, document), run on another device: a recording of the view's
// picture.
void DrawViewFrame(IRenderDevX* device, CTarnView& view);

// Whether a picture of this file name is a PNG image (the name ends in
// ".png", any case); other names get bitmap files.
bool IsPngName(const std::string& path);

// The kind of picture a file name asks for: ".png" a PNG image, ".emf" an
// enhanced metafile (any case), anything else a bitmap file.
enum class PictureKind { bmp, png, emf };
PictureKind PictureKindOf(const std::string& path);

// Writes the bitmap into `out`: a PNG image; an enhanced metafile holding the
// picture as one raster image at the configured resolution (TarnConfig's
// dpi: a picture of w x h pixels is w/dpi x h/dpi inches); or a bitmap file
// with its 14-byte file header, the 40-byte info header and the rows
// bottom-up (24 or 32 bits per pixel). False with the reason in `problem`; a
// failed write of the file raises CFileException.
bool WritePicture(HBITMAP bitmap, PictureKind kind, CFile& out, std::string& problem);
// The enhanced metafile of WritePicture.
bool WriteEmf(CFile& out, HBITMAP bitmap, const BITMAP& bm, std::string& problem);

}  // namespace tarnview
