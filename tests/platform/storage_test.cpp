// Compound files on global memory: the real format (read back by libgsf and
// by a second, independent reader), class identifiers, streams through
// COleStreamFile and archives, and the refusals of damaged files and bad
// names.
#include "plat/storage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "plat/archive.h"
#include "plat/text.h"
#include "../common/temp_file.h"

namespace {

// The second-reader test expects this same value as text: the first three fields as hex numbers,
// then the eight bytes in order, split two and six.
const CLSID kClass = {0xFA5AA9F0, 0x4D93, 0x11CE, {0xB3, 0xAE, 0xF4, 0xDC, 0xDB, 0xAE, 0x2A, 0x33}};

// The bytes are copied out, so the result outlives the block, which its owner frees later.
std::vector<BYTE> BlockBytes(HGLOBAL block) {
  const auto* p = static_cast<const BYTE*>(GlobalLock(block));
  std::vector<BYTE> bytes(p, p + GlobalSize(block));
  GlobalUnlock(block);
  return bytes;
}

// A compound file with the class and a "Contents" stream written through an archive.
std::vector<BYTE> MakeCompoundFile(const std::string& contents) {
  ILockBytes* lockBytes = nullptr;
  // TRUE gives the block to the lock bytes: their last Release frees it.
  EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes), S_OK);
  IStorage* storage = nullptr;
  EXPECT_EQ(StgCreateDocfileOnILockBytes(lockBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
            S_OK);
  EXPECT_EQ(WriteClassStg(storage, kClass), S_OK);
  {
    // The inner scope ends the archive and the file before the storage is committed.
    COleStreamFile file;
    EXPECT_TRUE(file.CreateStream(storage, "Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE));
    CArchive ar(&file, CArchive::store, 512);
    ar.Write(contents.data(), static_cast<UINT>(contents.size()));
    // The archive holds up to 512 bytes in its buffer, so it is closed before the file; otherwise
    // the tail of the contents would not reach the stream.
    ar.Close();
    file.Close();
  }
  // Without the commit the block need not hold the finished directory and streams.
  EXPECT_EQ(storage->Commit(STGC_ONLYIFCURRENT), S_OK);
  storage->Release();
  HGLOBAL block = nullptr;
  EXPECT_EQ(GetHGlobalFromILockBytes(lockBytes, &block), S_OK);
  // GetHGlobalFromILockBytes hands out the handle but not the ownership, so the copy has to be
  // made before the Release below.
  std::vector<BYTE> bytes = BlockBytes(block);
  lockBytes->Release();
  return bytes;
}

// Opens a copy of the bytes read-only. The caller releases the storage if the open succeeded; the
// HRESULT comes back through result.
IStorage* OpenBytes(const std::vector<BYTE>& bytes, HRESULT* result) {
  HGLOBAL block = plat::GlobalFromBytes(bytes.data(), bytes.size());
  ILockBytes* lockBytes = nullptr;
  CreateILockBytesOnHGlobal(block, TRUE, &lockBytes);
  // A pointer that is neither null nor valid: a failing open has to overwrite it with null, which
  // the damaged-file test checks.
  IStorage* storage = reinterpret_cast<IStorage*>(1);
  *result = StgOpenStorageOnILockBytes(lockBytes, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage);
  // The block now lives only as long as the storage keeps its own reference to the lock bytes.
  lockBytes->Release();
  return storage;
}

// A stream that cannot be opened gives "<missing>", so the failure shows up as a readable mismatch
// in the caller's comparison.
std::string ReadStream(IStorage* storage, const char* name) {
  COleStreamFile file;
  if (!file.OpenStream(storage, name, STGM_READ | STGM_SHARE_EXCLUSIVE)) return "<missing>";
  // The text is sized first and filled with zeros; a short read would leave zeros at the end and
  // fail the comparison.
  std::string text(static_cast<std::size_t>(file.GetLength()), '\0');
  file.Read(text.data(), static_cast<UINT>(text.size()));
  return text;
}

}  // namespace

TEST(Storage, CompoundFileRoundTripWithClassAndContents) {
  const std::string contents(5000, 'x');  // more than one small-block sector run
  const std::vector<BYTE> bytes = MakeCompoundFile(contents);
  // The compound-file signature and a sector size of 512.
  ASSERT_GE(bytes.size(), 1536u);
  // The ASSERT on the size comes first because begin() + 8 needs at least eight bytes.
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 8),
            (std::vector<BYTE>{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}));

  // Starting from a failure code means that S_OK can only come from the open itself.
  HRESULT hr = E_FAIL;
  IStorage* storage = OpenBytes(bytes, &hr);
  ASSERT_EQ(hr, S_OK);
  CLSID clsid{};
  EXPECT_EQ(ReadClassStg(storage, &clsid), S_OK);
  EXPECT_EQ(clsid, kClass);
  std::vector<std::wstring> names;
  storage->ElementNames(&names);
  EXPECT_EQ(names, std::vector<std::wstring>{L"Contents"});
  EXPECT_EQ(ReadStream(storage, "Contents"), contents);
  // Read-only: nothing can be added.
  IStream* stream = nullptr;
  EXPECT_EQ(storage->CreateStream(L"More", STGM_CREATE | STGM_READWRITE, 0, 0, &stream), STG_E_ACCESSDENIED);
  storage->Release();
}

