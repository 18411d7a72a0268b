// The database dialog of a render-environment collection: a list box of the
// members' names in collection order, each item carrying its object, with
// "&Open..." to run the selected member's own dialog (also on a double
// click), and the collection commands "&New...", "&Copy...", "&Delete..." and
// "&Rename...", which work through the environment's operations of the kind.
//
// The caller's flags take commands away (0x0001 Rename, 0x0002 New and Copy,
// 0x0004 Delete) and are passed on to the members' dialogs. What the
// collection refuses is told in a message box that names the member: a name
// that is empty or taken, a member that is locked (EditFlags 0x0002) or whose
// name is not to be edited (0x0001) for Rename, a locked member or one that
// someone else still holds for Delete. Delete asks first.
#pragma once

#include <functional>

#include "plat/coll.h"
#include "plat/cstring.h"
#include "plat/dialog.h"
#include "tarn/tarn_obj.h"

// What a database dialog does with its collection: the render environment's
// operations of one kind.
struct CTarnDatabaseOps {
  const CObList* members = nullptr;  // the collection, in its order
  UINT kindText = 0;                 // the string resource naming one member's kind ("material")
  const char* nameStem = "";         // the generated names: "<stem> 0", "<stem> 1", ...
  // A new default member of that name, with the caller's reference; null on a clash.
  std::function<const CTarnNamedObj*(const CString& name)> create;
  // Takes an object the dialog made into the collection; false on a clash.
  std::function<bool(CTarnNamedObj* object)> adopt;
  std::function<BOOL(const CString& oldName, const CString& newName)> rename;
  std::function<BOOL(const CString& name)> remove;
  // Copies into a clone what the kind's Clone leaves out; may be empty.
  std::function<void(const CTarnNamedObj& source, CTarnNamedObj& copy)> completeCopy;
};

class CTarnDatabaseDlg : public CDialog {
  DECLARE_DYNAMIC(CTarnDatabaseDlg)

 public:
  // `flags` are the list dialog's, passed on to the members' dialogs.
  CTarnDatabaseDlg(UINT templateId, DWORD flags, CTarnDatabaseOps ops, CWnd* parent = nullptr);

  // Runs the dialog: TRUE when it was closed with OK after a member's dialog
  // reported a change or a command changed the collection.
  BOOL Run();
  bool Changed() const { return changed_; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnSelectionChange();
  afx_msg void OnOpen();
  afx_msg void OnNew();
  afx_msg void OnCopy();
  afx_msg void OnDelete();
  afx_msg void OnRename();
  DECLARE_MESSAGE_MAP()

 private:
  CTarnNamedObj* Selected() const;
  // Lists the members again, with `select` (when it is one of them) selected.
  void FillList(const CTarnNamedObj* select);
  void UpdateButtons();
  void EnableItem(UINT id, bool enable);
  // The text of a string resource with %1 the member kind and %2 `name`.
  CString Text(UINT id, const CString& name = CString()) const;
  void Refuse(UINT id, const CString& name) const;
  // Asks for a name, proposing `proposed`; `keep` is a name that may stay as
  // it is (the member's own, for Rename). False when the user cancelled.
  bool AskName(UINT title, UINT prompt, const CString& subject, const CString& proposed, const CString* keep,
               CString& name);

  DWORD flags_;
  CTarnDatabaseOps ops_;
  bool changed_ = false;
};
