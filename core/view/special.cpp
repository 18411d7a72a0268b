// The view's Copy Special and Save Special commands: the dialog, the file
// dialog, the size and resolution taken over, and the export of the chosen
// format.
#include "tarn/view.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "plat/app.h"
#include "plat/clipboard.h"
#include "plat/filedlg.h"
#include "plat/msgbox.h"
#include "plat/resource.h"
#include "special_dlg.h"
#include "tarn/config.h"
#include "tarn/rendenv.h"
#include "tarn/resource.h"
#include "view_doc.h"

namespace {

// The template's registered file type name (the seventh part of its
// document string); empty when it has none.
CString FileTypeName(CDocument* doc) {
  CDocTemplate* docTemplate = doc ? doc->GetDocTemplate() : nullptr;
  CString text;
  // The string resource shares its number with the template.
  if (!docTemplate || !AfxLoadString(docTemplate->m_nIDResource, text)) return CString();
  std::string all = static_cast<LPCSTR>(text);
  // Each round drops one part with its newline, so six rounds leave the seventh part in front. A
  // string with fewer parts gives an empty name.
  for (int part = 0; part < 6; ++part) {
    const auto newline = all.find('\n');
    if (newline == std::string::npos) return CString();
    all.erase(0, newline + 1);
  }
  // Without a further newline the rest of the string is taken.
  return CString(all.substr(0, all.find('\n')).c_str());
}

// The wait cursor for a command, which may take it away early.
class WaitCursor {
 public:
  WaitCursor() { plat::BeginWaitCursor(); }
  ~WaitCursor() { End(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  void End() {
    // The flag pairs the one begin with one end, although End may be called early and runs again
    // in the destructor.
    if (shown_) plat::EndWaitCursor();
    shown_ = false;
  }

 private:
  bool shown_ = true;
};

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  // The call fails when the path does not fit the buffer or the directory is gone; "." stands in
  // then.
  return ::getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string(".");
}

}  // namespace

void CTarnView::OnEditCopySpecial() { DoCopySpecial(1); }

void CTarnView::OnFileSaveSpecial() { DoSaveSpecial(1); }

void CTarnView::DoCopySpecial(int mode) {
  CTarnRenderEnv* env = RenderEnv();
  // Without a render environment or a configuration there is nothing to start the dialog from, so
  // the command does nothing.
  if (!env || !TarnConfig) return;
  const bool server = OleDoc() != nullptr;
  CTarnCopySpecialDlg dialog(server, server ? FileTypeName(GetDocument()) : CString(), this);
  dialog.m_nMode = mode;
  dialog.m_nDpi = TarnConfig->Dpi();
  dialog.m_size = *env->OleSize();
  // Preselects the format: 0 for a server document, otherwise 1 or 2 depending on the mode.
  dialog.m_nFormat = server ? 0 : (mode ? 1 : 2);
  if (dialog.DoModal() != IDOK) return;

  WaitCursor wait;
  // Tests that the clipboard can be had, and empties it. It is closed again before any of the copy
  // methods runs.
  if (!OpenClipboard(m_hWnd)) {
    // The message box waits for the user, so the wait cursor goes first.
    wait.End();
    AfxMessageBox(IDS_TARN_CLIPBOARD_OPEN, MB_OK);
    return;
  }
  EmptyClipboard();
  CloseClipboard();
  // Applies the dialog's size only if it differs. The bitmap case does not call this, so a size
  // entered there has no effect.
  const auto takeSize = [&] {
    const CSize& ole = *env->OleSize();
    if (dialog.m_size.cx != ole.cx || dialog.m_size.cy != ole.cy) env->OleSize(dialog.m_size, TRUE, nullptr);
  };
  switch (dialog.m_nFormat) {
    case 0:
      takeSize();
      if (CTarnOleServerDoc* doc = OleDoc()) doc->CopyObjectToClipboard();
      break;
    case 1:
      takeSize();
      Copy3DMetaToClipboard();
      break;
    case 2:
      takeSize();
      // Set before the copy so that it is in force during it. The new resolution stays in the
      // configuration afterwards.
      if (dialog.m_nDpi != TarnConfig->Dpi()) TarnConfig->Dpi(dialog.m_nDpi);
      CopyMetaToClipboard();
      break;
    case 3: CopyBitmapToClipboard(); break;
    default: break;
  }
}

void CTarnView::DoSaveSpecial(int mode) {
  CTarnRenderEnv* env = RenderEnv();
  if (!env || !TarnConfig) return;
  const bool server = OleDoc() != nullptr;
  CTarnSaveSpecialDlg dialog(server, this);
  dialog.m_nMode = mode;
  dialog.m_nDpi = TarnConfig->Dpi();
  dialog.m_size = *env->OleSize();
  dialog.m_nFormat = mode ? 0 : 1;
  if (dialog.DoModal() != IDOK) return;

  struct FileKind {
    const char* filter;
    const char* extension;
  };
  // Indexed by the dialog's format number, so the empty entry for 2 has to stay to keep the bitmap
  // at 3.
  const FileKind kinds[] = {
      {"TARN 3d viewer (*.t3d)|*.t3d||", "t3d"},
      {"enhanced metafile (*.emf)|*.emf||", "emf"},
      {nullptr, nullptr},
      {"device independent bitmap (*.bmp)|*.bmp||", "bmp"},
  };
  // The range tests come first because the last one indexes the table.
  if (dialog.m_nFormat < 0 || dialog.m_nFormat > 3 || !kinds[dialog.m_nFormat].filter) return;
  const FileKind& kind = kinds[dialog.m_nFormat];
  // The file dialog writes the chosen path into this buffer, and the save methods below read it
  // from there.
  char file[256] = "";
  CString title;
  AfxLoadString(IDS_TARN_SPECIAL_SAVE_TITLE, title);
  // A named variable, because the file dialog is given a pointer into it that must stay valid
  // until DoModal returns.
  const std::string directory = CurrentDirectory();
  CFileDialog files(FALSE, kind.extension, nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                    kind.filter, AfxGetMainWnd());
  files.m_ofn.lpstrTitle = title;
  files.m_ofn.lpstrInitialDir = directory.c_str();
  files.m_ofn.lpstrFile = file;
  files.m_ofn.nMaxFile = sizeof file;
  // Filters are counted from 1.
  files.m_ofn.nFilterIndex = 1;
  if (files.DoModal() != IDOK) return;

  WaitCursor wait;
  // Size and resolution are applied only after a file was chosen, so cancelling either dialog
  // changes neither.
  const auto takeSize = [&] {
    const CSize& ole = *env->OleSize();
    if (dialog.m_size.cx != ole.cx || dialog.m_size.cy != ole.cy) env->OleSize(dialog.m_size, TRUE, nullptr);
  };
  switch (dialog.m_nFormat) {
    case 0:
      takeSize();
      Save3DMetaToFile(file);
      break;
    case 1:
      takeSize();
      if (dialog.m_nDpi != TarnConfig->Dpi()) TarnConfig->Dpi(dialog.m_nDpi);
      SaveMetaToFile(file);
      break;
    case 3: SaveBitmapToFile(file); break;
    default: break;
  }
}
