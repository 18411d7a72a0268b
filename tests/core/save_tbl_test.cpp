// Save-table records: the bytes of each kind, tolerant reading across
// versions, looking ahead and skipping, and damaged records refused with the
// archive put back at the record's start.
#include "tarn/save_tbl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../common/archive.h"
#include "../common/temp_file.h"
#include "plat/afx.h"
#include "tarn/geometry.h"
#include "tarn/tarn_obj.h"

namespace {

using tarn_test::Append;
using tarn_test::Bytes;
using tarn_test::Reading;
using tarn_test::Write;

// A record built by hand: header, entries as given, terminator.
Bytes Record(DWORD id, const Bytes& entries, DWORD start = 0) {
  Bytes b;
  Append(b, CSaveTable::kMagic);
  Append(b, id);
  Append(b, static_cast<DWORD>(start + 12 + entries.size() + 2));
  b.insert(b.end(), entries.begin(), entries.end());
  Append(b, WORD{0xFFFF});
  return b;
}

TEST(SaveTable, EmptyTableWritesHeaderAndTerminator) {
  const Bytes bytes = Write([](CArchive& ar) {
    ar << BYTE{0xAA};  // the record starts after one byte
    ar << CSaveTable(0x80000400, 0, nullptr);
  });
  const Bytes expected = {0xAA, 0x78, 0x27, 0x32, 0x50, 0x00, 0x04, 0x00, 0x80, 15, 0, 0, 0, 0xFF, 0xFF};
  EXPECT_EQ(bytes, expected);
}

TEST(SaveTable, ScalarKindsAreTheRawBytesOfTheVariables) {
  WORD w = 0x1234;
  DWORD d = 0xCAFEF00D;
  float f = 1.0f;
  float three[3] = {1, 2, 3};
  BYTE matrix[64];
  for (int i = 0; i < 64; ++i) matrix[i] = static_cast<BYTE>(i);
  CSaveTable::Entry entries[] = {{SaveCode(0x02, 1), &w},
                                 {SaveCode(0x06, 2), &d},
                                 {SaveCode(0x08, 3), &f},
                                 {SaveCode(0x2c, 4), three},
                                 {SaveCode(0x2e, 5), matrix},
                                 {SaveCode(0x40, 6), nullptr}};  // a kind without payload
  const Bytes bytes = Write([&](CArchive& ar) { ar << CSaveTable(7, 6, entries); });
  Bytes body;
  Append(body, WORD{0x0201});
  Append(body, w);
  Append(body, WORD{0x0602});
  Append(body, d);
  Append(body, WORD{0x0803});
  Append(body, f);
  Append(body, WORD{0x2c04});
  Append(body, three, 12);
  Append(body, WORD{0x2e05});
  Append(body, matrix, 64);
  Append(body, WORD{0x4006});
  EXPECT_EQ(bytes, Record(7, body));

  WORD rw = 0;
  DWORD rd = 0;
  float rf = 0, rthree[3] = {};
  BYTE rmatrix[64] = {};
  CSaveTable::Entry reader[] = {{SaveCode(0x02, 1), &rw},
                                {SaveCode(0x06, 2), &rd},
                                {SaveCode(0x08, 3), &rf},
                                {SaveCode(0x2c, 4), rthree},
                                {SaveCode(0x2e, 5), rmatrix}};
  Reading r(bytes);
  r.ar >> CSaveTable(7, 5, reader);
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rd, d);
  EXPECT_EQ(rf, f);
  EXPECT_EQ(std::memcmp(rthree, three, 12), 0);
  EXPECT_EQ(std::memcmp(rmatrix, matrix, 64), 0);
  EXPECT_EQ(r.ar.Tell(), bytes.size());
}

TEST(SaveTable, WideStringTakesTwelveBytesPerCharacter) {
  const wchar_t* jack = L"Jack";
  CSaveArray text{5, const_cast<wchar_t*>(jack)};
  CSaveTable::Entry entries[] = {{SaveCode(0x6c, 1), &text}};
  const Bytes bytes = Write([&](CArchive& ar) { ar << CSaveTable(9, 1, entries); });
  ASSERT_EQ(bytes.size(), 12u + 2 + 2 + 60 + 2);
  EXPECT_EQ(bytes[14], 5);
  EXPECT_EQ(bytes[15], 0);
  const Bytes chars(bytes.begin() + 16, bytes.begin() + 26);
  EXPECT_EQ(chars, (Bytes{'J', 0, 'a', 0, 'c', 0, 'k', 0, 0, 0}));
  for (std::size_t i = 26; i < 76; ++i) EXPECT_EQ(bytes[i], 0) << i;

  CSaveArray read;  // null elements: the reader allocates
  CSaveTable::Entry reader[] = {{SaveCode(0x6c, 1), &read}};
  Reading r(bytes);
  r.ar >> CSaveTable(9, 1, reader);
  ASSERT_NE(read.elements, nullptr);
  EXPECT_EQ(read.count, 5);
  EXPECT_STREQ(static_cast<wchar_t*>(read.elements), L"Jack");
  CSaveTable::FreeArray(read.elements);

  // A character beyond the 16-bit range takes two units and comes back whole.
  const wchar_t* wide = L"\U0001F600x";
  CSaveArray w{3, const_cast<wchar_t*>(wide)};
  entries[0].data = &w;
  const Bytes astral = Write([&](CArchive& ar) { ar << CSaveTable(9, 1, entries); });
  EXPECT_EQ(astral[14], 4);  // three units and the terminator
  wchar_t buffer[8] = {};
  CSaveArray into{8, buffer};
  reader[0].data = &into;
  Reading r2(astral);
  r2.ar >> CSaveTable(9, 1, reader);
  EXPECT_STREQ(buffer, wide);
  EXPECT_EQ(into.count, 3);
}

