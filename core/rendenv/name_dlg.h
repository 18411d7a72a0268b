// The name dialog of the database dialogs' New, Copy and Rename commands: a
// prompt and one edit field for the name, with a title and a proposed name
// given by the command. OK reads the name and asks the command whether it is
// acceptable; a refused name is told in a message box and keeps the dialog
// open on the field.
#pragma once

#include <functional>

#include "plat/cstring.h"
#include "plat/dialog.h"

class CTarnNameDlg : public CDialog {
  DECLARE_DYNAMIC(CTarnNameDlg)

 public:
  // The text that refuses a name, or an empty text for a name that will do.
  using Refusal = std::function<CString(const CString& name)>;

  CTarnNameDlg(const CString& title, const CString& prompt, const CString& name, Refusal refusal,
               CWnd* parent = nullptr);

  // The name as it was accepted (or proposed, until then).
  const CString& Name() const { return name_; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CString title_;
  CString prompt_;
  CString name_;
  Refusal refusal_;
};
