// tarnview view: the desktop viewer built on the framework. An application
// object (CWinApp) with a multi-document template makes, for each file, a
// document of the picture (ViewerDoc, a CTarnDoc) in an MDI child with a view
// (ViewerView, a CTarnView) under the main frame (ViewerFrame), which carries
// the menus, the camera tool bar and the status bar with the projection and
// view-kind panes, and takes files dropped onto it.
//
// A document shows a T3D picture (read, bound to the environment that
// follows its stream, replayed inside the view's frame) or a model (imported
// in memory). Its file is a T3D file: the view's picture recorded through the
// recording device, then the environment between its two marker records,
// the layout that `tarnview import` writes and `dump` lists; opening one
// gives back the picture, its camera and its environment.
#pragma once

#include <memory>
#include <string>

#include "command_line.h"
#include "plat/afx.h"
#include "t3d_file.h"
#include "tarn/camera.h"
#include "tarn/document.h"
#include "tarn/view.h"

class CTarnModel;

namespace tarnview {

// The viewer's own commands (the camera commands are the library's, 50000 to 50022).
constexpr UINT kCmdFileNew = 0xE100;
constexpr UINT kCmdFileOpen = 0xE101;
constexpr UINT kCmdFileClose = 0xE102;
constexpr UINT kCmdFileSave = 0xE103;
constexpr UINT kCmdFileSaveAs = 0xE104;
constexpr UINT kCmdAppExit = 0xE141;
constexpr UINT kCmdMaterials = 0x8001;
constexpr UINT kCmdLights = 0x8002;
constexpr UINT kCmdCameras = 0x8003;
constexpr UINT kCmdGrids = 0x8004;
constexpr UINT kCmdLight = 0x8005;
// The library's camera commands the menus and the tool bar send.
constexpr UINT kCmdCamTranslate = 50000, kCmdCamZoom = 50001, kCmdCamReset = 50002, kCmdGridDialog = 50003,
               kCmdCameraDialog = 50004, kCmdCamRotate = 50005, kCmdCamOrbit = 50006, kCmdCamApproach = 50007,
               kCmdCamWalk = 50009, kCmdCamAim = 50010, kCmdCamLeft = 50012, kCmdCopySpecial = 50015,
               kCmdSaveSpecial = 50016, kCmdUpdateRate = 50022;
// The status bar's panes of the camera's projection and view kind.
constexpr UINT kPaneProjection = 50011;
constexpr UINT kPaneViewKind = 50013;

// The picture of one file.
class ViewerDoc : public CTarnDoc {
  DECLARE_DYNCREATE(ViewerDoc)

 public:
  ViewerDoc();
  ~ViewerDoc() override;

  // Reads a T3D file (the viewer's document file) or a model; a file that
  // cannot be read is refused with a one-line message box naming it and
  // the reason, and the document stays empty.
  BOOL OnOpenDocument(LPCSTR path) override;
  // Records the picture of the document's first view; refused with a
  // message box when there is no view or no recording device (the old file
  // stays as it was).
  BOOL OnSaveDocument(LPCSTR path) override;
  // Storing: the recorded picture and the environment. Loading: a T3D file.
  void Serialize(CArchive& ar) override;
  void DeleteContents() override;
  void OnDraw(IRenderDevX* device, CTarnView* view) const override;

  // Reads the file at `path` into the document; false with the reason.
  bool Load(const std::string& path, std::string& problem);
  // True for a T3D picture, which carries the interface (grid and axes) of
  // the view that recorded it.
  bool HasRecordedPicture() const { return db_ != nullptr; }
  // The camera the picture was recorded or framed with; null when none.
  const CTarnCamera* PictureCamera() const { return hasCamera_ ? &camera_ : nullptr; }
  // The first view of the document, or null.
  CTarnView* FirstView() const;

 protected:
  afx_msg void OnFileSave();
  afx_msg void OnFileSaveAs();
  afx_msg void OnFileClose();
  afx_msg void OnMaterials();
  afx_msg void OnLights();
  afx_msg void OnCameras();
  afx_msg void OnGrids();
  afx_msg void OnLight();
  DECLARE_MESSAGE_MAP()

 private:
  bool LoadT3d(const std::string& path, std::string& problem);
  bool LoadModel(const std::string& path, std::string& problem);
  // The environment changed in a dialog: the views repaint, the document is modified.
  void EnvironmentChanged(BOOL changed);
  // Asks for a name and saves there; false when cancelled or refused.
  bool SaveAs();

  Db db_;
  std::unique_ptr<CTarnModel> model_;
  CTarnCamera camera_;
  bool hasCamera_ = false;
  bool isModel_ = false;
  IRenderDevX* recorder_ = nullptr;  // while a save runs
};

// The view of a picture: the grid and axes of its own for models and new
// documents (a T3D picture brings its own), the picture's camera at the start.
class ViewerView : public CTarnView {
  DECLARE_DYNCREATE(ViewerView)

 public:
  void OnDrawInterface(IRenderDevX* device) const override;
  void OnInitialUpdate() override;
};

class ViewerChild;

// The main frame: menus, the camera tool bar, the status bar, dropped files.
class ViewerFrame : public CMDIFrameWnd {
  DECLARE_DYNCREATE(ViewerFrame)

 public:
  CToolBar& ToolBar() { return toolBar_; }
  CStatusBar& StatusBar() { return statusBar_; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnDestroy();
  LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CToolBar toolBar_;
  CStatusBar statusBar_;
};

// The application: the main frame, the template, the file commands and the
// message loop.
class ViewerApp : public CWinApp {
 public:
  // `path`: the file opened at the start (empty: a new document); `size`:
  // the client size of each document's view, in pixels.
  explicit ViewerApp(std::string path = {}, PictureSize size = {});
  // Makes the main frame and opens the file; FALSE when the frame cannot be
  // made. A file that cannot be opened leaves the frame with a new document.
  BOOL InitInstance() override;
  // Opens the file in a child of its own; null when it is refused (told in
  // a message box, the other documents untouched).
  CDocument* OpenDocumentFile(LPCSTR path) override;
  ViewerFrame* Frame() const { return dynamic_cast<ViewerFrame*>(m_pMainWnd); }
  const PictureSize& ViewSize() const { return size_; }

 protected:
  afx_msg void OnFileNew();
  afx_msg void OnFileOpen();
  afx_msg void OnAppExit();
  DECLARE_MESSAGE_MAP()

 private:
  std::string path_;
  PictureSize size_;
};

// The MDI child of a document: its client area is the view, of the
// application's view size.
class ViewerChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(ViewerChild)

 public:
  BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context,
                 const RECT* rect = nullptr) override;
};

// The view command: the GUI backend installed (a display is needed), the
// application run until its main window closes.
int RunView(const Arguments& args, const Streams& streams);

}  // namespace tarnview