TEST(SaveTable, ArraysCarryTheirCount) {
  float points[6] = {1, 2, 3, 4, 5, 6};
  CSaveArray pts{2, points};
  CSaveArray none{0, nullptr};
  CSaveTable::Entry entries[] = {{SaveCode(0x6a, 1), &pts}, {SaveCode(0x58, 2), &none}};
  const Bytes bytes = Write([&](CArchive& ar) { ar << CSaveTable(3, 2, entries); });
  Bytes body;
  Append(body, WORD{0x6a01});
  Append(body, WORD{2});
  Append(body, points, 24);
  Append(body, WORD{0x5802});
  Append(body, WORD{0});
  EXPECT_EQ(bytes, Record(3, body));

  float into[6] = {};
  CSaveArray fixed{2, into};
  CSaveArray other{7, reinterpret_cast<void*>(0x1)};  // a count of 0 touches no element
  CSaveTable::Entry reader[] = {{SaveCode(0x6a, 1), &fixed}, {SaveCode(0x58, 2), &other}};
  Reading r(bytes);
  r.ar >> CSaveTable(3, 2, reader);
  EXPECT_EQ(fixed.count, 2);
  EXPECT_EQ(std::memcmp(into, points, 24), 0);
  EXPECT_EQ(other.count, 0);
}

TEST(SaveTable, ReadersMatchEntriesByCodeAcrossVersions) {
  // The writer knows entries 1, 2 and 3; the reader lists 3, 1 and a new entry 4.
  DWORD a = 11, b = 22, c = 33;
  CSaveTable::Entry writer[] = {{SaveCode(0x06, 1), &a}, {SaveCode(0x08, 2), &b}, {SaveCode(0x06, 3), &c}};
  const Bytes bytes = Write([&](CArchive& ar) {
    ar << CSaveTable(5, 3, writer);
    ar << CSaveTable(6, 0, nullptr);
  });
  DWORD ra = 0, rc = 0, rd = 99;
  CSaveTable::Entry reader[] = {{SaveCode(0x06, 3), &rc}, {SaveCode(0x06, 1), &ra}, {SaveCode(0x06, 4), &rd}};
  Reading r(bytes);
  r.ar >> CSaveTable(5, 3, reader);
  EXPECT_EQ(ra, 11u);
  EXPECT_EQ(rc, 33u);
  EXPECT_EQ(rd, 99u);  // absent: untouched
  DWORD next = 0;
  EXPECT_EQ(CSaveTable::GetId(r.ar, next), 1);
  EXPECT_EQ(next, 6u);
}

TEST(SaveTable, RepeatedCodeRightAfterItselfIsSkipped) {
  Bytes body;
  Append(body, WORD{0x0601});
  Append(body, DWORD{1});
  Append(body, WORD{0x0601});
  Append(body, DWORD{2});
  DWORD v = 0;
  CSaveTable::Entry reader[] = {{SaveCode(0x06, 1), &v}};
  Reading r(Record(4, body));
  r.ar >> CSaveTable(4, 1, reader);
  EXPECT_EQ(v, 1u);
}

TEST(SaveTable, UnknownEntriesOfEveryShapeAreSkipped) {
  // A writer with a nested table, a string, a rectangle, a platform collection,
  // a null object and an array; the reader knows only the last scalar.
  DWORD inner = 5;
  CSaveTable::Entry innerEntries[] = {{SaveCode(0x06, 1), &inner}};
  CSaveTable nested(0x77, 1, innerEntries);
  CString s = "text";
  CRect rect(1, 2, 3, 4);
  CStringArray strings;
  strings.Add("a");
  strings.Add("b");
  CTarnObj* none = nullptr;
  float pts[3] = {1, 2, 3};
  CSaveArray arr{1, pts};
  DWORD last = 42;
  CSaveTable::Entry writer[] = {{SaveCode(0xfe, 1), &nested}, {SaveCode(0xc8, 2), &s},
                                {SaveCode(0xcc, 3), &rect},   {SaveCode(0xda, 4), &strings},
                                {SaveCode(0xf8, 5), &none},   {SaveCode(0x6a, 6), &arr},
                                {SaveCode(0x06, 7), &last}};
  const Bytes bytes = Write([&](CArchive& ar) { ar << CSaveTable(8, 7, writer); });
  DWORD got = 0;
  CSaveTable::Entry reader[] = {{SaveCode(0x06, 7), &got}};
  Reading r(bytes);
  r.ar >> CSaveTable(8, 1, reader);
  EXPECT_EQ(got, 42u);
  EXPECT_EQ(r.ar.Tell(), bytes.size());

  // And all of them read back when known.
  DWORD rInner = 0;
  CSaveTable::Entry rInnerEntries[] = {{SaveCode(0x06, 1), &rInner}};
  CSaveTable rNested(0x77, 1, rInnerEntries);
  CString rs;
  RECT rr{};
  CStringArray rstrings;
  rstrings.Add("old");
  CTarnObj* rnone = nullptr;
  CSaveArray rarr;
  DWORD rlast = 0;
  CSaveTable::Entry all[] = {{SaveCode(0xfe, 1), &rNested}, {SaveCode(0xc8, 2), &rs},
                             {SaveCode(0xcc, 3), &rr},      {SaveCode(0xda, 4), &rstrings},
                             {SaveCode(0xf8, 5), &rnone},   {SaveCode(0x6a, 6), &rarr},
                             {SaveCode(0x06, 7), &rlast}};
  Reading r2(bytes);
  r2.ar >> CSaveTable(8, 7, all);
  EXPECT_EQ(rInner, 5u);
  EXPECT_EQ(rs, "text");
  EXPECT_EQ(CRect(rr), rect);
  ASSERT_EQ(rstrings.GetSize(), 2);
  EXPECT_EQ(rstrings.GetAt(1), "b");
  EXPECT_EQ(rnone, nullptr);
  ASSERT_EQ(rarr.count, 1);
  EXPECT_EQ(static_cast<float*>(rarr.elements)[2], 3.0f);
  CSaveTable::FreeArray(rarr.elements);
  EXPECT_EQ(rlast, 42u);
}

