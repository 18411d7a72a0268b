// The behaviours of the built-in control classes and the objects that the
// dialog creates for the controls of its template. Private to the platform.
#pragma once

#include <memory>

#include "ui/window_impl.h"

namespace plat {

std::unique_ptr<WindowClass> NewEditClass();
std::unique_ptr<WindowClass> NewButtonClass();
std::unique_ptr<WindowClass> NewComboBoxClass();
std::unique_ptr<WindowClass> NewListBoxClass();
std::unique_ptr<WindowClass> NewSliderClass();

// The control object for a window of `className` (CEdit for "EDIT", ...; a
// plain CWnd for other classes).
std::unique_ptr<CWnd> NewControlObject(const char* className);

// UTF-8 helpers of the edit control.
bool IsContinuationByte(char c);

}  // namespace plat
