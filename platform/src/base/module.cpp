// The module records of the loaded libraries, and their attach and detach.
#include "plat/module.h"

#include "plat/debug.h"

namespace plat {
namespace {
// Module records form a singly linked list in registration order, threaded through their own next
// fields, so a record must stay alive while it is registered. Attaching runs from first to last
// and detaching from last to first, and the attached flag keeps a detach hook from running for a
// module that is not attached.
ModuleRecord* g_first = nullptr;

ModuleRecord* Last() {
  ModuleRecord* m = g_first;
  while (m && m->next) m = m->next;
  return m;
}
}  // namespace

ModuleRecord* FirstModule() { return g_first; }

void RegisterModule(ModuleRecord* record) {
  // The record must not be in the list already: clearing next would cut off the records behind it.
  record->next = nullptr;
  record->attached = false;
  if (ModuleRecord* last = Last()) {
    last->next = record;
  } else {
    g_first = record;
  }
}

void UnregisterModule(ModuleRecord* record) {
  if (record->attached) {
    // The hook runs while the record is still linked, so it can still find its module in the list.
    if (record->detach) record->detach();
    record->attached = false;
  }
  for (ModuleRecord** p = &g_first; *p; p = &(*p)->next) {
    if (*p == record) {
      *p = record->next;
      break;
    }
  }
  record->next = nullptr;
}

bool AttachModules() {
  for (ModuleRecord* m = g_first; m; m = m->next) {
    if (m->attached) continue;
    if (m->attach && !m->attach()) {
      TRACE("%s: attach refused\n", m->name);
      // Modules attached before the refusal stay attached; a later call skips them and tries the
      // refused one again.
      return false;
    }
    m->attached = true;
  }
  return true;
}

void DetachModules() {
  // Reverse order: each round detaches the last record still attached.
  for (;;) {
    ModuleRecord* lastAttached = nullptr;
    for (ModuleRecord* m = g_first; m; m = m->next)
      if (m->attached) lastAttached = m;
    if (!lastAttached) return;
    if (lastAttached->detach) lastAttached->detach();
    lastAttached->attached = false;
  }
}

}  // namespace plat