TEST(SaveTable, GetIdLooksAheadAndSkipConsumes) {
  const Bytes bytes = Write([](CArchive& ar) {
    ar << CSaveTable(0x80000401, 0, nullptr);
    ar << CSaveTable(0x80000402, 0, nullptr);
  });
  Reading r(bytes);
  DWORD id = 0;
  EXPECT_EQ(CSaveTable::GetId(r.ar, id), 1);
  EXPECT_EQ(id, 0x80000401u);
  EXPECT_EQ(CSaveTable::GetId(r.ar, id), 1);
  EXPECT_EQ(id, 0x80000401u);
  EXPECT_EQ(r.ar.Tell(), 0u);
  EXPECT_EQ(CSaveTable::Skip(r.ar), 1);
  EXPECT_EQ(CSaveTable::GetId(r.ar, id), 1);
  EXPECT_EQ(id, 0x80000402u);
  EXPECT_EQ(CSaveTable::Skip(r.ar), 1);
  id = 7;
  EXPECT_EQ(CSaveTable::GetId(r.ar, id), 0);
  EXPECT_EQ(id, 7u);
  EXPECT_EQ(CSaveTable::Skip(r.ar), 0);
  EXPECT_EQ(r.ar.Tell(), bytes.size());
}

// After every save-table operation the file stands where the archive does,
// on disk and in memory, for records read in one piece and entry by entry, so
// that code reading the file directly after a record finds what follows it.
TEST(SaveTable, TheFileStandsWhereTheArchiveDoesAfterEveryOperation) {
  DWORD value = 0x01020304;
  CSaveTable inner(0x80000499, 0, nullptr);
  CSaveTable::Entry flatEntries[] = {{0x0601, &value}};
  CSaveTable::Entry nestedEntries[] = {{0x0601, &value}, {0xFE02, &inner}};
  const CSaveTable flat(0x80000498, 1, flatEntries);
  const CSaveTable nested(0x80000497, 2, nestedEntries);
  const DWORD trailer = 0xCAFEF00D;
  const Bytes bytes = Write([&](CArchive& ar) {
    ar << flat << nested << flat;
    ar << trailer;
  });
  const std::size_t flatSize = 12 + 2 + 4 + 2, nestedSize = 12 + 2 + 4 + 2 + 14 + 2;
  tarn_test::TempPath path("save_tbl_positions.bin");
  for (const bool onDisk : {true, false}) {
    SCOPED_TRACE(onDisk ? "disk" : "memory");
    std::unique_ptr<CFile> file;
    if (onDisk) {
      file = std::make_unique<CFile>(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    } else {
      file = std::make_unique<CMemFile>();
    }
    file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file->SeekToBegin();
    CArchive ar(file.get(), CArchive::load);
    DWORD id = 0;
    ASSERT_EQ(CSaveTable::GetId(ar, id), 1);
    EXPECT_EQ(file->GetPosition(), 0u);
    ar >> flat;
    EXPECT_EQ(file->GetPosition(), flatSize);
    EXPECT_THROW(ar >> flat, CArchiveException);  // the nested record's identifier differs
    EXPECT_EQ(file->GetPosition(), flatSize);
    ar >> nested;
    EXPECT_EQ(file->GetPosition(), flatSize + nestedSize);
    ASSERT_EQ(CSaveTable::Skip(ar), 1);
    EXPECT_EQ(file->GetPosition(), 2 * flatSize + nestedSize);
    EXPECT_EQ(CSaveTable::GetId(ar, id), 0);
    EXPECT_EQ(file->GetPosition(), 2 * flatSize + nestedSize);
    DWORD direct = 0;
    ASSERT_EQ(file->Read(&direct, 4), 4u);
    EXPECT_EQ(direct, trailer);
    EXPECT_EQ(ar.Tell(), bytes.size());
  }
}

// Each damaged record is refused with cause none, the archive back at the
// record's start, and the caller's variables as they were.
TEST(SaveTable, DamagedRecordsAreRefusedWithThePositionRestored) {
  struct Case {
    const char* name;
    Bytes record;
    DWORD id;
  };
  Bytes goodBody;
  Append(goodBody, WORD{0x0601});
  Append(goodBody, DWORD{7});
  Bytes bigArray;  // claims 1000 points in a record of a few bytes
  Append(bigArray, WORD{0x6a02});
  Append(bigArray, WORD{1000});
  Bytes tooMany;  // three points into a buffer of two (the buffer is entry 3)
  Append(tooMany, WORD{0x6a03});
  Append(tooMany, WORD{3});
  for (int i = 0; i < 9; ++i) Append(tooMany, 1.0f);
  Bytes listCount;  // a list whose count cannot fit before its end
  Append(listCount, WORD{0xa204});
  Append(listCount, DWORD{12 + 2 + 4 + 2 + 0});
  Append(listCount, WORD{500});
  Bytes badEnd;  // an object entry whose end lies outside the record
  Append(badEnd, WORD{0xee05});
  Append(badEnd, DWORD{100000});
  Bytes overrun = Record(1, goodBody);
  overrun[8] = 14;  // the header's end lies before the entries' end
  Bytes noTerminator = Record(1, goodBody);
  noTerminator.resize(noTerminator.size() - 2);
  noTerminator[8] = static_cast<BYTE>(noTerminator.size());
  Bytes wrongMagic = Record(1, goodBody);
  wrongMagic[0] = 0x79;
  Bytes endBeyondFile = Record(1, goodBody);
  endBeyondFile[8] = 200;
  const Case damaged[] = {
      {"another identifier", Record(2, goodBody), 1},
      {"wrong magic", wrongMagic, 1},
      {"short header", Bytes{0x78, 0x27, 0x32}, 1},
      {"end beyond the file", endBeyondFile, 1},
      {"end before the entries", overrun, 1},
      {"no terminator", noTerminator, 1},
      {"array larger than the record", Record(1, bigArray), 1},
      {"array larger than the buffer", Record(1, tooMany), 1},
      {"list count larger than the list", Record(1, listCount), 1},
      {"object end outside the record", Record(1, badEnd), 1},
  };
  for (const Case& c : damaged) {
    Bytes file = {0xEE};  // the record starts at 1
    for (BYTE b : c.record) file.push_back(b);
    // Positions in the hand-made records count from 0; shift their end fields.
    if (c.record.size() >= 12) {
      DWORD end = 0;
      std::memcpy(&end, &file[9], 4);
      ++end;
      std::memcpy(&file[9], &end, 4);
    }
    Reading r(file);
    BYTE first = 0;
    r.ar >> first;
    DWORD v = 3;
    CSaveArray fresh;  // entry 2: the reader allocates
    float two[6] = {};
    CSaveArray fixed{2, two};
    CObList list;
    CTarnObj* object = nullptr;
    CSaveTable::Entry entries[] = {{SaveCode(0x06, 1), &v},
                                   {SaveCode(0x6a, 2), &fresh},
                                   {SaveCode(0x6a, 3), &fixed},
                                   {SaveCode(0xa2, 4), &list},
                                   {SaveCode(0xee, 5), &object}};
    try {
      r.ar >> CSaveTable(c.id, 5, entries);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::none) << c.name;
    }
    EXPECT_EQ(r.ar.Tell(), 1u) << c.name;
    EXPECT_EQ(v, 3u) << c.name;
    EXPECT_EQ(fresh.elements, nullptr) << c.name;
    EXPECT_EQ(fixed.count, 2) << c.name;
    EXPECT_TRUE(list.IsEmpty()) << c.name;
  }
}

