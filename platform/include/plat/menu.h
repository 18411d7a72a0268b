// Menus of frame windows: a menu bar given as a tree of entries. A chosen
// command reaches the frame as WM_COMMAND with the entry's id.
#pragma once

#include <vector>

#include "plat/backend.h"
#include "plat/export.h"

namespace plat {

// Sets the menu bar of a top-level window (an empty list removes it); FALSE
// for a window that is not a live top-level window.
PLAT_API BOOL SetWindowMenu(HWND frame, const std::vector<MenuEntry>& menu);

}  // namespace plat
