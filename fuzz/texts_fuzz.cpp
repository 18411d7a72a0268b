// Fuzz target of the text readers: the first byte chooses the reader (bits
// 0-1: the angle reader, CAngle's assignment from a text, FloatIn, the
// three-decimal exchange on a one-field dialog), the configured angle type
// (bits 2-3) and the places of the writers (bits 4-7); the rest is the text.
// A reader that refuses the text shows one message and a reader that takes
// it none; the three-decimal exchange never shows one and takes what strtof
// reads.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "plat/afx.h"
#include "plat/debug.h"
#include "plat/dialog.h"
#include "plat/headless.h"
#include "plat/module.h"
#include "tarn/config.h"
#include "tarn/texts.h"

namespace {

enum : UINT { IDD_FUZZ_EXCHANGE = 9201, IDC_FUZZ_VALUE = 1401 };

const plat::DialogItemTemplate kExchangeItems[] = {
    {IDC_FUZZ_VALUE, "EDIT", "", {5, 5, 80, 12}, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    {IDOK, "BUTTON", "OK", {5, 20, 40, 14}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, "BUTTON", "Cancel", {50, 20, 40, 14}, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_FUZZ_EXCHANGE, nullptr, "Exchange", {0, 0, 100, 40}, DS_MODALFRAME, kExchangeItems,
     std::size(kExchangeItems)},
};
const plat::ModuleResources kResources = {nullptr, 0, kDialogs, std::size(kDialogs), nullptr, 0};
TARN_MODULE(g_textsFuzzModule, "TEXTS_FUZZ", nullptr, nullptr, kResources, true)

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "texts_fuzz: %s\n", what);
  std::abort();
}

void FatalAssert(const char* file, int line, const char* expression) {
  std::fprintf(stderr, "texts_fuzz: caller error reported at %s(%d): %s\n", file, line, expression);
  std::abort();
}

void QuietTrace(const char*) {}

std::size_t Boxes() { return plat::headless::MessageBoxes().size(); }

void CheckMessages(bool ok) {
  if (Boxes() != (ok ? 0u : 1u)) Fail(ok ? "a text that was read showed a message" : "a refused text showed no one message");
}

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The three-decimal exchange of `text` on a one-field dialog.
void ExchangeFloat3(const std::string& text) {
  CDialog dialog(IDD_FUZZ_EXCHANGE);
  plat::headless::ScriptDialog(IDD_FUZZ_EXCHANGE, [&](plat::headless::DialogDriver& d) {
    CWnd* field = d.Control(IDC_FUZZ_VALUE);
    if (!field) Fail("the exchange dialog has no field");
    ::SetWindowText(field->GetSafeHwnd(), text.c_str());
    const CString stored = ::GetWindowText(field->GetSafeHwnd());
    float value = 0.75f;
    bool ok = true;
    CDataExchange dx(&d.Dialog(), TRUE);
    try {
      DDX_Float3(&dx, IDC_FUZZ_VALUE, value);
    } catch (const CUserException&) {
      ok = false;
    }
    if (Boxes() != 0) Fail("the three-decimal exchange showed a message");
    if (ok && !SameFloat(value, std::strtof(stored.c_str(), nullptr)))
      Fail("the three-decimal exchange took another value than the text's");
    d.Cancel();
  });
  dialog.DoModal();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::SetAssertHandler(FatalAssert);
  plat::SetTraceSink(QuietTrace);
  if (!plat::AttachModules()) Fail("module attach failed");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static CTarnConfig own;
  CTarnConfig& config = TarnConfig ? *TarnConfig : own;
  CTarnConfig* const published = TarnConfig;
  TarnConfig = &config;
  const unsigned setting = data[0];
  config.AngleType(static_cast<short>(1 + ((setting >> 2) & 3) % 3));
  config.AnglePlaces(static_cast<WORD>((setting >> 4) % 10));
  config.FloatPlaces(static_cast<WORD>((setting >> 4) % 10));
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  plat::headless::Reset();
  switch (setting & 3) {
    case 0: {
      float degrees = 0;
      CheckMessages(tarn::ReadAngle(text.c_str(), &degrees, "texts_fuzz"));
      break;
    }
    case 1: {
      CAngle angle(2, 1.0f);
      float degrees = 0;
      const bool ok = tarn::ReadAngle(text.c_str(), &degrees, "texts_fuzz");
      plat::headless::Reset();
      angle = text.c_str();
      CheckMessages(ok);
      if (!SameFloat(angle.Get(2), degrees)) Fail("CAngle took another value than the angle reader");
      break;
    }
    case 2: {
      float value = 0;
      CheckMessages(FloatIn(value, text.c_str(), nullptr) == 1);
      break;
    }
    default:
      ExchangeFloat3(text);
      break;
  }
  plat::headless::Reset();
  TarnConfig = published;
  return 0;
}
