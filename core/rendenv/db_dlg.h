// The database dialog of a render-environment collection: a list box of the
// members' names in collection order, each item carrying its object, with
// "&Open..." to run the selected member's own dialog (also on a double
// click). The buttons "&New...", "&Copy...", "&Delete..." and "&Rename..."
// are hidden; their enabled state follows the selection and the flags, and
// they do nothing.
#pragma once

#include "plat/coll.h"
#include "plat/dialog.h"
#include "tarn/tarn_obj.h"

class CTarnDatabaseDlg : public CDialog {
  DECLARE_DYNAMIC(CTarnDatabaseDlg)

 public:
  // `members` (of CTarnNamedObj) must stay unchanged while the dialog runs;
  // `flags` are the list dialog's, passed on to the members' dialogs.
  CTarnDatabaseDlg(UINT templateId, DWORD flags, const CObList& members, CWnd* parent = nullptr);

  // Runs the dialog: TRUE when it was closed with OK after a member's dialog
  // reported a change.
  BOOL Run();
  bool Changed() const { return changed_; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnSelectionChange();
  afx_msg void OnOpen();
  DECLARE_MESSAGE_MAP()

 private:
  CTarnNamedObj* Selected() const;
  void UpdateButtons();
  void EnableItem(UINT id, bool enable);

  DWORD flags_;
  const CObList& members_;
  bool changed_ = false;
};
