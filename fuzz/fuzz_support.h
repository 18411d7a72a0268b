// What the fuzz targets and the seed generator share: a small member of every
// object family with its reader, a serializable platform class, the record
// that holds an entry of every kind together with its variables, and the
// clean-up of object graphs read through an archive.
#pragma once

#include <memory>
#include <vector>

#include "plat/afx.h"
#include "tarn/save_tbl.h"
#include "tarn/tarn_obj.h"

// A serializable platform class (runtime classes live in the global
// namespace, where their names are looked up): a 16-bit value and a string.
class CFuzzShape : public CObject {
  DECLARE_SERIAL(CFuzzShape)
 public:
  CFuzzShape() = default;
  void Serialize(CArchive& ar) override;
  WORD value = 0;
  CString text;
};

namespace tarn_fuzz {

// Attaches the modules, registers the family readers, and makes a reported
// caller error fatal: reading damaged data must end in an exception, never in
// a caller error.
void Initialize();

// A member of every family: a 32-bit value and a name, in one record.
class Probe : public CTarnObj {
 public:
  static constexpr DWORD kBodyId = 0x80000470;
  static constexpr GUID kGuid = {0x7A11F00D, 0x0001, 0x0002, {3, 4, 5, 6, 7, 8, 9, 10}};

  explicit Probe(DWORD v = 0) : value(v) {}
  ~Probe() override = default;
  void ToArchive(CArchive& ar) const override;
  void FromArchive(CArchive& ar) override;
  CTarnObj* Clone() const override { return new Probe(value); }
  const GUID& Guid() const override { return kGuid; }

  DWORD value;
  std::wstring name;
};

// The family reader of every family: the object record of a Probe, null for
// a record of another class (skipped by its end position).
CTarnObj* ReadProbe(CArchive& ar);

// Deletes every object reachable from `roots` through the platform's object
// arrays and lists, each once.
void DeleteGraph(const std::vector<CObject*>& roots);

// The record with an entry of every kind, and its variables.
class AllKinds {
 public:
  static constexpr DWORD kId = 0x80000450;
  static constexpr DWORD kInnerId = 0x80000451;
  static constexpr int kScalarKinds = 25;   // 0x00 ... 0x30
  static constexpr int kArrayKinds = 39;    // 0x50 ... 0x9e without 0x6c
  static constexpr int kFixedCapacity = 8;  // elements of the caller's buffers
  static constexpr int kFixedChars = 16;

  // For reading: the variables at their initial values; the nested entry's
  // table holds a nested entry of itself, so any depth reads.
  AllKinds();
  // For writing: values in every variable, and nested records `depth` deep.
  static std::unique_ptr<AllKinds> ForWriting(int depth);
  ~AllKinds();
  AllKinds(const AllKinds&) = delete;
  AllKinds& operator=(const AllKinds&) = delete;

  const CSaveTable& Table() const { return *table_; }
  // A table of the same identifier with only the entries whose kinds lie in
  // [lo, hi] (for smaller seeds).
  CSaveTable Subset(unsigned lo, unsigned hi, std::vector<CSaveTable::Entry>& storage) const;

  // After a refused read: every variable as it was before it.
  bool Untouched() const;
  // Whether the values and arrays read equal those `other` read.
  bool SameValues(const AllKinds& other) const;
  // After a read: checks that what was read is consistent (aborting if not),
  // hands the platform objects to `graph`, releases everything else and puts
  // the variables back to their initial values.
  void Release(std::vector<CObject*>& graph);
  // The objects read into the serializable entry (not undone by a refused read).
  void TakeSerialized(std::vector<CObject*>& graph);

 private:
  struct Inner;
  void InitialValues();
  void Build();

  BYTE scalars_[kScalarKinds][64];
  CSaveArray arrays_[kArrayKinds];
  BYTE fixed_[kArrayKinds][kFixedCapacity * 64];
  CSaveArray wideAlloc_;
  CSaveArray wideFixed_;
  wchar_t wideBuffer_[kFixedChars];
  CObList lists_[8];
  CTarnObj* objects_[8] = {};
  CString string_;
  CTime time_;
  RECT rect_{};
  POINT point_{};
  SIZE size_{};
  CByteArray bytes_;
  CWordArray words_;
  CDWordArray dwords_;
  CObArray obArray_;
  CStringArray strings_;
  CObList obList_;
  CStringList stringList_;
  CObArray serialized_;
  CObject* platformObject_ = nullptr;
  std::vector<std::unique_ptr<Inner>> inner_;
  std::vector<CSaveTable::Entry> entries_;
  std::unique_ptr<CSaveTable> table_;
  bool writing_ = false;
  // Writing: what the variables point to.
  std::vector<std::unique_ptr<CObject>> owned_;
  std::vector<BYTE> sample_;
};

}  // namespace tarn_fuzz
