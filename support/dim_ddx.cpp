// Lengths in dialogs: the exchange of an edit field that holds a length, and
// the keypad of lengths.
#include "tarn/scp3d.h"

#include "plat/debug.h"
#include "plat/dialog.h"
#include "tarn/keypad.h"

namespace {

// Sets a field's text only when it differs, so that an unchanged text sends
// no change notice (dialogs mark the fields the user typed into by them).
void SetFieldText(HWND field, const char* text) {
  if (::GetWindowText(field) != text) ::SetWindowText(field, text);
}

}  // namespace

void S3dLinearDDX(CDataExchange* dx, UINT id, float& value, S3dLinearInFn in, S3dLinearOutFn out) {
  if (!in) in = S3dLinearIn;
  if (!out) out = S3dLinearOut;
  HWND field = dx->PrepareEditCtrl(static_cast<int>(id));
  if (!field) return;
  if (!dx->m_bSaveAndValidate) {
    SetFieldText(field, out(value));
    return;
  }
  const CString text = ::GetWindowText(field);
  const int ok = in(value, text, out);
  SetFieldText(field, out(value));
  if (!ok) dx->Fail();
}

int S3dLinearKeypad(float* value, char const* title, float* reset, float* defaultValue,
                    S3dLinearValidateFn validate) {
  ASSERT(value != nullptr);
  if (!value) return IDCANCEL;
  return TarnKeypad(value, title, reset, defaultValue, validate);
}
