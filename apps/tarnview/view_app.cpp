// The viewer's application, main frame, document frames and view: the
// menus, the camera tool bar and status panes, dropped files, the file
// commands, and the view command that runs it all on the GUI backend.
#include "view.h"

#include "plat/dragdrop.h"
#include "plat/filedlg.h"
#include "plat/menu.h"
#include "tarn/config.h"

#ifdef TARN_HAVE_GUI
#include "plat/gui.h"
#endif

namespace tarnview {

// Runs the desktop viewer: RunView installs the GUI backend, then ViewerApp makes the main frame,
// adds the template that ties document, child frame and view together, and opens the starting
// file. The starting path, the Open dialog and dropped files all go through OpenDocumentFile. The
// frame lends its tool bar and status bar to the shared TarnConfig while it exists and withdraws
// them when it is destroyed. A new child takes its size from the application, and its view takes
// the starting camera from the document.
IMPLEMENT_DYNCREATE(ViewerView, CTarnView)
IMPLEMENT_DYNCREATE(ViewerFrame, CMDIFrameWnd)
IMPLEMENT_DYNCREATE(ViewerChild, CMDIChildWnd)

BEGIN_MESSAGE_MAP(ViewerFrame, CMDIFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_DROPFILES, OnDropFiles)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(ViewerApp, CWinApp)
  ON_COMMAND(kCmdFileNew, OnFileNew)
  ON_COMMAND(kCmdFileOpen, OnFileOpen)
  ON_COMMAND(kCmdAppExit, OnAppExit)
END_MESSAGE_MAP()

namespace {

// Room around the view inside the main frame's client area.
constexpr int kMarginX = 64, kMarginY = 96;

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// An entry carries only a command id: ViewerApp maps New, Open and Exit, ViewerDoc maps Save, Save
// As, Close and the Scene commands, and the remaining ids belong to the library.
const std::vector<plat::MenuEntry>& MainMenu() {
  static const std::vector<plat::MenuEntry> menu = {
      {0, "&File",
       {{kCmdFileNew, "&New", {}},
        {kCmdFileOpen, "&Open...", {}},
        {kCmdFileSave, "&Save", {}},
        {kCmdFileSaveAs, "Save &As...", {}},
        {kCmdSaveSpecial, "Save S&pecial...", {}},
        {kCmdFileClose, "&Close", {}},
        {},
        {kCmdAppExit, "E&xit", {}}}},
      {0, "&Edit", {{kCmdCopySpecial, "Copy &Special...", {}}}},
      {0, "&Camera",
       {{kCmdCamTranslate, "&Translate", {}},
        {kCmdCamZoom, "&Zoom", {}},
        {kCmdCamRotate, "&Rotate object", {}},
        {kCmdCamOrbit, "&Orbit", {}},
        {kCmdCamApproach, "A&pproach", {}},
        {kCmdCamWalk, "&Walk", {}},
        {kCmdCamAim, "&Aim", {}},
        {},
        {kCmdCamLeft, "Camera on &left button", {}},
        {kCmdCamReset, "R&eset camera", {}},
        {},
        {kCmdCameraDialog, "&Camera...", {}},
        {kCmdGridDialog, "&Grid...", {}}}},
      {0, "&Scene",
       {{kCmdLight, "&Light...", {}},
        {},
        {kCmdMaterials, "&Materials...", {}},
        {kCmdLights, "L&ights...", {}},
        {kCmdCameras, "&Cameras...", {}},
        {kCmdGrids, "&Grids...", {}}}},
      {0, "&Options", {{kCmdUpdateRate, "&Update Rate...", {}}}},
  };
  return menu;
}

}  // namespace

// ---------------------------------------------------------------------------
// The view

void ViewerView::OnDrawInterface(IRenderDevX* device) const {
  auto* doc = dynamic_cast<ViewerDoc*>(GetDocument());
  // The recorded stream already holds a grid and axes, so drawing them here would show them twice.
  // Models and new documents have no database and fall through to the base class.
  if (doc && doc->HasRecordedPicture()) return;
  CTarnView::OnDrawInterface(device);
}

void ViewerView::OnInitialUpdate() {
  if (auto* doc = dynamic_cast<ViewerDoc*>(GetDocument())) {
    // A new document has no picture camera; its view then keeps the one it started with.
    if (const CTarnCamera* camera = doc->PictureCamera()) CameraCurrent(camera, TRUE);
    if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowText(doc->GetTitle().c_str());
  }
  CTarnView::OnInitialUpdate();
}

// ---------------------------------------------------------------------------
// The frames

int ViewerFrame::OnCreate(LPCREATESTRUCT create) {
  if (CMDIFrameWnd::OnCreate(create) == -1) return -1;
  // A missing bar is no reason to fail: the frame still opens, and the camera commands stay within
  // reach in the menu.
  if (!toolBar_.Create(this) || !TarnConfig->CameraToolBar(&toolBar_)) TRACE("tarnview: no camera tool bar\n");
  const UINT panes[] = {ID_SEPARATOR, kPaneProjection, kPaneViewKind};
  if (statusBar_.Create(this) && statusBar_.SetIndicators(panes, 3)) {
    // The configuration is given the panes' ids, not their positions 1 and 2 in the array.
    TarnConfig->CamTypeStatus(&statusBar_, static_cast<int>(kPaneProjection), static_cast<int>(kPaneViewKind));
  }
  plat::SetWindowMenu(m_hWnd, MainMenu());
  DragAcceptFiles(m_hWnd, TRUE);
  // The bars were created after the base class set up the frame, so the layout is computed again
  // to make room for them.
  RecalcLayout();
  return 0;
}

// Both bars are members of this frame and TarnConfig was given their addresses in OnCreate, so it
// must drop them before the frame's memory goes.
void ViewerFrame::OnDestroy() {
  // The configuration lets go of the bars before they go.
  TarnConfig->CameraToolBar(nullptr);
  TarnConfig->CamTypeStatus(nullptr, -1, -1);
  CMDIFrameWnd::OnDestroy();
}

LRESULT ViewerFrame::OnDropFiles(WPARAM wParam, LPARAM) {
  auto drop = reinterpret_cast<HDROP>(wParam);
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
  std::vector<std::string> paths;
  for (UINT i = 0; i < count; ++i) {
    // Without a buffer the call returns the length less the terminator. A path of 12 characters
    // gets a 12-character string and a buffer size of 13, the last place being the string's own
    // closing null.
    std::string path(DragQueryFile(drop, i, nullptr, 0), '\0');
    DragQueryFile(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
    paths.push_back(std::move(path));
  }
  // The paths are copied by now, so the drop is released before any file opens; a refused file
  // shows a message box that would otherwise keep it waiting.
  DragFinish(drop);
  for (const std::string& path : paths) AfxGetApp()->OpenDocumentFile(path.c_str());
  return 0;
}

BOOL ViewerChild::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context, const RECT*) {
  auto* app = dynamic_cast<ViewerApp*>(AfxGetApp());
  const PictureSize size = app ? app->ViewSize() : PictureSize{};
  // Each new child a little further down and to the right.
  const int shift = 20 * static_cast<int>(app && app->Frame() ? app->Frame()->Children().size() % 8 : 0);
  // The caller's rectangle is ignored. With 3 children in the list and a view of 800 x 600 this is
  // (60, 60, 860, 660); at 8 children the shift returns to 0.
  const CRect rect(shift, shift, shift + size.width, shift + size.height);
  return CMDIChildWnd::LoadFrame(resourceId, style | WS_VISIBLE, parent, context, &rect);
}

// ---------------------------------------------------------------------------
// The application

ViewerApp::ViewerApp(std::string path, PictureSize size) : CWinApp("tarnview"), path_(std::move(path)), size_(size) {}

BOOL ViewerApp::InitInstance() {
  auto* frame = new ViewerFrame;
  // A view of 800 x 600 gives a frame from (40, 40) to (904, 736).
  const CRect rect(40, 40, 40 + size_.width + kMarginX, 40 + size_.height + kMarginY);
  if (!frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, nullptr, &rect)) return FALSE;
  frame->SetWindowText("tarnview");
  // Set before any document is opened, because Frame() reads it and ViewerChild::LoadFrame uses
  // that to place the child.
  m_pMainWnd = frame;
  AddDocTemplate(new CMultiDocTemplate(0, RUNTIME_CLASS(ViewerDoc), RUNTIME_CLASS(ViewerChild),
                                       RUNTIME_CLASS(ViewerView)));
  frame->ShowWindow(SW_SHOW);
  // A refused file has already been reported by its document, so the viewer just falls back to a
  // new one. The template must be registered first, since both ways create their document from it.
  if (path_.empty() || !OpenDocumentFile(path_.c_str())) CWinApp::OnFileNew();
  return TRUE;
}

