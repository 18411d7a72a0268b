// The list controls: drop-down lists (combo boxes) and list boxes, with their
// items, item data, current selection and notifications; CComboBox and CListBox.
#include "plat/ctrls.h"

#include <cstring>
#include <string>
#include <vector>

#include <strings.h>

#include "dialog/control_classes.h"

// Implements combo boxes and list boxes with one class, driven by a table of message numbers for
// each kind. The items sit in a vector and current_ is an index into it, so inserting and removing
// must shift current_ to keep the same item selected. Changes of the selection go through Select,
// which for combo boxes also copies the item's text into the window. CComboBox and CListBox hold
// no items themselves: their methods send messages that end in ListClass::Handle. CB_ERR, which is
// -1 like LB_ERR, reports a bad index or no match for both kinds.
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace plat {
namespace {

// The message numbers of one kind of list control.
struct ListMessages {
  // The two tables below fill these fields by position, so a field added or moved here has to be
  // added or moved in both.
  UINT add, insert, remove, reset, count, getSel, setSel, getText, getTextLen, getData, setData,
      findExact, select;
  WORD setFocusCode, killFocusCode;
  DWORD sortStyle;
  bool notifyNeedsStyle;  // list boxes notify selection changes only with LBS_NOTIFY
  // Set for combo boxes: the window text mirrors the selected item, and WM_SETTEXT gets special
  // treatment.
  bool textFollowsSelection;
};

constexpr ListMessages kComboMessages = {
    CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT, CB_GETCURSEL, CB_SETCURSEL,
    CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_GETITEMDATA, CB_SETITEMDATA, CB_FINDSTRINGEXACT, CB_SELECTSTRING,
    CBN_SETFOCUS, CBN_KILLFOCUS, CBS_SORT, false, true};

constexpr ListMessages kListMessages = {
    LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT, LB_GETCURSEL, LB_SETCURSEL,
    LB_GETTEXT, LB_GETTEXTLEN, LB_GETITEMDATA, LB_SETITEMDATA, LB_FINDSTRINGEXACT, LB_SELECTSTRING,
    LBN_SETFOCUS, LBN_KILLFOCUS, LBS_SORT, true, false};

struct Item {
  std::string text;
  DWORD_PTR data = 0;
};

class ListClass : public WindowClass {
 public:
  explicit ListClass(const ListMessages& messages) : m_(messages) {}
  bool Handle(HWND self, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  int Insert(HWND self, int index, const char* text, bool sorted);
  int Find(int startAfter, const char* text, bool prefix) const;
  int Select(HWND self, int index);

  // A reference, not a copy: the table has to outlive the object, as the two constants above do.
  const ListMessages& m_;
  std::vector<Item> items_;
  // Either a valid index into items_ or -1 for no selection.
  int current_ = -1;
};

int ListClass::Insert(HWND self, int index, const char* text, bool sorted) {
  // A null text is stored as an empty one.
  Item item{text ? text : "", 0};
  if (sorted) {
    index = 0;
    // Ignores case and passes over equal texts, so a new item goes after its equals: "apple" added
    // to "Apple", "Pear" gets index 1. The scan stops at the first greater text, so it relies on
    // the items being in order already.
    while (index < Count() && ::strcasecmp(items_[static_cast<std::size_t>(index)].text.c_str(), item.text.c_str()) <= 0)
      ++index;
  } else if (index < 0 || index > Count()) {
    // A negative index appends, and so does one equal to the count; anything beyond is refused.
    // With 3 items, 3 is accepted and 4 gives CB_ERR.
    if (index > Count()) return CB_ERR;
    index = Count();
  }
  items_.insert(items_.begin() + index, item);
  // Keeps the same item selected: with item 2 selected, inserting at 1 or 2 moves the selection to
  // 3. It has to follow the insertion, because Select rejects an index that does not exist yet.
  if (current_ >= index) Select(self, current_ + 1);
  return index;
}

int ListClass::Find(int startAfter, const char* text, bool prefix) const {
  if (!text || items_.empty()) return CB_ERR;
  const std::size_t length = std::strlen(text);
  // The search begins behind startAfter and wraps, looking at that item last: with 4 items and
  // startAfter 2, the order is 3, 0, 1, 2. An invalid startAfter such as -1 begins at 0.
  const int start = Valid(startAfter) ? startAfter + 1 : 0;
  for (int k = 0; k < Count(); ++k) {
    const int i = (start + k) % Count();
    const std::string& t = items_[static_cast<std::size_t>(i)].text;
    // Both ways of comparing ignore case. An empty prefix has length 0 and matches the first item
    // looked at.
    const bool match = prefix ? ::strncasecmp(t.c_str(), text, length) == 0 : ::strcasecmp(t.c_str(), text) == 0;
    if (match) return i;
  }
  return CB_ERR;
}

// An index out of range clears the selection and returns CB_ERR. No notification goes to the
// parent from here.
int ListClass::Select(HWND self, int index) {
  current_ = Valid(index) ? index : -1;
  if (m_.textFollowsSelection)
    StoreWindowText(self, current_ >= 0 ? items_[static_cast<std::size_t>(current_)].text : std::string());
  return current_ >= 0 ? current_ : CB_ERR;
}

bool ListClass::Handle(HWND self, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
  const auto* text = reinterpret_cast<const char*>(lParam);
  // An if chain rather than a switch, since the message numbers are read from the table at run
  // time and cannot be case labels. Only adding respects the sort style; inserting at an index
  // puts the item exactly there.
  if (message == m_.add) {
    *result = Insert(self, -1, text, (self->style & m_.sortStyle) != 0);
  } else if (message == m_.insert) {
    *result = Insert(self, index, text, false);
  } else if (message == m_.remove) {
    if (!Valid(index)) {
      *result = CB_ERR;
      return true;
    }
    // Erased first, so that Select sees the new count. Removing the selected item leaves nothing
    // selected; removing one before it shifts the index, so erasing 1 with 3 selected gives 2.
    items_.erase(items_.begin() + index);
    if (current_ == index) Select(self, -1);
    else if (current_ > index) Select(self, current_ - 1);
    *result = Count();
  } else if (message == m_.reset) {
    items_.clear();
    Select(self, -1);
    *result = 0;
  } else if (message == m_.count) {
    *result = Count();
  } else if (message == m_.getSel) {
    *result = current_;
  } else if (message == m_.setSel) {
    *result = Select(self, index);
  } else if (message == m_.getText || message == m_.getTextLen) {
    if (!Valid(index)) {
      *result = CB_ERR;
      return true;
    }
    const std::string& t = items_[static_cast<std::size_t>(index)].text;
    // The caller's buffer must have room for the text and its terminating zero, though the length
    // returned leaves the zero out. ItemText below asks for the length first for this reason.
    if (message == m_.getText && lParam) std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
    *result = static_cast<LRESULT>(t.size());
  } else if (message == m_.getData) {
    *result = Valid(index) ? static_cast<LRESULT>(items_[static_cast<std::size_t>(index)].data) : CB_ERR;
  } else if (message == m_.setData) {
    if (!Valid(index)) {
      *result = CB_ERR;
      return true;
    }
    items_[static_cast<std::size_t>(index)].data = static_cast<DWORD_PTR>(lParam);
    *result = 0;
  } else if (message == m_.findExact) {
    *result = Find(index, text, false);
  } else if (message == m_.select) {
    // Looks for a prefix, not the whole text. Without a match the selection stays as it was.
    const int found = Find(index, text, true);
    *result = found >= 0 ? Select(self, found) : CB_ERR;
  } else if (message == WM_SETFOCUS) {
    NotifyParent(self, m_.setFocusCode);
    *result = 0;
  } else if (message == WM_KILLFOCUS) {
    NotifyParent(self, m_.killFocusCode);
    *result = 0;
  } else if (message == WM_SETTEXT && m_.textFollowsSelection) {
    // The text of a drop-down list is its selection's; an editable combo box takes any text.
    if ((self->style & 0x3) == CBS_DROPDOWNLIST) {
      const int found = Find(-1, text, false);
      // Unlike the select message, a text that matches no item clears the selection here, because
      // Find's CB_ERR is passed on to Select. A null text has the same effect.
      Select(self, found);
      *result = found >= 0 ? TRUE : FALSE;
    } else {
      // Only the window text changes; current_ keeps its value even if the new text differs from
      // the selected item.
      StoreWindowText(self, text ? text : "");
      *result = TRUE;
    }
  } else {
    // A list box's WM_SETTEXT ends up here as well, since its text does not follow the selection.
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<WindowClass> NewComboBoxClass() { return std::make_unique<ListClass>(kComboMessages); }
std::unique_ptr<WindowClass> NewListBoxClass() { return std::make_unique<ListClass>(kListMessages); }

}  // namespace plat

namespace {
// Goes through INT_PTR so that -1 keeps its sign when widened, and Handle gets -1 back.
WPARAM Index(int index) { return static_cast<WPARAM>(static_cast<INT_PTR>(index)); }
LPARAM Text(LPCSTR text) { return reinterpret_cast<LPARAM>(text); }

int ItemText(const CWnd& list, UINT lengthMessage, UINT textMessage, int index, CString& text) {
  const auto length = static_cast<int>(list.SendMessage(lengthMessage, Index(index)));
  // A negative length is the error answer for an invalid index; text is emptied so that no earlier
  // content passes for the item.
  if (length < 0) {
    text.Empty();
    return length;
  }
  // One more than the length, for the terminating zero that the text message copies along.
  char* buffer = text.GetBuffer(length + 1);
  list.SendMessage(textMessage, Index(index), reinterpret_cast<LPARAM>(buffer));
  text.ReleaseBuffer(length);
  return length;
}
}  // namespace

int CComboBox::AddString(LPCSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, Text(text))); }
int CComboBox::InsertString(int index, LPCSTR text) { return static_cast<int>(SendMessage(CB_INSERTSTRING, Index(index), Text(text))); }
int CComboBox::DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
// Passing -1 clears the selection and returns CB_ERR, which is then no sign of failure.
int CComboBox::SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, Index(index))); }
int CComboBox::GetLBText(int index, CString& text) const { return ItemText(*this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index, text); }
int CComboBox::GetLBTextLen(int index) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, Index(index))); }
// CB_ERR is the answer for an invalid index, but also for an item whose data is -1, so the result
// alone cannot tell them apart.
DWORD_PTR CComboBox::GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, Index(index))); }
int CComboBox::SetItemData(int index, DWORD_PTR data) { return static_cast<int>(SendMessage(CB_SETITEMDATA, Index(index), static_cast<LPARAM>(data))); }
int CComboBox::FindStringExact(int startAfter, LPCSTR text) const { return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, Index(startAfter), Text(text))); }
// Matches by prefix and selects, where FindStringExact compares the whole text and leaves the
// selection alone.
int CComboBox::SelectString(int startAfter, LPCSTR prefix) { return static_cast<int>(SendMessage(CB_SELECTSTRING, Index(startAfter), Text(prefix))); }

int CListBox::AddString(LPCSTR text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, Text(text))); }
int CListBox::InsertString(int index, LPCSTR text) { return static_cast<int>(SendMessage(LB_INSERTSTRING, Index(index), Text(text))); }
int CListBox::DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
int CListBox::GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
// Works as for the combo box, except that the window text of a list box stays untouched.
int CListBox::SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, Index(index))); }
int CListBox::GetText(int index, CString& text) const { return ItemText(*this, LB_GETTEXTLEN, LB_GETTEXT, index, text); }
int CListBox::GetTextLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, Index(index))); }
DWORD_PTR CListBox::GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, Index(index))); }
int CListBox::SetItemData(int index, DWORD_PTR data) { return static_cast<int>(SendMessage(LB_SETITEMDATA, Index(index), static_cast<LPARAM>(data))); }
int CListBox::FindStringExact(int startAfter, LPCSTR text) const { return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, Index(startAfter), Text(text))); }
int CListBox::SelectString(int startAfter, LPCSTR prefix) { return static_cast<int>(SendMessage(LB_SELECTSTRING, Index(startAfter), Text(prefix))); }
