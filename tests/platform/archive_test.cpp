// Archives over both file kinds: typed values byte for byte, strings, the
// flush-and-seek contract the record writers rely on, and damaged input.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../common/temp_file.h"
#include "plat/afx.h"

namespace {

enum class Kind { Disk, Memory };

class ArchiveOnFile : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (GetParam() == Kind::Disk) {
      file_ = std::make_unique<CFile>(path_.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    } else {
      file_ = std::make_unique<CMemFile>();
    }
  }
  std::vector<BYTE> Bytes() {
    const ULONGLONG pos = file_->GetPosition();
    std::vector<BYTE> out(static_cast<std::size_t>(file_->GetLength()));
    file_->SeekToBegin();
    EXPECT_EQ(file_->Read(out.data(), static_cast<UINT>(out.size())), out.size());
    file_->Seek(static_cast<LONGLONG>(pos), CFile::begin);
    return out;
  }
  tarn_test::TempPath path_{"archive_test.bin"};
  std::unique_ptr<CFile> file_;
};

TEST_P(ArchiveOnFile, TypedValuesAreLittleEndianBytes) {
  {
    CArchive ar(file_.get(), CArchive::store);
    ar << BYTE{0x12} << WORD{0x3456} << DWORD{0x789ABCDE} << LONG{-2} << 1.0f << 2.0;
    ar << CRect(1, 2, 3, 4) << CPoint(-1, 5) << CSize(7, 8);
    ar.Close();
  }
  const std::vector<BYTE> expected = {
      0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78, 0xFE, 0xFF, 0xFF, 0xFF,  // BYTE WORD DWORD LONG
      0x00, 0x00, 0x80, 0x3F,                                            // 1.0f
      0, 0, 0, 0, 0, 0, 0, 0x40,                                         // 2.0
      1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0,                    // RECT
      0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0,                                // POINT
      7, 0, 0, 0, 8, 0, 0, 0};                                           // SIZE
  EXPECT_EQ(Bytes(), expected);

  file_->SeekToBegin();
  CArchive ar(file_.get(), CArchive::load);
  BYTE b;
  WORD w;
  DWORD d;
  LONG l;
  float f;
  double g;
  RECT r;
  POINT p;
  SIZE s;
  ar >> b >> w >> d >> l >> f >> g >> r >> p >> s;
  EXPECT_EQ(b, 0x12);
  EXPECT_EQ(w, 0x3456);
  EXPECT_EQ(d, 0x789ABCDEu);
  EXPECT_EQ(l, -2);
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(g, 2.0);
  EXPECT_EQ(CRect(r), CRect(1, 2, 3, 4));
  EXPECT_EQ(CPoint(p), CPoint(-1, 5));
  EXPECT_EQ(CSize(s), CSize(7, 8));
  EXPECT_THROW(ar >> b, CArchiveException);
}

// Flush puts the file at the archive's logical position, storing and loading,
// and direct writes on the file then land where the archive left off.
TEST_P(ArchiveOnFile, FlushLeavesTheFileAtTheLogicalPosition) {
  {
    CArchive ar(file_.get(), CArchive::store);
    ar << DWORD{1} << DWORD{2};
    ar.Flush();
    EXPECT_EQ(file_->GetPosition(), 8u);
    // Reserve a header, write through the archive, then patch the header.
    const ULONGLONG start = file_->GetPosition();
    file_->Seek(4, CFile::current);
    ar << WORD{0xBEEF};
    ar.Flush();
    const ULONGLONG end = file_->GetPosition();
    EXPECT_EQ(end, 14u);
    file_->Seek(static_cast<LONGLONG>(start), CFile::begin);
    const DWORD patched = static_cast<DWORD>(end);
    file_->Write(&patched, 4);
    file_->Seek(static_cast<LONGLONG>(end), CFile::begin);
    ar << BYTE{0x7A};
    ar.Close();
  }
  const std::vector<BYTE> expected = {1, 0, 0, 0, 2, 0, 0, 0, 14, 0, 0, 0, 0xEF, 0xBE, 0x7A};
  EXPECT_EQ(Bytes(), expected);

  file_->SeekToBegin();
  CArchive ar(file_.get(), CArchive::load);
  DWORD d;
  ar >> d;
  // The archive has read ahead; Flush must give back what it did not consume.
  ar.Flush();
  EXPECT_EQ(file_->GetPosition(), 4u);
  DWORD direct = 0;
  ASSERT_EQ(file_->Read(&direct, 4), 4u);
  EXPECT_EQ(direct, 2u);
  file_->Seek(4, CFile::current);  // skip the patched header
  WORD w;
  ar >> w;
  EXPECT_EQ(w, 0xBEEF);
  ar.Flush();
  EXPECT_EQ(file_->GetPosition(), 14u);
  ar.Close();
  EXPECT_EQ(file_->GetPosition(), 14u);
}

