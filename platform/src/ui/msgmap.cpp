// Lookup of message-map entries along a class's chain of maps.
#include "plat/msgmap.h"

namespace plat {

const MsgMapEntry* FindMessageEntry(const MsgMap* map, UINT message, UINT code, UINT id) {
  for (; map; map = map->base ? map->base() : nullptr) {
    for (const MsgMapEntry* e = map->entries; e && e->handler; ++e) {
      if (e->message != message) continue;
      if (message == WM_COMMAND && (e->code != code || id < e->id || id > e->lastId)) continue;
      return e;
    }
  }
  return nullptr;
}

}  // namespace plat