TEST(Storage, SecondReaderSeesClassAndContents) {
  // A non-zero exit status of the import skips the test instead of failing it.
  if (std::system("/usr/bin/python3 -c 'import olefile' 2>/dev/null") != 0) GTEST_SKIP() << "python3-olefile missing";
  const std::vector<BYTE> bytes = MakeCompoundFile("hello compound file");
  tarn_test::TempPath path("storage_second_reader.bin");
  // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
  // closed before the reader starts.
  std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
  tarn_test::TempPath out("storage_second_reader.txt");
  // The script prints three lines, class, listing and contents, which the getline calls below read
  // back in that order.
  const std::string command = "/usr/bin/python3 -c \"import olefile,sys; o=olefile.OleFileIO(sys.argv[1]); "
                              "print(o.root.clsid); print(o.listdir()); print(o.openstream('Contents').read().decode())\" " +
                              std::string(path.c_str()) + " > " + out.c_str();
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(out.c_str());
  std::string clsid, names, contents;
  std::getline(in, clsid);
  std::getline(in, names);
  std::getline(in, contents);
  EXPECT_EQ(clsid, "FA5AA9F0-4D93-11CE-B3AE-F4DCDBAE2A33");
  // Each entry is listed as a path of names, hence a list within a list for one stream in the
  // root.
  EXPECT_EQ(names, "[['Contents']]");
  EXPECT_EQ(contents, "hello compound file");
}

TEST(Storage, DamagedFilesAreRefused) {
  const std::vector<BYTE> good = MakeCompoundFile("abc");
  std::vector<BYTE> badSignature = good;
  badSignature[0] = 0;
  // 600 bytes keep the 512-byte header with its signature and only 88 bytes of what follows, so
  // the signature alone must not be enough.
  std::vector<BYTE> truncated(good.begin(), good.begin() + 600);
  std::vector<BYTE> garbage(2048, 0x5A);
  for (const std::vector<BYTE>* bytes : {&badSignature, &truncated, &garbage}) {
    // Starts as S_OK, the opposite of the expected result, so the refusal has to be written by the
    // call.
    HRESULT hr = S_OK;
    IStorage* storage = OpenBytes(*bytes, &hr);
    EXPECT_EQ(hr, STG_E_INVALIDHEADER);
    EXPECT_EQ(storage, nullptr);
  }
}

TEST(Storage, ElementNamesAndReplacement) {
  ILockBytes* lockBytes = nullptr;
  ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes), S_OK);
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfileOnILockBytes(lockBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
            S_OK);
  struct Case {
    const wchar_t* name;
    HRESULT expected;
  };
  // The longest name has 31 UTF-16 units, not counting the terminator; the last two cases lie on
  // either side of that limit.
  const Case cases[] = {
      {L"", STG_E_INVALIDNAME},
      {L"a/b", STG_E_INVALIDNAME},
      {L"a\\b", STG_E_INVALIDNAME},
      {L"0123456789012345678901234567890", S_OK},            // 31 units
      {L"01234567890123456789012345678901", STG_E_INVALIDNAME},  // 32 units
  };
  for (const Case& c : cases) {
    IStream* stream = nullptr;
    EXPECT_EQ(storage->CreateStream(c.name, STGM_READWRITE, 0, 0, &stream), c.expected) << plat::WideToUtf8(c.name);
    // A refused name leaves the pointer null, so there is nothing to release.
    if (stream) stream->Release();
  }
  IStream* stream = nullptr;
  // The loop created this name and released the stream, but the element stays in the storage.
  // Without STGM_CREATE it is not replaced.
  EXPECT_EQ(storage->CreateStream(L"0123456789012345678901234567890", STGM_READWRITE, 0, 0, &stream),
            STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(storage->OpenStream(L"Missing", nullptr, STGM_READ, 0, &stream), STG_E_FILENOTFOUND);
  storage->Release();
  lockBytes->Release();
}
