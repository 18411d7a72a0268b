// CFile and CMemFile: the window of a disk file, patches behind it, gaps,
// lengths, refusals; the memory file's growth and buffers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "../common/temp_file.h"
#include "plat/afx.h"

namespace {

// Checks CFile against the bytes that really reach the disk, and CMemFile against its buffer. The
// disk tests write through a CFile, close it or let it go out of scope so that its window is
// written out, and then read the file back with a standard stream here, independently of CFile.
// Pattern supplies contents in which misplaced bytes show up. The refusal tests check that a
// failed call leaves position and contents as they were.
std::vector<BYTE> DiskBytes(const tarn_test::TempPath& p) {
  std::ifstream in(p.path(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Steps by 31 modulo 256, so seed 0 gives 0, 31, 62 and so on. As 31 is odd, the values repeat
// only after 256 bytes, and another seed shifts the whole run, which tells neighbouring pieces
// apart.
std::vector<BYTE> Pattern(std::size_t n, int seed) {
  std::vector<BYTE> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<BYTE>((i * 31 + static_cast<std::size_t>(seed)) & 0xFF);
  return v;
}

// Writes far beyond one window, patching a header at the start of each piece
// after the piece is written, as the record writers do; the disk must hold
// exactly the patched stream.
TEST(DiskFile, PatchesBehindTheWindowReachTheDisk) {
  tarn_test::TempPath path("file_patch.bin");
  const std::size_t piece = 300000;  // several pieces per window, and pieces across window edges
  const int pieces = 12;
  std::vector<BYTE> expected;
  {
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    for (int i = 0; i < pieces; ++i) {
      const ULONGLONG start = f.GetPosition();
      // Leaves a hole of four bytes for the header, whose value is not known until the body has
      // been written.
      f.Seek(4, CFile::current);
      const std::vector<BYTE> body = Pattern(piece, i);
      f.Write(body.data(), static_cast<UINT>(body.size()));
      const ULONGLONG end = f.GetPosition();
      f.Seek(static_cast<LONGLONG>(start), CFile::begin);
      // The header records where its piece ends: 300004 for the first and 3600048 for the twelfth,
      // well within 32 bits.
      const DWORD header = static_cast<DWORD>(end);
      f.Write(&header, 4);
      // Returns to the end after the patch; without this the next piece would start right behind
      // the header and overwrite the body.
      f.Seek(static_cast<LONGLONG>(end), CFile::begin);
      // Takes the header's bytes in memory order, as Write does, so the comparison holds for
      // either byte order.
      const auto* h = reinterpret_cast<const BYTE*>(&header);
      expected.insert(expected.end(), h, h + 4);
      expected.insert(expected.end(), body.begin(), body.end());
    }
    // Asked before Close, so the length must count bytes that may still be in the window.
    EXPECT_EQ(f.GetLength(), expected.size());
    f.Close();
  }
  EXPECT_EQ(DiskBytes(path), expected);

  // Reading back: random access across the windows.
  CFile f(path.c_str(), CFile::modeRead);
  EXPECT_EQ(f.GetLength(), expected.size());
  // The second offset makes an 8-byte read take 2 bytes before the window edge and 6 after it, the
  // third leaves just 3 bytes to read, and the last jumps back to the front.
  for (ULONGLONG at : {ULONGLONG{0}, ULONGLONG{CFile::kWindowSize - 2}, ULONGLONG{expected.size() - 3}, ULONGLONG{5}}) {
    f.Seek(static_cast<LONGLONG>(at), CFile::begin);
    BYTE got[8] = {};
    const UINT n = f.Read(got, 8);
    const std::size_t want = std::min<std::size_t>(8, expected.size() - at);
    ASSERT_EQ(n, want);
    for (std::size_t k = 0; k < want; ++k) EXPECT_EQ(got[k], expected[at + k]) << "at " << at + k;
  }
  std::vector<BYTE> all(expected.size());
  f.SeekToBegin();
  EXPECT_EQ(f.Read(all.data(), static_cast<UINT>(all.size())), all.size());
  EXPECT_EQ(all, expected);
}

TEST(DiskFile, SeekPastTheEndLeavesZeros) {
  tarn_test::TempPath path("file_gap.bin");
  {
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    f.Write("ab", 2);
    // From position 2 this goes to 5, so 'c' lands at index 5 and indexes 2 to 4 are never
    // written.
    f.Seek(3, CFile::current);
    f.Write("c", 1);
    f.Seek(static_cast<LONGLONG>(CFile::kWindowSize) * 2, CFile::begin);  // beyond the window
    f.Write("d", 1);
    // One byte written at twice the window size makes the length twice the window size plus one.
    EXPECT_EQ(f.GetLength(), CFile::kWindowSize * 2 + 1);
  }
  const std::vector<BYTE> bytes = DiskBytes(path);
  ASSERT_EQ(bytes.size(), CFile::kWindowSize * 2 + 1);
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 6), (std::vector<BYTE>{'a', 'b', 0, 0, 0, 'c'}));
  // Lies in the second window, where nothing was written at all.
  EXPECT_EQ(bytes[CFile::kWindowSize + 10], 0);
  EXPECT_EQ(bytes.back(), 'd');
}

TEST(DiskFile, OverwritingKeepsTheRestOfAnExistingFile) {
  tarn_test::TempPath path("file_overwrite.bin");
  { std::ofstream(path.path(), std::ios::binary) << "0123456789"; }
  {
    // Without modeCreate the existing contents stay; the two writes then go to 7 first and back to
    // 2.
    CFile f(path.c_str(), CFile::modeReadWrite);
    f.Seek(7, CFile::begin);
    f.Write("x", 1);
    f.Seek(2, CFile::begin);
    f.Write("y", 1);
  }
  const std::vector<BYTE> bytes = DiskBytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "01y3456x89");
}

// A file object that is closed and opened again, on the same file or another
// one, writes inside an existing file without disturbing the bytes around the
// write.
TEST(DiskFile, ReopenedObjectKeepsTheBytesAroundAWrite) {
  tarn_test::TempPath first("file_reopen_a.bin");
  tarn_test::TempPath second("file_reopen_b.bin");
  { std::ofstream(second.path(), std::ios::binary) << "abcdefghij"; }
  struct Case {
    const char* name;
    // Held by reference, so both paths must outlive the table.
    const tarn_test::TempPath& reopened;
    const char* expected;
  };
  const Case cases[] = {{"the same file", first, "01234x6789"}, {"another file", second, "abcdexghij"}};
  for (const Case& c : cases) {
    { std::ofstream(first.path(), std::ios::binary) << "0123456789"; }
    CFile f(first.c_str(), CFile::modeReadWrite);
    char head[2] = {};
    EXPECT_EQ(f.Read(head, 2), 2u);  // the window now holds the first file
    f.Close();
    // Opening again must not reuse the window of the earlier opening. If it did, the write into
    // the second file could carry digits of the first along with the 'x'.
    ASSERT_TRUE(f.Open(c.reopened.c_str(), CFile::modeReadWrite)) << c.name;
    f.Seek(5, CFile::begin);
    f.Write("x", 1);
    f.Close();
    const std::vector<BYTE> bytes = DiskBytes(c.reopened);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.expected) << c.name;
  }
}