TEST(SaveTable, ReadsCutShortRestoreVariablesAndPosition) {
  DWORD a = 1, b = 2;
  CSaveTable::Entry writer[] = {{SaveCode(0x06, 1), &a}, {SaveCode(0x06, 2), &b}};
  Bytes bytes = Write([&](CArchive& ar) { ar << CSaveTable(1, 2, writer); });
  bytes.resize(bytes.size() - 4);  // the file ends inside the second entry
  DWORD end = static_cast<DWORD>(bytes.size());
  std::memcpy(&bytes[8], &end, 4);
  DWORD ra = 0, rb = 0;
  CSaveTable::Entry reader[] = {{SaveCode(0x06, 1), &ra}, {SaveCode(0x06, 2), &rb}};
  Reading r(bytes);
  EXPECT_THROW(r.ar >> CSaveTable(1, 2, reader), CArchiveException);
  EXPECT_EQ(ra, 0u);
  EXPECT_EQ(rb, 0u);
  EXPECT_EQ(r.ar.Tell(), 0u);
}

TEST(SaveTable, NestingDeeperThanTheBoundIsRefused) {
  // Records nested inside each other, one level deeper than a reader accepts.
  const int levels = CSaveTable::kMaxDepth + 1;
  std::vector<CSaveTable::Entry> entries(levels);
  std::vector<CSaveTable> tables;
  tables.reserve(levels);
  for (int i = 0; i < levels; ++i) {
    tables.emplace_back(0x100, i + 1 < levels ? 1 : 0, &entries[i]);
  }
  for (int i = 0; i + 1 < levels; ++i) entries[i] = {SaveCode(0xfe, 1), &tables[i + 1]};
  const Bytes bytes = Write([&](CArchive& ar) { ar << tables[0]; });
  Reading r(bytes);
  EXPECT_THROW(r.ar >> tables[0], CArchiveException);
  EXPECT_EQ(r.ar.Tell(), 0u);
  // One level less reads.
  entries[levels - 2] = {SaveCode(0x40, 1), nullptr};
  const Bytes fits = Write([&](CArchive& ar) { ar << tables[0]; });
  Reading r2(fits);
  EXPECT_NO_THROW(r2.ar >> tables[0]);
}

