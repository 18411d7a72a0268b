// GUID: the 16-byte class and interface identifier, in its standard binary layout.
#pragma once

#include "plat/types.h"

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16);
using IID = GUID;
using CLSID = GUID;
