// The recording render device: every IRenderDevX call made while it is
// attached to a storing archive becomes one record of the T3D stream. The
// device proper (CRecordDev) is the IRenderDevX part of the module's COM
// object (dll_main.cpp), to which it passes QueryInterface, AddRef and
// Release.
#pragma once

#include <cstddef>

#include "plat/rect.h"
#include "tarn/dev_server.h"
#include "tarn/renddevx.h"
#include "tarn/save_tbl.h"

class CTarnObj;
class CTarnNamedObj;

namespace tcf {

class CRecordDev final : public IRenderDevX {
 public:
  // `controlling` is the unknown that owns the device's COM identity.
  explicit CRecordDev(IUnknown* controlling);
  // Detaches first (the end record is written while an archive is attached).
  ~CRecordDev() override;
  CRecordDev(const CRecordDev&) = delete;
  CRecordDev& operator=(const CRecordDev&) = delete;

  // The references taken through the device's own interface.
  int InnerCount() const { return innerCount_; }

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  STDMETHOD_(WORD, DeviceKinds)() override;
  STDMETHOD_(DWORD, SupportedOptions)(DWORD requested) override;
  STDMETHOD(Specific)(DWORD selector, void* data) override;
  STDMETHOD(Attach)(const RenderDevAttach* descriptor) override;
  STDMETHOD_(BOOL, IsReady)() override;
  STDMETHOD_(DWORD, Options)(DWORD options) override;
  STDMETHOD(Viewport)(const RECT* rect) override;
  STDMETHOD(BeginDraw)(DWORD* key) override;
  STDMETHOD(EndDraw)(DWORD key) override;
  STDMETHOD(BeginUpdate)(DWORD* key, WORD a, WORD b, WORD c) override;
  STDMETHOD(EndUpdate)(DWORD key) override;
  STDMETHOD(Clear)(const CRGBf* background) override;
  STDMETHOD(Camera)(const CTarnCamera* camera, const CUnitV3f* axisMap) override;
  STDMETHOD(RealizePalette)() override;
  STDMETHOD(BeginGroup)(const wchar_t* name) override;
  STDMETHOD(EndGroup)(const wchar_t* name) override;
  STDMETHOD(BeginSection)(DWORD* key, DWORD a, DWORD b, DWORD c, DWORD d) override;
  STDMETHOD(EndSection)(DWORD key) override;
  STDMETHOD(PushAxes)(const CUnitV3f* axes, WORD orientation) override;
  STDMETHOD(PushXfm)() override;
  STDMETHOD(PopXfm)() override;
  STDMETHOD(ConcatXfm)(const CXfm4x4f* m) override;
  STDMETHOD(SetXfm)(const CXfm4x4f* m) override;
  STDMETHOD(PushMaterial)(const CTarnMaterial* material) override;
  STDMETHOD(PopMaterial)() override;
  STDMETHOD(SetMaterial)(const CTarnMaterial* material) override;
  STDMETHOD(BeginLights)() override;
  STDMETHOD(EndLights)() override;
  STDMETHOD(AddLight)(const CTarnLight* light) override;
  STDMETHOD(LightTag)(const wchar_t* tag) override;
  STDMETHOD(Points)(int count, const CPoint3f* const* points, const CRGBf* const* colours) override;
  STDMETHOD(Lines)(int count, const CLine3f* const* lines) override;
  STDMETHOD(Halflines)(int count, const CLine3f* const* lines) override;
  STDMETHOD(Grid)(const CTarnGrid* grid, float axisSize, const CTarnMaterial* axisMaterial,
                  const CTarnMaterial* majorMaterial, const CTarnMaterial* minorMaterial) override;
  STDMETHOD(Polyline)(int count, const CPoint3f* const* points, const CRGBf* const* colours) override;
  STDMETHOD(Polygon)(int count, const CPoint3f* const* points, const CRGBf* const* colours,
                     const CUnitV3f* const* normals, const CPoint3f* const* extra) override;
  STDMETHOD(Polygon2)(int count, const CPoint3f* const* points, const CRGBf* const* colours,
                      const CUnitV3f* const* normals, const CPoint3f* const* extra) override;
  STDMETHOD(Mesh)(int rows, int columns, const CPoint3f* const* points, const CRGBf* const* colours,
                  const CUnitV3f* const* normals, const CPoint3f* const* extra) override;
  STDMETHOD(Reserved)(DWORD value) override;

 private:
  // The states that operations need; each gives S_OK or the refusal's code.
  HRESULT NeedAttached() const;
  HRESULT NeedUpdateNotDraw() const { return brackets_.NeedUpdateNotDraw(); }
  HRESULT NeedDraw() const { return brackets_.NeedDraw(); }

  // Writes one record of the stream, whole: the record's entries, in the
  // order of its layout (tarn/t3d_stream.h).
  void Write(DWORD id, CSaveTable::Entry* entries, WORD count);
  template <std::size_t N>
  void Write(DWORD id, CSaveTable::Entry (&entries)[N]) {
    Write(id, entries, static_cast<WORD>(N));
  }
  void Write(DWORD id) { Write(id, nullptr, 0); }
  // Writes the end record while an archive is attached and clears the attachment.
  void Detach();
  // The record of a call that passes one scene object: the object, or null
  // and its identity when it is the attached environment's member of its name.
  struct ObjectEntry {
    const CTarnObj* object = nullptr;
    DWORD reference = 0;
  };
  // The entry of a material, light or grid: a reference when the attached
  // environment's `lookup` gives back that very object under its name.
  template <class T>
  ObjectEntry EntryOf(const T* object, const T* (CTarnRenderEnv::*lookup)(const CString&) const) const;
  ObjectEntry MaterialEntry(const CTarnMaterial* material) const;
  ObjectEntry LightEntry(const CTarnLight* light) const;
  ObjectEntry GridEntry(const CTarnGrid* grid) const;
  HRESULT WriteMaterialCall(DWORD id, const CTarnMaterial* material);
  HRESULT WriteVertices(DWORD id, int rows, int columns, int count, const CPoint3f* const* points,
                        const CRGBf* const* colours, const CUnitV3f* const* normals, const CPoint3f* const* extra);
  // Lines in records of at most 65 535.
  HRESULT WriteLines(DWORD id, int count, const CLine3f* const* lines);
  HRESULT WriteLineRecord(DWORD id, int count, const CLine3f* const* lines);
  // Points or a polyline in records of at most 65 535 (a polyline's records
  // share their end vertices).
  HRESULT WriteSplit(DWORD id, int count, const CPoint3f* const* points, const CRGBf* const* colours);
  HRESULT WriteText(DWORD id, const wchar_t* text);

  DWORD UpdateKey() const { return brackets_.UpdateKey(); }
  DWORD DrawKey() const { return brackets_.DrawKey(); }

  RECT viewport_{0, 0, 0, 0};
  tarn::DeviceBrackets brackets_;
  DWORD options_ = 0;
  DWORD sectionCounter_ = 0;
  CArchive* archive_ = nullptr;
  CTarnRenderEnv* env_ = nullptr;
  int pictureDone_ = 0;
  int innerCount_ = 0;
  tarn::DeviceIdentity identity_;
};

}  // namespace tcf