// Peek shows what comes next without consuming it, reading ahead across the
// buffer's end when it must; positions, later reads and seeks back into what
// was read ahead stay right.
TEST_P(ArchiveOnFile, PeekLooksAheadAcrossTheBuffersEnd) {
  std::vector<BYTE> data(200);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i);
  file_->Write(data.data(), static_cast<UINT>(data.size()));
  file_->SeekToBegin();
  BYTE buffer[64];
  CArchive ar(file_.get(), CArchive::load, sizeof buffer, buffer);
  BYTE first[50];
  ASSERT_EQ(ar.Read(first, 50), 50u);
  const BYTE* ahead = ar.Peek(40);  // 14 bytes left in the buffer, 26 more from the file
  ASSERT_NE(ahead, nullptr);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(ahead[i], 50 + i) << i;
  EXPECT_EQ(ar.Tell(), 50u);
  ar.Consume(10);
  EXPECT_EQ(ar.Tell(), 60u);
  BYTE next = 0;
  ar >> next;
  EXPECT_EQ(next, 60);
  ar.SeekTo(52);
  ar >> next;
  EXPECT_EQ(next, 52);
  // Larger than the archive's buffer: both kinds of file lend the bytes in place.
  const BYTE* far = ar.Peek(65);
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far[64], 53 + 64);
  EXPECT_EQ(ar.Tell(), 53u);
  ar.SeekTo(190);
  EXPECT_EQ(ar.Peek(11), nullptr);  // beyond the file's end
  EXPECT_EQ(ar.Tell(), 190u);
  ASSERT_NE(ar.Peek(10), nullptr);
  EXPECT_EQ(ar.Peek(10)[9], 199);
}

// A loading archive and its file agree on the position at every step, and a
// direct use of the file moves the archive with it.
TEST_P(ArchiveOnFile, ALoadingArchiveAndItsFileNeverDiffer) {
  std::vector<BYTE> data(200);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i);
  file_->Write(data.data(), static_cast<UINT>(data.size()));
  file_->SeekToBegin();
  CArchive ar(file_.get(), CArchive::load);
  BYTE ten[10];
  ASSERT_EQ(ar.Read(ten, 10), 10u);
  EXPECT_EQ(file_->GetPosition(), 10u);
  ASSERT_NE(ar.Peek(20), nullptr);
  EXPECT_EQ(file_->GetPosition(), 10u);
  file_->Seek(100, CFile::begin);
  BYTE b = 0;
  ar >> b;
  EXPECT_EQ(b, 100);
  EXPECT_EQ(ar.Tell(), 101u);
  ar.SeekTo(5);
  EXPECT_EQ(file_->GetPosition(), 5u);
  ASSERT_EQ(file_->Read(&b, 1), 1u);
  EXPECT_EQ(b, 5);
  ar >> b;
  EXPECT_EQ(b, 6);
  ar.Close();
  EXPECT_EQ(file_->GetPosition(), 7u);
}

TEST_P(ArchiveOnFile, StringsRoundTripInEveryLengthForm) {
  const std::vector<CString> texts = {"", "a", CString('x', 254), CString('y', 255), CString('z', 70000),
                                      "12.50\xC2\xB0"};
  {
    CArchive ar(file_.get(), CArchive::store);
    for (const CString& t : texts) ar << t;
    ar.Close();
  }
  const std::vector<BYTE> bytes = Bytes();
  EXPECT_EQ(bytes[0], 0);                            // empty
  EXPECT_EQ(bytes[1], 1);                            // short form
  EXPECT_EQ(bytes[3], 254);                          // still short
  EXPECT_EQ(bytes[3 + 1 + 254], 0xFF);               // 255 needs the WORD form
  EXPECT_EQ(bytes.size(), 1u + 2 + 255 + 3 + 255 + 7 + 70000 + 8);
  file_->SeekToBegin();
  CArchive ar(file_.get(), CArchive::load);
  for (const CString& t : texts) {
    CString read;
    ar >> read;
    EXPECT_EQ(read, t);
  }
}

TEST_P(ArchiveOnFile, DamagedStringLengthEndsInEndOfFile) {
  file_->Write("\xFF\xFF\xFF\x00\x00\x00\x10zz", 9);  // claims 256 MiB, holds two bytes
  file_->SeekToBegin();
  CArchive ar(file_.get(), CArchive::load);
  CString s = "kept";
  try {
    ar >> s;
    FAIL() << "no exception";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
  }
  EXPECT_EQ(s, "kept");
}

