// CObject and runtime classes: class names, IsKindOf, dynamic creation by class
// and by name, and schema numbers, declared through small macros.
#pragma once

#include "plat/export.h"
#include "plat/types.h"

class CArchive;
class CObject;

struct PLAT_API CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;  // 0xFFFF for classes that are not serializable
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  // A new object of the class, or nullptr when the class is not dynamic.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
  // The registered class with this name, or nullptr.
  static const CRuntimeClass* FromName(const char* className);
  static CObject* CreateObject(const char* className);
};

namespace plat {
// Registers a runtime class by name (done by the IMPLEMENT_ macros at load time).
struct PLAT_API RuntimeClassRegistrar {
  explicit RuntimeClassRegistrar(const CRuntimeClass* cls);
  ~RuntimeClassRegistrar();
  const CRuntimeClass* cls_;
};
}  // namespace plat

class PLAT_API CObject {
 public:
  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;
  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const {}

  BOOL IsKindOf(const CRuntimeClass* cls) const;
  BOOL IsSerializable() const;

  static const CRuntimeClass classCObject;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                           \
 public:                                                      \
  static const CRuntimeClass class##class_name;               \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define TARN_IMPLEMENT_RUNTIMECLASS(class_name, base_name, schema, create)                    \
  const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), schema, \
                                                        create, RUNTIME_CLASS(base_name)};    \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); } \
  static const ::plat::RuntimeClassRegistrar tarn_register_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_name) \
  TARN_IMPLEMENT_RUNTIMECLASS(class_name, base_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_name)                   \
  CObject* class_name::CreateObject() { return new class_name; }     \
  TARN_IMPLEMENT_RUNTIMECLASS(class_name, base_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_name, schema)              \
  CObject* class_name::CreateObject() { return new class_name; }     \
  TARN_IMPLEMENT_RUNTIMECLASS(class_name, base_name, schema, class_name::CreateObject)