// A small family member, to see lists and object entries go through the
// family readers.
class Probe : public CTarnObj {
 public:
  explicit Probe(DWORD v = 0) : value(v) { ++alive; }
  ~Probe() override { --alive; }
  void ToArchive(CArchive& ar) const override {
    DWORD v = value;
    CSaveTable::Entry e[] = {{SaveCode(0x06, 1), &v}};
    ar << CSaveTable(0x1234, 1, e);
  }
  void FromArchive(CArchive& ar) override {
    CSaveTable::Entry e[] = {{SaveCode(0x06, 1), &value}};
    ar >> CSaveTable(0x1234, 1, e);
  }
  CTarnObj* Clone() const override { return new Probe(value); }
  const GUID& Guid() const override { return kGuid; }
  static constexpr GUID kGuid = {0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
  static CTarnObj* Read(CArchive& ar) {
    BYTE header[20];
    if (ar.Read(header, 20) != 20) AfxThrowArchiveException(CArchiveException::endOfFile);
    auto* p = new Probe;
    try {
      p->FromArchive(ar);
    } catch (...) {
      delete p;
      throw;
    }
    return p;
  }
  DWORD value;
  static inline int alive = 0;
};

TEST(SaveTable, ListsAndObjectsGoThroughTheFamilyReaders) {
  const CSaveTable::FamilyReader previous = CSaveTable::GetFamilyReader(CSaveTable::kColorSpec);
  CSaveTable::SetFamilyReader(CSaveTable::kColorSpec, Probe::Read);
  Probe one(1), two(2), single(3);
  CObList list;
  list.AddTail(&one);
  list.AddTail(&two);
  CTarnObj* object = &single;
  CTarnObj* none = nullptr;
  CSaveTable::Entry writer[] = {{SaveCode(0xa2, 1), &list}, {SaveCode(0xee, 2), &object}, {SaveCode(0xee, 3), &none}};
  const Bytes bytes = Write([&](CArchive& ar) { ar << CSaveTable(0x42, 3, writer); });

  // The object record: GUID, end position, body.
  const std::size_t firstObject = 12 + 2 + 4 + 2;
  EXPECT_EQ(std::memcmp(&bytes[firstObject], &Probe::kGuid, 16), 0);
  DWORD objectEnd = 0;
  std::memcpy(&objectEnd, &bytes[firstObject + 16], 4);
  EXPECT_EQ(objectEnd, firstObject + 20 + 12 + 6 + 2);
  // The null object is its marker alone.
  DWORD marker = 0;
  std::memcpy(&marker, &bytes[bytes.size() - 2 - 4], 4);
  EXPECT_EQ(marker, 0xFFFFFFFFu);

  CObList readList;
  CTarnObj* readObject = nullptr;
  CTarnObj* keep = &one;
  CSaveTable::Entry reader[] = {{SaveCode(0xa2, 1), &readList}, {SaveCode(0xee, 2), &readObject}, {SaveCode(0xee, 3), &keep}};
  Reading r(bytes);
  r.ar >> CSaveTable(0x42, 3, reader);
  ASSERT_EQ(readList.GetCount(), 2);
  EXPECT_EQ(static_cast<Probe*>(readList.GetHead())->value, 1u);
  EXPECT_EQ(static_cast<Probe*>(readList.GetTail())->value, 2u);
  ASSERT_NE(readObject, nullptr);
  EXPECT_EQ(static_cast<Probe*>(readObject)->value, 3u);
  EXPECT_EQ(keep, &one);  // a null object leaves the variable as it was
  while (!readList.IsEmpty()) delete readList.RemoveHead();
  delete readObject;

  // A list whose second object is cut short: nothing read is kept.
  Bytes cut = bytes;
  cut[firstObject + 40 + 20 + 12 + 6] = 0x55;  // damage the second body's terminator
  Reading r2(cut);
  CObList partial;
  CSaveTable::Entry listOnly[] = {{SaveCode(0xa2, 1), &partial}};
  EXPECT_THROW(r2.ar >> CSaveTable(0x42, 1, listOnly), CArchiveException);
  EXPECT_TRUE(partial.IsEmpty());
  EXPECT_EQ(r2.ar.Tell(), 0u);
  CSaveTable::SetFamilyReader(CSaveTable::kColorSpec, previous);
}

TEST(SaveTable, AnObjectEntryThatComesAgainReplacesTheFirst) {
  // Entry 1 twice, with another entry between them: the second is matched
  // again and its object replaces the first one read, which goes (the
  // sanitizer build sees a leak otherwise).
  const CSaveTable::FamilyReader previous = CSaveTable::GetFamilyReader(CSaveTable::kColorSpec);
  CSaveTable::SetFamilyReader(CSaveTable::kColorSpec, Probe::Read);
  Probe first(1), second(2);
  CTarnObj* a = &first;
  CTarnObj* b = &second;
  DWORD between = 7;
  CSaveTable::Entry writer[] = {{SaveCode(0xee, 1), &a}, {SaveCode(0x06, 2), &between}, {SaveCode(0xee, 1), &b}};
  const Bytes bytes = Write([&](CArchive& ar) { ar << CSaveTable(0x42, 3, writer); });

  CTarnObj* object = nullptr;
  DWORD value = 0;
  CSaveTable::Entry reader[] = {{SaveCode(0xee, 1), &object}, {SaveCode(0x06, 2), &value}};
  Reading r(bytes);
  r.ar >> CSaveTable(0x42, 2, reader);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(static_cast<Probe*>(object)->value, 2u);
  EXPECT_EQ(value, 7u);
  delete object;

  // Cut short after both objects: nothing read is kept, nothing is freed twice.
  Bytes cut(bytes.begin(), bytes.end() - 2);
  cut[8] = static_cast<BYTE>(cut.size());
  CTarnObj* kept = &first;
  CSaveTable::Entry again[] = {{SaveCode(0xee, 1), &kept}, {SaveCode(0x06, 2), &value}};
  Reading r2(cut);
  EXPECT_THROW(r2.ar >> CSaveTable(0x42, 2, again), CArchiveException);
  EXPECT_EQ(kept, &first);
  CSaveTable::SetFamilyReader(CSaveTable::kColorSpec, previous);
}

// A platform object that counts the living instances of its class.
class CountedShape : public CObject {
  DECLARE_SERIAL(CountedShape)
 public:
  CountedShape() { ++alive; }
  ~CountedShape() override { --alive; }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << value;
    } else {
      ar >> value;
    }
  }
  WORD value = 0;
  static inline int alive = 0;
};
IMPLEMENT_SERIAL(CountedShape, CObject, 1)

