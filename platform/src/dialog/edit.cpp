// The edit control: its text, selection and caret (byte offsets of the UTF-8
// text, kept on character boundaries), typed characters with backspace and
// delete, the length limit (in characters), and the change, set-focus and
// kill-focus notifications; and CEdit.
#include "plat/ctrls.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "dialog/control_classes.h"

// Implements the edit control as a window class that answers messages, with CEdit as a thin
// wrapper that sends them. Typing, deleting and EM_REPLACESEL all end in Replace, which stores the
// text, collapses the selection, marks the text as modified and then tells the parent. WM_SETTEXT
// takes its own path and clears the modified mark. The text is kept in the window, while the
// selection, limit and modified mark are kept in the class object, so a change of text has to
// bring the selection along.
IMPLEMENT_DYNAMIC(CEdit, CWnd)

namespace plat {

// Bytes after the first of a UTF-8 sequence have the form 10xxxxxx. In "é" (C3 A9), C3 masks to C0
// and starts the character, while A9 masks to 80 and continues it.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

namespace {

constexpr UINT kNoLimit = 0x7FFFFFFE;

// Expects a code point up to 0x10FFFF, which Typed makes sure of. The euro sign, 0x20AC, takes the
// three-byte branch: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give E2 82 AC.
std::string EncodeUtf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text)
    if (!IsContinuationByte(c)) ++count;
  return count;
}

class EditClass : public WindowClass {
 public:
  bool Handle(HWND self, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  const std::string& Text(HWND self) const { return self->text; }
  int Size(HWND self) const { return static_cast<int>(self->text.size()); }
  int Low() const { return std::min(anchor_, caret_); }
  int High() const { return std::max(anchor_, caret_); }
  // A position clamped to the text and moved back to a character boundary.
  int Snap(HWND self, int pos) const;
  int PreviousChar(HWND self, int pos) const;
  int NextChar(HWND self, int pos) const;
  // Replaces the selection (or the range) by `text`; the caret goes after it.
  void Replace(HWND self, int from, int to, const std::string& text);
  void Typed(HWND self, char32_t ch);
  void KeyDown(HWND self, int key);
  void SetSel(HWND self, int start, int end);

  // The selection lies between these two byte offsets, and equal offsets mean that there is none.
  // The caret may stand before the anchor, so code that needs the range goes through Low and High.
  int anchor_ = 0;
  int caret_ = 0;
  UINT limit_ = kNoLimit;
  bool modified_ = false;
};

// The end of the text is a valid position with no byte to examine. In "aé" (61 C3 A9), position 2
// falls on A9 and moves back to 1, while 3 stays.
int EditClass::Snap(HWND self, int pos) const {
  pos = std::clamp(pos, 0, Size(self));
  while (pos > 0 && pos < Size(self) && IsContinuationByte(Text(self)[static_cast<std::size_t>(pos)])) --pos;
  return pos;
}

int EditClass::PreviousChar(HWND self, int pos) const {
  if (pos <= 0) return 0;
  // Steps back at least one byte, then on to the start of the character: in "aé" from 3 over 2 to
  // 1.
  --pos;
  while (pos > 0 && IsContinuationByte(Text(self)[static_cast<std::size_t>(pos)])) --pos;
  return pos;
}

int EditClass::NextChar(HWND self, int pos) const {
  if (pos >= Size(self)) return Size(self);
  ++pos;
  while (pos < Size(self) && IsContinuationByte(Text(self)[static_cast<std::size_t>(pos)])) ++pos;
  return pos;
}

// Expects from <= to, both within the text and on character boundaries. The length limit is not
// applied here but in Typed, so text from EM_REPLACESEL may exceed it.
void EditClass::Replace(HWND self, int from, int to, const std::string& text) {
  std::string changed = Text(self);
  changed.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), text);
  StoreWindowText(self, changed);
  anchor_ = caret_ = from + static_cast<int>(text.size());
  modified_ = true;
  // Comes last so that a handler in the parent finds the new text, caret and modified mark already
  // in place.
  NotifyParent(self, EN_CHANGE);
}

void EditClass::Typed(HWND self, char32_t ch) {
  if (self->style & ES_READONLY) return;
  if (ch == U'\b') {
    // Backspace removes the selection if there is one, otherwise the character before the caret.
    // At the start of the text it does nothing and sends no EN_CHANGE.
    if (Low() != High()) {
      Replace(self, Low(), High(), "");
    } else if (caret_ > 0) {
      Replace(self, PreviousChar(self, caret_), caret_, "");
    }
    return;
  }
  // Drops the remaining control characters, Tab and Enter among them, and values beyond Unicode
  // that EncodeUtf8 cannot encode.
  if (ch < 0x20 || ch == 0x7F || ch > 0x10FFFF) return;
  const std::string bytes = EncodeUtf8(ch);
  const std::string& text = Text(self);
  // Selected characters are about to be replaced, so they do not count against the limit. With a
  // limit of 5, 5 characters and 2 of them selected, 5 - 2 + 1 = 4 is accepted; with no selection,
  // 6 is refused with EN_MAXTEXT.
  const auto selected = static_cast<std::size_t>(
      CharacterCount(std::string_view(text).substr(static_cast<std::size_t>(Low()), static_cast<std::size_t>(High() - Low()))));
  if (CharacterCount(text) - selected + 1 > limit_) {
    NotifyParent(self, EN_MAXTEXT);
    return;
  }
  Replace(self, Low(), High(), bytes);
}

