// CObject and the registry of runtime classes.
#include "plat/object.h"

#include <cstring>
#include <vector>

#include "plat/archive.h"
#include "plat/debug.h"

namespace {
// Runtime classes are kept in a list that registrar objects fill on construction and clean up on
// destruction, and objects are created by looking a class name up in it. The list is a function's
// static, so it exists as soon as the first registrar needs it, whatever the order of static
// initialization. Type tests do not use the list; they follow the base class pointers.
std::vector<const CRuntimeClass*>& RegisteredClasses() {
  static std::vector<const CRuntimeClass*> classes;
  return classes;
}
}  // namespace

namespace plat {
RuntimeClassRegistrar::RuntimeClassRegistrar(const CRuntimeClass* cls) : cls_(cls) {
  RegisteredClasses().push_back(cls);
}
RuntimeClassRegistrar::~RuntimeClassRegistrar() {
  auto& classes = RegisteredClasses();
  // One entry is removed per registrar, so a class registered twice stays known until both are
  // gone.
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if (*it == cls_) {
      classes.erase(it);
      break;
    }
  }
}
}  // namespace plat

CObject* CRuntimeClass::CreateObject() const {
  if (!m_pfnCreateObject) {
    TRACE("cannot create an object of the non-dynamic class %s\n", m_lpszClassName);
    return nullptr;
  }
  return m_pfnCreateObject();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  // The walk starts at the class itself, so a class counts as derived from itself; a null base
  // gives FALSE.
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return TRUE;
  return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className) {
  if (!className) return nullptr;
  // Tested before the list, so a registered class cannot take over the name CObject.
  if (std::strcmp(className, CObject::classCObject.m_lpszClassName) == 0) return &CObject::classCObject;
  // The latest registration wins, so a class loaded later can stand in for one of the same name.
  const auto& classes = RegisteredClasses();
  for (auto it = classes.rbegin(); it != classes.rend(); ++it)
    if (std::strcmp((*it)->m_lpszClassName, className) == 0) return *it;
  return nullptr;
}

// Null means either an unknown name or a class that has no creation function.
CObject* CRuntimeClass::CreateObject(const char* className) {
  const CRuntimeClass* cls = FromName(className);
  return cls ? cls->CreateObject() : nullptr;
}

// The schema 0xFFFF makes IsSerializable answer FALSE, and the null creation function makes
// CreateObject refuse.
const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