// A record refused after several entries were read undoes every one of them:
// an array of empty elements in the caller's buffer, a nested record's
// variables, a string in the caller's buffer, an object, a list member, a
// platform object and a collection; nothing that was read is left alive.
TEST(SaveTable, RefusedRecordUndoesEveryEntryItRead) {
  const CSaveTable::FamilyReader previous = CSaveTable::GetFamilyReader(CSaveTable::kColorSpec);
  CSaveTable::SetFamilyReader(CSaveTable::kColorSpec, Probe::Read);
  Bytes bytes;
  {
    BYTE none[1] = {};
    CSaveArray empties{3, none};
    DWORD innerValue = 7;
    float point[3] = {1, 2, 3};
    CSaveArray innerPoints{1, point};
    CSaveTable::Entry innerEntries[] = {{SaveCode(0x06, 1), &innerValue}, {SaveCode(0x6a, 2), &innerPoints}};
    CSaveTable inner(0x52, 2, innerEntries);
    CSaveArray name{5, const_cast<wchar_t*>(L"Jack")};
    Probe single(5), member(6);
    CTarnObj* object = &single;
    CObList list;
    list.AddTail(&member);
    CountedShape shape;
    CObject* platform = &shape;
    CObArray array;
    array.Add(&shape);
    array.Add(&shape);
    CSaveTable::Entry entries[] = {{SaveCode(0x82, 1), &empties}, {SaveCode(0xfe, 2), &inner},
                                   {SaveCode(0x6c, 3), &name},    {SaveCode(0xee, 4), &object},
                                   {SaveCode(0xa2, 5), &list},    {SaveCode(0xe2, 6), &platform},
                                   {SaveCode(0xd8, 7), &array}};
    bytes = Write([&](CArchive& ar) { ar << CSaveTable(0x51, 7, entries); });
  }
  // The terminator becomes the code of a 4-byte value that the record has no room for.
  bytes[bytes.size() - 2] = 0x08;
  bytes[bytes.size() - 1] = 0x06;
  const int probes = Probe::alive;
  const int shapes = CountedShape::alive;

  BYTE buffer[4] = {};
  CSaveArray empties{4, buffer};
  DWORD innerValue = 1;
  CSaveArray innerPoints;
  CSaveTable::Entry innerEntries[] = {{SaveCode(0x06, 1), &innerValue}, {SaveCode(0x6a, 2), &innerPoints}};
  CSaveTable inner(0x52, 2, innerEntries);
  wchar_t text[8] = L"old";
  CSaveArray name{8, text};
  CTarnObj* object = nullptr;
  CObList list;
  CObject* platform = nullptr;
  CObArray array;
  DWORD last = 3;
  CSaveTable::Entry entries[] = {{SaveCode(0x82, 1), &empties}, {SaveCode(0xfe, 2), &inner},
                                 {SaveCode(0x6c, 3), &name},    {SaveCode(0xee, 4), &object},
                                 {SaveCode(0xa2, 5), &list},    {SaveCode(0xe2, 6), &platform},
                                 {SaveCode(0xd8, 7), &array},   {SaveCode(0x06, 8), &last}};
  Reading r(bytes);
  try {
    r.ar >> CSaveTable(0x51, 8, entries);
    ADD_FAILURE() << "accepted";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::none);
  }
  EXPECT_EQ(r.ar.Tell(), 0u);
  EXPECT_EQ(empties.count, 4);
  EXPECT_EQ(empties.elements, buffer);
  EXPECT_EQ(innerValue, 1u);
  EXPECT_EQ(innerPoints.elements, nullptr);
  EXPECT_EQ(name.count, 8);
  EXPECT_STREQ(text, L"old");
  EXPECT_EQ(object, nullptr);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(platform, nullptr);
  EXPECT_TRUE(array.IsEmpty());
  EXPECT_EQ(last, 3u);
  EXPECT_EQ(Probe::alive, probes);
  EXPECT_EQ(CountedShape::alive, shapes);
  CSaveTable::SetFamilyReader(CSaveTable::kColorSpec, previous);
}