TEST(DiskFile, SetLengthTruncatesAndExtends) {
  tarn_test::TempPath path("file_length.bin");
  CFile f(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
  f.Write("abcdef", 6);
  f.SetLength(3);
  EXPECT_EQ(f.GetLength(), 3u);
  // Needed because the position was at 6, behind the new end.
  f.SeekToBegin();
  // Zero-filled, so the three bytes read are followed by a terminator for the string comparison.
  char buf[8] = {};
  EXPECT_EQ(f.Read(buf, 8), 3u);
  EXPECT_STREQ(buf, "abc");
  // The bytes gained must be zeros and not the 'd' and 'e' cut off before; index 3 stays zero and
  // shows it, while index 4 receives the 'z'.
  f.SetLength(5);
  f.Seek(4, CFile::begin);
  f.Write("z", 1);
  f.Close();
  const std::vector<BYTE> bytes = DiskBytes(path);
  EXPECT_EQ(bytes, (std::vector<BYTE>{'a', 'b', 'c', 0, 'z'}));
}

TEST(DiskFile, RefusalsLeaveThingsAsTheyWere) {
  tarn_test::TempPath path("file_refusals.bin");
  CFileException error;
  CFile f;
  EXPECT_FALSE(f.Open(path.c_str(), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_FALSE(f.IsOpen());
  // The environment variable must be set and name an existing directory: it is found but cannot be
  // opened as a file, hence a different cause.
  EXPECT_FALSE(f.Open(std::getenv("TARN_TEST_DIR"), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::accessDenied);
  // A constructor has no result to return, so the same refusal arrives as an exception.
  EXPECT_THROW(CFile(path.c_str(), CFile::modeRead), CFileException);

  { std::ofstream(path.path(), std::ios::binary) << "keep"; }
  ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead, &error));
  f.Seek(2, CFile::begin);
  try {
    // Position 2 minus 3 would be -1; the refused seek must leave the position at 2.
    f.Seek(-3, CFile::current);
    FAIL() << "seek before the start";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::badSeek);
  }
  EXPECT_EQ(f.GetPosition(), 2u);
  try {
    f.Write("x", 1);
    FAIL() << "write on a read-only file";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
  }
  f.Close();
  EXPECT_EQ(DiskBytes(path), (std::vector<BYTE>{'k', 'e', 'e', 'p'}));
}

TEST(MemoryFile, GrowsAndDetachesItsContents) {
  CMemFile f(16);
  const std::vector<BYTE> data = Pattern(1000, 3);
  f.Write(data.data(), 500);
  // Skips indexes 500 to 599, and the next write fills 600 to 999, giving a length of 1000.
  f.Seek(600, CFile::begin);
  f.Write(data.data() + 600, 400);
  EXPECT_EQ(f.GetLength(), 1000u);
  EXPECT_EQ(f.Data()[550], 0);  // the gap
  EXPECT_EQ(f.Data()[999], data[999]);
  EXPECT_THROW(f.Seek(-1, CFile::begin), CFileException);
  EXPECT_EQ(f.GetPosition(), 1000u);
  // Ownership of the memory passes to the caller, who releases it with free; the file is empty
  // afterwards.
  BYTE* owned = f.Detach();
  EXPECT_EQ(owned[0], data[0]);
  std::free(owned);
  EXPECT_EQ(f.GetLength(), 0u);
}

TEST(MemoryFile, AttachedFixedBufferRefusesToGrow) {
  BYTE buffer[4] = {1, 2, 3, 4};
  // No growth step is given, which fixes the size at the four bytes of the caller's array.
  CMemFile f(buffer, 4);
  BYTE b = 0;
  EXPECT_EQ(f.Read(&b, 1), 1u);
  EXPECT_EQ(b, 1);
  // Position 1 plus three bytes fills the array exactly, so the next single byte is the first that
  // does not fit.
  f.Write("xyz", 3);
  try {
    f.Write("w", 1);
    FAIL() << "a fixed buffer grew";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::diskFull);
  }
  EXPECT_EQ(buffer[3], 'z');
  // The caller gets its own array back, so here there is nothing to free.
  EXPECT_EQ(f.Detach(), buffer);

  // With growth, the file moves into its own memory and leaves the caller's buffer alone.
  BYTE small[2] = {9, 9};
  CMemFile g(small, 2, 64);
  g.SeekToEnd();
  g.Write("abc", 3);
  // The two bytes attached plus three appended; growing must bring the old contents along.
  EXPECT_EQ(g.GetLength(), 5u);
  EXPECT_EQ(g.Data()[0], 9);
  EXPECT_NE(g.Data(), small);
}

}  // namespace
