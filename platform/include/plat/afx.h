// The platform layer's base: everything of libtarnplat that the libraries use.
#pragma once

#include "plat/archive.h"
#include "plat/array.h"
#include "plat/cmdtarget.h"
#include "plat/coll.h"
#include "plat/cstring.h"
#include "plat/debug.h"
#include "plat/except.h"
#include "plat/file.h"
#include "plat/module.h"
#include "plat/object.h"
#include "plat/rect.h"
#include "plat/resource.h"
#include "plat/text.h"
#include "plat/types.h"