// The platform objects of each entry are numbered on their own: an object
// shared inside an entry is read back shared, an entry never refers back into
// another one, and a reader that does not know an entry reads and releases
// its objects, each once.
TEST(SaveTable, PlatformEntriesKeepTheirObjectsToThemselves) {
  Bytes bytes;
  {
    CountedShape shape;
    shape.value = 9;
    CObList list;
    list.AddTail(&shape);
    list.AddTail(&shape);
    CObject* platform = &shape;
    DWORD last = 42;
    CSaveTable::Entry entries[] = {{SaveCode(0xdc, 1), &list}, {SaveCode(0xe2, 2), &platform}, {SaveCode(0x06, 3), &last}};
    bytes = Write([&](CArchive& ar) { ar << CSaveTable(0x53, 3, entries); });
  }
  // The list: count, the shape with its class, a back-reference to it.
  const std::size_t second = 12 + 2 + 4 + (2 + 2 + 1 + 12 + 2) + (2 + 4);
  ASSERT_GT(bytes.size(), second + 8);
  EXPECT_EQ(bytes[second], 0x02);      // entry 2 ...
  EXPECT_EQ(bytes[second + 1], 0xe2);
  EXPECT_EQ(bytes[second + 6], 3);     // ... names the class again: a scope of its own
  const int shapes = CountedShape::alive;

  {
    DWORD last = 0;
    CSaveTable::Entry onlyLast[] = {{SaveCode(0x06, 3), &last}};
    Reading r(bytes);
    r.ar >> CSaveTable(0x53, 1, onlyLast);
    EXPECT_EQ(last, 42u);
    EXPECT_EQ(CountedShape::alive, shapes);
  }
  {
    CObList list;
    CObject* platform = nullptr;
    CSaveTable::Entry all[] = {{SaveCode(0xdc, 1), &list}, {SaveCode(0xe2, 2), &platform}};
    Reading r(bytes);
    r.ar >> CSaveTable(0x53, 2, all);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetHead(), list.GetTail());
    ASSERT_NE(platform, nullptr);
    EXPECT_NE(platform, list.GetHead());
    EXPECT_EQ(static_cast<CountedShape*>(platform)->value, 9);
    delete list.GetHead();
    delete platform;
    EXPECT_EQ(CountedShape::alive, shapes);
  }

  // A platform entry that refers back into the entry before it is refused.
  Bytes body;
  const auto platformEntry = [&](WORD n, const Bytes& objectBytes) {
    Append(body, SaveCode(0xe2, n));
    Append(body, static_cast<DWORD>(12 + body.size() + 4 + objectBytes.size()));
    body.insert(body.end(), objectBytes.begin(), objectBytes.end());
  };
  Bytes newShape = {3, 0, 1, 0, 12};
  for (char c : std::string("CountedShape")) newShape.push_back(static_cast<BYTE>(c));
  Append(newShape, WORD{9});
  platformEntry(1, newShape);
  platformEntry(2, Bytes{1, 0, 1, 0, 0, 0});  // a back-reference to object 1
  CObject* first = nullptr;
  CObject* again = nullptr;
  CSaveTable::Entry both[] = {{SaveCode(0xe2, 1), &first}, {SaveCode(0xe2, 2), &again}};
  Reading r(Record(0x54, body));
  EXPECT_THROW(r.ar >> CSaveTable(0x54, 2, both), CArchiveException);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(r.ar.Tell(), 0u);
  EXPECT_EQ(CountedShape::alive, shapes);
}

// A platform-object entry that comes again later in the record (not right
// after itself) is read again: the variable takes the later object and the
// earlier one is released once the record is read whole.
TEST(SaveTable, APlatformObjectEntryThatComesAgainReplacesTheFirst) {
  Bytes bytes;
  {
    CountedShape first, second;
    first.value = 1;
    second.value = 2;
    CObject* a = &first;
    CObject* b = &second;
    DWORD between = 5;
    CSaveTable::Entry writer[] = {{SaveCode(0xe2, 1), &a}, {SaveCode(0x06, 2), &between}, {SaveCode(0xe2, 1), &b}};
    bytes = Write([&](CArchive& ar) { ar << CSaveTable(0x55, 3, writer); });
  }
  const int shapes = CountedShape::alive;
  CObject* read = nullptr;
  DWORD got = 0;
  CSaveTable::Entry reader[] = {{SaveCode(0xe2, 1), &read}, {SaveCode(0x06, 2), &got}};
  Reading r(bytes);
  r.ar >> CSaveTable(0x55, 2, reader);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(static_cast<CountedShape*>(read)->value, 2);
  EXPECT_EQ(got, 5u);
  EXPECT_EQ(CountedShape::alive, shapes + 1);
  delete read;
}

// A nested record whose entry comes again reads into the same variables: the
// object its first occurrence read is released as well.
TEST(SaveTable, ANestedRecordThatComesAgainReleasesWhatItsFirstOccurrenceRead) {
  const CSaveTable::FamilyReader previous = CSaveTable::GetFamilyReader(CSaveTable::kColorSpec);
  CSaveTable::SetFamilyReader(CSaveTable::kColorSpec, Probe::Read);
  Bytes bytes;
  {
    Probe first(1), second(2);
    CTarnObj* a = &first;
    CTarnObj* b = &second;
    CSaveTable::Entry innerA[] = {{SaveCode(0xee, 1), &a}};
    CSaveTable::Entry innerB[] = {{SaveCode(0xee, 1), &b}};
    CSaveTable nestedA(0x57, 1, innerA);
    CSaveTable nestedB(0x57, 1, innerB);
    DWORD between = 5;
    CSaveTable::Entry writer[] = {{SaveCode(0xfe, 1), &nestedA}, {SaveCode(0x06, 2), &between}, {SaveCode(0xfe, 1), &nestedB}};
    bytes = Write([&](CArchive& ar) { ar << CSaveTable(0x56, 3, writer); });
  }
  const int probes = Probe::alive;
  CTarnObj* object = nullptr;
  CSaveTable::Entry inner[] = {{SaveCode(0xee, 1), &object}};
  CSaveTable nested(0x57, 1, inner);
  DWORD got = 0;
  CSaveTable::Entry reader[] = {{SaveCode(0xfe, 1), &nested}, {SaveCode(0x06, 2), &got}};
  Reading r(bytes);
  r.ar >> CSaveTable(0x56, 2, reader);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(static_cast<Probe*>(object)->value, 2u);
  EXPECT_EQ(Probe::alive, probes + 1);
  delete object;
  CSaveTable::SetFamilyReader(CSaveTable::kColorSpec, previous);
}

TEST(SaveTable, WrongDirectionIsACallerError) {
  plat::AssertCapture cap;
  CMemFile file;
  CArchive store(&file, CArchive::store);
  DWORD id = 0;
  EXPECT_EQ(CSaveTable::GetId(store, id), 0);
  EXPECT_EQ(CSaveTable::Skip(store), 0);
  store >> CSaveTable(1, 0, nullptr);
  EXPECT_EQ(cap.Count(), 3u);
  EXPECT_EQ(cap.Reports()[0].file, "save_tbl");
}

}  // namespace