void EditClass::KeyDown(HWND self, int key) {
  switch (key) {
    case VK_DELETE:
      if (self->style & ES_READONLY) return;
      if (Low() != High()) {
        Replace(self, Low(), High(), "");
      } else if (caret_ < Size(self)) {
        Replace(self, caret_, NextChar(self, caret_), "");
      }
      return;
    case VK_LEFT:
      // With a selection, the arrow keys only collapse it to the edge on their side: for 1 to 4,
      // Left goes to 1 and Right to 4.
      caret_ = Low() != High() ? Low() : PreviousChar(self, caret_);
      break;
    case VK_RIGHT:
      caret_ = Low() != High() ? High() : NextChar(self, caret_);
      break;
    case VK_HOME:
      caret_ = 0;
      break;
    case VK_END:
      caret_ = Size(self);
      break;
    default:
      return;
  }
  anchor_ = caret_;
}

void EditClass::SetSel(HWND self, int start, int end) {
  // A start of -1 drops the selection and leaves the caret where it is. An end of -1 stands for
  // the end of the text, so 0 and -1 select everything.
  if (start == -1) {
    anchor_ = caret_;
    return;
  }
  if (end == -1) end = Size(self);
  anchor_ = Snap(self, start);
  caret_ = Snap(self, end);
}

// Returns false for messages it does not deal with, leaving them to the caller.
bool EditClass::Handle(HWND self, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_SETTEXT:
      // Neither ES_READONLY nor the length limit holds back text set this way; they restrict
      // typing.
      StoreWindowText(self, lParam ? reinterpret_cast<const char*>(lParam) : "");
      anchor_ = caret_ = 0;
      modified_ = false;
      NotifyParent(self, EN_CHANGE);
      *result = TRUE;
      return true;
    case WM_CHAR:
      Typed(self, static_cast<char32_t>(wParam));
      return true;
    case WM_KEYDOWN:
      KeyDown(self, static_cast<int>(wParam));
      return true;
    case WM_SETFOCUS:
      NotifyParent(self, EN_SETFOCUS);
      return true;
    case WM_KILLFOCUS:
      NotifyParent(self, EN_KILLFOCUS);
      return true;
    case EM_SETSEL:
      SetSel(self, static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
      return true;
    case EM_GETSEL:
      // Either pointer may be null. The packed result has only 16 bits for each offset, so
      // positions above 65535 come through whole only by the pointers.
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(Low());
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(High());
      *result = MAKELRESULT(static_cast<WORD>(Low()), static_cast<WORD>(High()));
      return true;
    case EM_REPLACESEL:
      if (!(self->style & ES_READONLY))
        Replace(self, Low(), High(), lParam ? reinterpret_cast<const char*>(lParam) : "");
      return true;
    case EM_LIMITTEXT:
      // Zero removes the limit. A new limit does not shorten text that is already longer; it only
      // stops further typing.
      limit_ = wParam ? static_cast<UINT>(wParam) : kNoLimit;
      return true;
    case EM_GETLIMITTEXT:
      *result = static_cast<LRESULT>(limit_);
      return true;
    case EM_SETREADONLY:
      self->style = wParam ? (self->style | ES_READONLY) : (self->style & ~ES_READONLY);
      *result = TRUE;
      return true;
    case EM_GETMODIFY:
      *result = modified_ ? TRUE : FALSE;
      return true;
    case EM_SETMODIFY:
      modified_ = wParam != 0;
      return true;
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<WindowClass> NewEditClass() { return std::make_unique<EditClass>(); }

}  // namespace plat

void CEdit::SetSel(int start, int end, BOOL) {
  SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<INT_PTR>(start)), static_cast<LPARAM>(end));
}

void CEdit::SetSel(DWORD selection, BOOL noScroll) {
  // LOWORD and HIWORD are unsigned, so a packed -1 arrives as 0xFFFF and has to be turned back
  // into -1 for EM_SETSEL.
  const int start = LOWORD(selection) == 0xFFFF ? -1 : LOWORD(selection);
  const int end = HIWORD(selection) == 0xFFFF ? -1 : HIWORD(selection);
  SetSel(start, end, noScroll);
}

// Start in the low word, end in the high word; the overload below is the one for offsets that do
// not fit 16 bits.
DWORD CEdit::GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }

void CEdit::GetSel(int& start, int& end) const {
  DWORD s = 0;
  DWORD e = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = static_cast<int>(s);
  end = static_cast<int>(e);
}

void CEdit::ReplaceSel(LPCSTR text, BOOL canUndo) {
  SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
}

// A negative count becomes 0, which the control takes as no limit.
void CEdit::LimitText(int maxChars) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(std::max(maxChars, 0))); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
BOOL CEdit::SetReadOnly(BOOL readOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly))); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL modified) { SendMessage(EM_SETMODIFY, static_cast<WPARAM>(modified)); }
