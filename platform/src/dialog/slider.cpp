// The slider control (track bar): range, position and sizes; CSliderCtrl.
#include "plat/ctrls.h"

#include <algorithm>

#include "dialog/control_classes.h"

// Keeps a slider's range, position and step sizes as plain integers in a window class, and gives
// callers a wrapper that reaches them only by TBM_ messages. A change of range or position ends in
// Clamp, so the position stays inside the range. The page and line sizes are stored as given and
// take no part in that.
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

namespace plat {
namespace {

class SliderClass : public WindowClass {
 public:
  bool Handle(HWND self, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  // std::clamp needs its low bound no greater than its high one, hence the inner max. With min_ 50
  // and max_ 10 the position becomes 50.
  void Clamp() { position_ = std::clamp(position_, min_, std::max(min_, max_)); }

  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int page_ = 20;
  int line_ = 1;
};

bool SliderClass::Handle(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  const auto value = static_cast<int>(lParam);
  switch (message) {
    case TBM_GETPOS:
      *result = position_;
      return true;
    case TBM_GETRANGEMIN:
      *result = min_;
      return true;
    case TBM_GETRANGEMAX:
      *result = max_;
      return true;
    case TBM_SETPOS:
      position_ = value;
      Clamp();
      return true;
    case TBM_SETRANGE:
      // Both ends arrive packed in lParam as signed 16-bit halves; the SHORT casts keep negatives.
      // 0x0064FFF6 gives -10 to 100.
      min_ = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
      max_ = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
      Clamp();
      return true;
    case TBM_SETRANGEMIN:
      min_ = value;
      Clamp();
      return true;
    case TBM_SETRANGEMAX:
      max_ = value;
      Clamp();
      return true;
    case TBM_SETTICFREQ:
      return true;
    case TBM_SETPAGESIZE:
      *result = page_;
      // The old size is already in the result, so the caller can put it back later.
      page_ = value;
      return true;
    case TBM_SETLINESIZE:
      *result = line_;
      line_ = value;
      return true;
    default:
      (void)wParam;
      return false;
  }
}

}  // namespace

std::unique_ptr<WindowClass> NewSliderClass() { return std::make_unique<SliderClass>(); }

}  // namespace plat

int CSliderCtrl::GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
void CSliderCtrl::SetPos(int position) { SendMessage(TBM_SETPOS, TRUE, position); }
int CSliderCtrl::GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
int CSliderCtrl::GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }

void CSliderCtrl::GetRange(int& minValue, int& maxValue) const {
  minValue = GetRangeMin();
  maxValue = GetRangeMax();
}

void CSliderCtrl::SetRange(int minValue, int maxValue, BOOL redraw) {
  // Two messages carry full ints, where TBM_SETRANGE would cut them to 16 bits. Clamp runs after
  // each: from 0..100 at 50, SetRange(200, 300) moves the position to 200 on the first message,
  // and the second leaves it there.
  SendMessage(TBM_SETRANGEMIN, FALSE, minValue);
  SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), maxValue);
}

void CSliderCtrl::SetRangeMin(int minValue, BOOL redraw) { SendMessage(TBM_SETRANGEMIN, static_cast<WPARAM>(redraw), minValue); }
void CSliderCtrl::SetRangeMax(int maxValue, BOOL redraw) { SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), maxValue); }
void CSliderCtrl::SetTicFreq(int frequency) { SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(frequency)); }
int CSliderCtrl::SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
int CSliderCtrl::SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
