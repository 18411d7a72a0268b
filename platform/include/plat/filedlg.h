// The common file dialog: asks the user for a file to open or a name to save
// under. On the headless backend the answers are scripted
// (plat::headless::AnswerFileDialog); the GUI backend shows its toolkit's
// file dialog.
#pragma once

#include <optional>
#include <string>

#include "plat/backend.h"

namespace plat {

// The path chosen, or nothing when the user cancelled. A saved name without
// an extension takes the request's default extension.
std::optional<std::string> ShowFileDialog(const FileDialogRequest& request);

}  // namespace plat
