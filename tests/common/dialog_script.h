// Test helpers for dialogs driven through the headless driver: a field
// retyped as the user does, and the texts of the message boxes shown so far.
#pragma once

#include <string>
#include <vector>

#include "plat/headless.h"

namespace tarn_test {

// Replaces a field's text as the user does: into the field, all selected,
// typed over (the focus stays in the field).
inline void Retype(plat::headless::DialogDriver& d, int id, const char* text) {
  d.Focus(id);
  d.Select(id, 0, -1);
  d.Type(text);
}

// Retypes a field and leaves it with Tab, so its kill-focus read runs.
inline void Enter(plat::headless::DialogDriver& d, int id, const char* text) {
  Retype(d, id, text);
  d.Tab();
}

// The texts of the message boxes recorded since the last reset, in order.
inline std::vector<std::string> MessageTexts() {
  std::vector<std::string> texts;
  for (const auto& box : plat::headless::MessageBoxes()) texts.push_back(box.text);
  return texts;
}

}  // namespace tarn_test
