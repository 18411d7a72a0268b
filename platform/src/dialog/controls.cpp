// The built-in control classes by name, the control objects that dialogs
// create for them, and CStatic.
#include "plat/ctrls.h"

#include <strings.h>

#include "dialog/control_classes.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)

namespace plat {
namespace {
bool Is(const char* className, const char* name) { return className && ::strcasecmp(className, name) == 0; }
}  // namespace

std::unique_ptr<WindowClass> CreateWindowClass(const char* className) {
  if (Is(className, "EDIT")) return NewEditClass();
  if (Is(className, "BUTTON")) return NewButtonClass();
  if (Is(className, "COMBOBOX")) return NewComboBoxClass();
  if (Is(className, "LISTBOX")) return NewListBoxClass();
  if (Is(className, TRACKBAR_CLASS)) return NewSliderClass();
  return nullptr;  // statics and plain windows need only the generic behaviour
}

std::unique_ptr<CWnd> NewControlObject(const char* className) {
  if (Is(className, "EDIT")) return std::make_unique<CEdit>();
  if (Is(className, "BUTTON")) return std::make_unique<CButton>();
  if (Is(className, "STATIC")) return std::make_unique<CStatic>();
  if (Is(className, "COMBOBOX")) return std::make_unique<CComboBox>();
  if (Is(className, "LISTBOX")) return std::make_unique<CListBox>();
  if (Is(className, TRACKBAR_CLASS)) return std::make_unique<CSliderCtrl>();
  return std::make_unique<CWnd>();
}

}  // namespace plat