// A record of values and arrays is read in one piece; the same entries next
// to an entry of another kind, or in a record too large for one piece, are
// read entry by entry. Both give the same values and leave the archive at the
// record's end.
TEST(SaveTable, RecordsReadInOnePieceOrEntryByEntryAgree) {
  Bytes flat;
  Append(flat, WORD{0x0601});
  Append(flat, DWORD{7});
  Append(flat, WORD{0x6a02});
  Append(flat, WORD{3});
  for (int i = 0; i < 9; ++i) Append(flat, static_cast<float>(i));
  Bytes nested = flat;  // an unknown nested record after them
  const Bytes inner = Record(77, {}, static_cast<DWORD>(12 + flat.size() + 2));
  Append(nested, WORD{0xfe09});
  nested.insert(nested.end(), inner.begin(), inner.end());
  Bytes large = flat;  // an unknown array of 2100 words: more than one piece
  Append(large, WORD{0x5208});
  Append(large, WORD{2100});
  large.resize(large.size() + 4200, 0);
  const struct {
    const char* name;
    Bytes record;
  } cases[] = {{"values and arrays", Record(3, flat)},
               {"with a nested record", Record(3, nested)},
               {"larger than one piece", Record(3, large)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DWORD v = 0;
    CSaveArray points;
    CSaveTable::Entry reader[] = {{SaveCode(0x06, 1), &v}, {SaveCode(0x6a, 2), &points}};
    Reading r(c.record);
    r.ar >> CSaveTable(3, 2, reader);
    EXPECT_EQ(v, 7u);
    ASSERT_EQ(points.count, 3);
    ASSERT_NE(points.elements, nullptr);
    EXPECT_EQ(static_cast<const CPoint3f*>(points.elements)[2], CPoint3f(6, 7, 8));
    EXPECT_EQ(r.ar.Tell(), c.record.size());
    CSaveTable::FreeArray(points.elements);
  }
}

// An allocator that hands out pieces of a fixed pool, or nothing.
struct Pool {
  alignas(16) BYTE bytes[1024];
  std::size_t used = 0;
  bool exhausted = false;
  static void* Take(void* context, std::size_t size) {
    auto* pool = static_cast<Pool*>(context);
    size = (size + 15) / 16 * 16;
    if (pool->exhausted || size > sizeof pool->bytes - pool->used) return nullptr;
    void* p = pool->bytes + pool->used;
    pool->used += size;
    return p;
  }
};

TEST(SaveTable, ArraysAskedOfTheReaderComeFromTheTablesAllocator) {
  CPoint3f points[2] = {CPoint3f(1, 2, 3), CPoint3f(4, 5, 6)};
  const wchar_t* name = L"Jack";
  CSaveArray p{2, points}, text{5, const_cast<wchar_t*>(name)};
  CSaveTable::Entry entries[] = {{SaveCode(0x6a, 1), &p}, {SaveCode(0x6c, 2), &text}};
  // One record of an array alone (read in one piece), one with a wide string
  // (read entry by entry).
  const Bytes arrayRecord = Write([&](CArchive& ar) { ar << CSaveTable(2, 1, entries); });
  const Bytes stringRecord = Write([&](CArchive& ar) { ar << CSaveTable(2, 2, entries); });
  for (const Bytes* bytes : {&arrayRecord, &stringRecord}) {
    Pool pool;
    CSaveArray rp, rt;
    CSaveTable::Entry reader[] = {{SaveCode(0x6a, 1), &rp}, {SaveCode(0x6c, 2), &rt}};
    Reading r(*bytes);
    r.ar >> CSaveTable(2, 2, reader, &Pool::Take, &pool);
    ASSERT_EQ(rp.count, 2);
    EXPECT_EQ(static_cast<const BYTE*>(rp.elements), pool.bytes);
    EXPECT_EQ(static_cast<const CPoint3f*>(rp.elements)[1], points[1]);
    if (bytes == &stringRecord) {
      EXPECT_STREQ(static_cast<const wchar_t*>(rt.elements), L"Jack");
    }

    // Out of memory: refused with the variables and the position as they were.
    pool.exhausted = true;
    CSaveArray again;
    reader[0].data = &again;
    reader[1].data = &again;
    Reading r2(*bytes);
    EXPECT_THROW(r2.ar >> CSaveTable(2, 2, reader, &Pool::Take, &pool), CMemoryException);
    EXPECT_EQ(again.elements, nullptr);
    EXPECT_EQ(again.count, 0);
    EXPECT_EQ(r2.ar.Tell(), 0u);
  }
}

// A refused record leaves what it took from the allocator to the allocator's
// owner: nothing is released to the heap (the sanitizer build would see it).
TEST(SaveTable, ARefusedRecordLeavesTheAllocatorsBuffersToItsOwner) {
  Bytes body;
  Append(body, WORD{0x6a01});
  Append(body, WORD{1});
  for (int i = 0; i < 3; ++i) Append(body, 1.0f);
  Append(body, WORD{0xee05});  // an object entry whose end lies outside the record
  Append(body, DWORD{100000});
  Pool pool;
  CSaveArray points;
  CSaveTable::Entry reader[] = {{SaveCode(0x6a, 1), &points}};
  Reading r(Record(8, body));
  EXPECT_THROW(r.ar >> CSaveTable(8, 1, reader, &Pool::Take, &pool), CArchiveException);
  EXPECT_EQ(points.elements, nullptr);
  EXPECT_EQ(r.ar.Tell(), 0u);
  EXPECT_GT(pool.used, 0u);
}