// A rectangle, point or size cut short anywhere is refused and left as it was.
TEST_P(ArchiveOnFile, ValuesCutShortAreLeftAsTheyWere) {
  {
    CArchive ar(file_.get(), CArchive::store);
    ar << CRect(1, 2, 3, 4);
    ar.Close();
  }
  const std::vector<BYTE> whole = Bytes();
  struct Case {
    const char* name;
    std::size_t size;
    std::function<void(CArchive&)> read;
    std::function<bool()> untouched;
  };
  RECT r{9, 9, 9, 9};
  POINT p{9, 9};
  SIZE s{9, 9};
  const Case cases[] = {
      {"rectangle", 16, [&](CArchive& ar) { ar >> r; }, [&] { return CRect(r) == CRect(9, 9, 9, 9); }},
      {"point", 8, [&](CArchive& ar) { ar >> p; }, [&] { return CPoint(p) == CPoint(9, 9); }},
      {"size", 8, [&](CArchive& ar) { ar >> s; }, [&] { return CSize(s) == CSize(9, 9); }},
  };
  for (const Case& c : cases) {
    for (std::size_t cut = 1; cut < c.size; ++cut) {
      CMemFile damaged;
      damaged.Write(whole.data(), static_cast<UINT>(cut));
      damaged.SeekToBegin();
      CArchive ar(&damaged, CArchive::load);
      EXPECT_THROW(c.read(ar), CArchiveException) << c.name << " cut at " << cut;
      EXPECT_TRUE(c.untouched()) << c.name << " cut at " << cut;
    }
  }
}

TEST_P(ArchiveOnFile, WrongDirectionThrows) {
  CArchive store(file_.get(), CArchive::store);
  DWORD d;
  EXPECT_THROW(store >> d, CArchiveException);
  store.Close();
  CArchive load(file_.get(), CArchive::load);
  EXPECT_THROW(load << DWORD{1}, CArchiveException);
}

TEST_P(ArchiveOnFile, LargeBlocksPassTheBuffer) {
  std::vector<BYTE> block(100000);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<BYTE>(i * 7);
  {
    CArchive ar(file_.get(), CArchive::store, 512);
    ar << BYTE{1};
    ar.Write(block.data(), static_cast<UINT>(block.size()));
    ar << BYTE{2};
    ar.Close();
  }
  file_->SeekToBegin();
  CArchive ar(file_.get(), CArchive::load, 512);
  BYTE first, last;
  std::vector<BYTE> read(block.size());
  ar >> first;
  EXPECT_EQ(ar.Read(read.data(), static_cast<UINT>(read.size())), read.size());
  ar >> last;
  EXPECT_EQ(first, 1);
  EXPECT_EQ(read, block);
  EXPECT_EQ(last, 2);
  EXPECT_EQ(ar.Read(&first, 1), 0u);
}

// Objects that count their living instances.
class Counted : public CObject {
  DECLARE_SERIAL(Counted)
 public:
  Counted() { ++alive; }
  ~Counted() override { --alive; }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << value;
    } else {
      ar >> value;
    }
  }
  WORD value = 0;
  static int alive;
};
int Counted::alive = 0;
IMPLEMENT_SERIAL(Counted, CObject, 1)

// An object graph cut short anywhere: the read is refused, and no object it
// created is left behind (the elements already read inside an array are
// deleted with the array).
TEST_P(ArchiveOnFile, ObjectGraphCutShortLeavesNoObjectBehind) {
  Counted a, b;
  CObArray inner;
  inner.Add(&b);
  CObArray outer;
  outer.Add(&a);
  outer.Add(&inner);
  outer.Add(&a);  // a back-reference
  {
    CArchive ar(file_.get(), CArchive::store);
    ar.WriteObject(&outer);
    ar.Close();
  }
  const std::vector<BYTE> whole = Bytes();
  ASSERT_EQ(Counted::alive, 2);
  for (std::size_t cut = 1; cut < whole.size(); ++cut) {
    CMemFile damaged;
    damaged.Write(whole.data(), static_cast<UINT>(cut));
    damaged.SeekToBegin();
    CArchive ar(&damaged, CArchive::load);
    EXPECT_THROW(ar.ReadObject(nullptr), CArchiveException) << "cut at " << cut;
    EXPECT_EQ(Counted::alive, 2) << "cut at " << cut;
  }
}

INSTANTIATE_TEST_SUITE_P(BothFileKinds, ArchiveOnFile, ::testing::Values(Kind::Disk, Kind::Memory),
                         [](const auto& param_info) { return param_info.param == Kind::Disk ? "Disk" : "Memory"; });

}  // namespace