CDocument* ViewerApp::OpenDocumentFile(LPCSTR path) { return CWinApp::OpenDocumentFile(path); }

void ViewerApp::OnFileNew() { CWinApp::OnFileNew(); }

void ViewerApp::OnFileOpen() {
  plat::FileDialogRequest request;
  request.owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
  request.open = true;
  request.title = "Open";
  request.filter =
      "Pictures and models|*.t3d;*.obj;*.ply;*.stl;*.gltf;*.glb;*.dae;*.3ds;*.fbx;*.off|T3D pictures (*.t3d)|*.t3d|"
      "All files|*.*|";
  if (const std::optional<std::string> chosen = plat::ShowFileDialog(request)) OpenDocumentFile(chosen->c_str());
}

void ViewerApp::OnAppExit() {
  // Posted, not sent, so the window closes from the message loop after this handler has returned.
  if (m_pMainWnd) m_pMainWnd->PostMessage(WM_CLOSE);
}

// ---------------------------------------------------------------------------
// The command

int RunView(const Arguments& args, const Streams& streams) {
#ifdef TARN_HAVE_GUI
  if (!plat::gui::Install()) {
    std::fprintf(streams.err, "tarnview: view: no display to show windows on (is DISPLAY set?)\n");
    return kExitFailed;
  }
  int result = kExitDone;
  {
    // The inner scope destroys the application object while the backend is still installed;
    // Uninstall must come after it.
    ViewerApp app(args.files.empty() ? std::string() : args.files[0], args.size);
    if (!app.InitInstance()) {
      std::fprintf(streams.err, "tarnview: view: the main window could not be made\n");
      result = kExitFailed;
    } else {
      result = app.Run();
    }
  }
  plat::gui::Uninstall();
  return result;
#else
  (void)args;
  std::fprintf(streams.err, "tarnview: view: this tarnview was built without the GUI backend (TARN_GUI=ON)\n");
  return kExitFailed;
#endif
}

}  // namespace tarnview
