// The operations of the archive fuzz target: its input is a count, that many
// operation bytes, and the bytes of the file the operations read. The seed
// generator writes the same operations on a storing archive to make valid
// files.
#pragma once

#include <memory>
#include <vector>

#include "fuzz_support.h"

namespace tarn_fuzz {

enum ArchiveOp : BYTE {
  kOpByte,
  kOpWord,
  kOpDword,
  kOpLong,
  kOpShort,
  kOpChar,
  kOpFloat,
  kOpDouble,
  kOpString,
  kOpRect,
  kOpPoint,
  kOpSize,
  kOpTime,
  kOpObject,          // ReadObject of any class
  kOpObjectArray,     // ReadObject expecting a CObArray
  kOpShape,           // ReadObject expecting a CFuzzShape
  kOpBlock,           // Read of 17 bytes
  kOpRewind,          // SeekTo(0)
  kOpFlush,
  kOpByteArray,       // the collections' own Serialize
  kOpStringArray,
  kOpStringList,
  kOpObList,
  kOpCount
};

// Writes a valid value for `op` (the i-th operation of a program).
inline void WriteOp(CArchive& ar, BYTE op, int i, std::vector<std::unique_ptr<CObject>>& keep) {
  auto shape = [&](WORD v, const char* text) {
    auto* s = new CFuzzShape;
    s->value = v;
    s->text = text;
    keep.emplace_back(s);
    return s;
  };
  switch (op % kOpCount) {
    case kOpByte: ar << static_cast<BYTE>(i); break;
    case kOpWord: ar << static_cast<WORD>(0x1234 + i); break;
    case kOpDword: ar << static_cast<DWORD>(0xCAFEF00D + i); break;
    case kOpLong: ar << static_cast<LONG>(-i); break;
    case kOpShort: ar << static_cast<short>(-i); break;
    case kOpChar: ar << static_cast<char>('a' + i % 26); break;
    case kOpFloat: ar << 1.5f * static_cast<float>(i); break;
    case kOpDouble: ar << 2.5 * i; break;
    case kOpString: ar << CString(i % 2 ? "a string of some length, °·" : ""); break;
    case kOpRect: ar << RECT{1, 2, 3, 4}; break;
    case kOpPoint: ar << POINT{5, 6}; break;
    case kOpSize: ar << SIZE{7, 8}; break;
    case kOpTime: ar << CTime(1234567890); break;
    case kOpObject: {
      auto* list = new CObList;
      keep.emplace_back(list);
      list->AddTail(shape(1, "in a list"));
      list->AddTail(list);  // the list holds itself: a back-reference
      ar.WriteObject(list);
      break;
    }
    case kOpObjectArray: {
      auto* array = new CObArray;
      keep.emplace_back(array);
      CFuzzShape* s = shape(2, "twice");
      array->Add(s);
      array->Add(s);
      auto* strings = new CStringArray;
      keep.emplace_back(strings);
      strings->Add("x");
      array->Add(strings);
      ar.WriteObject(array);
      break;
    }
    case kOpShape: ar.WriteObject(shape(3, "shape")); break;
    case kOpBlock: {
      BYTE block[17];
      for (int b = 0; b < 17; ++b) block[b] = static_cast<BYTE>(b + i);
      ar.Write(block, sizeof block);
      break;
    }
    case kOpRewind:
    case kOpFlush: break;
    case kOpByteArray: {
      CByteArray a;
      a.Add(1);
      a.Add(2);
      a.Serialize(ar);
      break;
    }
    case kOpStringArray: {
      CStringArray a;
      a.Add("one");
      a.Add(CString('x', 300));  // a length of the two-byte form
      a.Serialize(ar);
      break;
    }
    case kOpStringList: {
      CStringList l;
      l.AddTail("head");
      l.Serialize(ar);
      break;
    }
    case kOpObList: {
      CObList l;
      CFuzzShape* s = shape(4, "listed");
      l.AddTail(s);
      l.AddTail(s);
      l.AddTail(nullptr);
      l.Serialize(ar);
      break;
    }
    default: break;
  }
}

}  // namespace tarn_fuzz
