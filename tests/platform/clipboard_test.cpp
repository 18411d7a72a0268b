// The clipboard and data transfer: registered formats, hand-over and
// ownership, refusals by the backend, data sources, object descriptors in
// the standard layout, the file dialog's checks and the wait cursor.
#include "plat/clipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "plat/filedlg.h"
#include "plat/gdi.h"
#include "plat/headless.h"

namespace {

// The test's own temporary directory.
std::filesystem::path TestDir() {
  // The environment variable takes precedence; getenv gives null when it is unset, and then the
  // system's temporary directory is used.
  const char* dir = std::getenv("TARN_TEST_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
}

// GoogleTest builds a new fixture for each test, so the headless scope begins before a test's body
// and ends after it.
class ClipboardTest : public ::testing::Test {
 protected:
  plat::headless::Scope headless;
};

// A data source that tells when it is destroyed.
class WatchedSource : public COleDataSource {
 public:
  // The destructor writes through this pointer, so the flag has to outlive the source.
  explicit WatchedSource(bool* gone) : gone_(gone) {}
  ~WatchedSource() override { *gone_ = true; }

 private:
  bool* gone_;
};

}  // namespace

TEST_F(ClipboardTest, RegisteredFormatsByName) {
  const UINT embed = RegisterClipboardFormat("Embed Source");
  // Windows gives registered formats identifiers from 0xC000 up, which keeps them apart from
  // predefined ones such as CF_BITMAP. The same name in another case returns the same identifier.
  EXPECT_GE(embed, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("embed source"), embed);
  EXPECT_NE(RegisterClipboardFormat("Object Descriptor"), embed);
  EXPECT_EQ(RegisterClipboardFormat(""), 0u);
  char name[6];
  // Six bytes hold five characters and the terminator, and the returned count leaves the
  // terminator out.
  EXPECT_EQ(GetClipboardFormatName(embed, name, sizeof name), 5);  // cut to the buffer
  EXPECT_STREQ(name, "Embed");
  // A predefined format has no registered name, so the answer is 0.
  EXPECT_EQ(GetClipboardFormatName(CF_BITMAP, name, sizeof name), 0);
}

TEST_F(ClipboardTest, HandOverOwnershipAndRefusals) {
  // The backend refuses to open: nothing changes.
  plat::headless::RefuseClipboardOpen();
  EXPECT_FALSE(OpenClipboard(nullptr));
  // A requested refusal is used up by one attempt, so this second call opens the clipboard.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));  // open already
  ASSERT_TRUE(EmptyClipboard());

  HBITMAP bitmap = CreateBitmap(4, 4, 1, 24, nullptr);
  // The size of 4 takes in the terminator of "abc".
  HGLOBAL block = plat::GlobalFromBytes("abc", 4);
  // A handle of the wrong kind, and a refusal by the backend, leave the data the caller's.
  EXPECT_EQ(SetClipboardData(CF_BITMAP, block), nullptr);
  plat::headless::RefuseClipboardData();
  EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), nullptr);
  EXPECT_EQ(GetObjectType(bitmap), OBJ_BITMAP);
  // The bitmap is still the test's after the refusal, so the same handle can be offered again.
  // Once this succeeds the clipboard owns it and the test must not delete it.
  EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), bitmap);
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
  EXPECT_EQ(GetClipboardData(CF_BITMAP), bitmap);
  EXPECT_TRUE(CloseClipboard());
  // Emptying the clipboard and setting two formats between one open and one close counts as a
  // single change.
  EXPECT_EQ(plat::headless::ClipboardChanges(), 1);
  // The formats come back in the order they were set, not by number: CF_BITMAP is 2 and CF_TEXT is
  // 1.
  EXPECT_EQ(plat::ClipboardFormatIds(), (std::vector<UINT>{CF_BITMAP, CF_TEXT}));
  EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);  // closed

  // Emptying frees what the clipboard owned.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  // Asking about a freed handle is how the test sees that it is gone: a deleted object has type 0.
  EXPECT_EQ(GetObjectType(bitmap), 0u);
  EXPECT_FALSE(plat::IsGlobal(block));
  EXPECT_EQ(CountClipboardFormats(), 0);
}

TEST_F(ClipboardTest, DataSourceOffersItsFormatsAndBelongsToTheClipboard) {
  const UINT embed = RegisterClipboardFormat("Embed Source");
  const UINT descriptor = RegisterClipboardFormat("Object Descriptor");
  bool gone = false;
  // The source is made with new because the clipboard takes it over and destroys it later; a local
  // object would be destroyed twice.
  auto* source = new WatchedSource(&gone);
  ILockBytes* lockBytes = nullptr;
  // The null handle asks for a new memory block, and TRUE has that block freed with the last
  // reference to the byte array.
  CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes);
  STGMEDIUM medium;
  medium.tymed = TYMED_ISTORAGE;
  ASSERT_EQ(StgCreateDocfileOnILockBytes(lockBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &medium.pstg),
            S_OK);
  // The storage keeps its own reference to the byte array, so the test can give up its reference
  // here.
  lockBytes->Release();
  source->CacheData(static_cast<CLIPFORMAT>(embed), &medium);
  // The emptied medium tells the caller that nothing is left to release; releasing the storage
  // here as well would take away the source's reference.
  EXPECT_EQ(medium.tymed, TYMED_NULL);  // the source's now
  source->CacheGlobalData(static_cast<CLIPFORMAT>(descriptor), plat::GlobalFromBytes("d", 2));

  // Refused by the backend: the source stays its maker's.
  plat::headless::RefuseClipboardOpen();
  EXPECT_FALSE(source->SetClipboard());
  // The failed attempt left the source alive, so the same pointer is offered again. From this
  // success on the test must not delete it.
  ASSERT_TRUE(source->SetClipboard());
  EXPECT_EQ(plat::ClipboardFormatIds(), (std::vector<UINT>{embed, descriptor}));
  STGMEDIUM got;
  // The medium is fetched without opening the clipboard first, and the caller has to release what
  // it gets.
  ASSERT_TRUE(plat::GetClipboardMedium(embed, &got));
  EXPECT_EQ(got.tymed, TYMED_ISTORAGE);
  CLSID clsid{};
  EXPECT_EQ(ReadClassStg(got.pstg, &clsid), S_OK);
  ReleaseStgMedium(&got);
  EXPECT_FALSE(plat::GetClipboardMedium(CF_BITMAP, &got));

  // Emptying the clipboard lets go of the source, and its destructor then sets gone.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_TRUE(gone);
}

TEST_F(ClipboardTest, ObjectDescriptorInTheStandardLayout) {
  const CLSID clsid = {0xFA5AA9F0, 0x4D93, 0x11CE, {0xB3, 0xAE, 0xF4, 0xDC, 0xDB, 0xAE, 0x2A, 0x33}};
  HGLOBAL block = plat::MakeObjectDescriptor(clsid, DVASPECT_CONTENT, {10160, 5080}, {0, 0}, 0x21,
                                             L"Tarn Document", L"tarnview: /tmp/a\u00e9.t3d");
  ASSERT_NE(block, nullptr);
  // Each length is the character count plus a terminator, at two bytes a unit: 28 for the type and
  // 44 for the source. With the 52 fixed bytes the block is 124 bytes long.
  const std::size_t typeBytes = (13 + 1) * 2;
  const std::size_t sourceBytes = (21 + 1) * 2;
  ASSERT_EQ(GlobalSize(block), 52 + typeBytes + sourceBytes);
  const auto* b = static_cast<const BYTE*>(GlobalLock(block));
  // The fixed part is read as 13 fields of four bytes. The class identifier fills fields 1 to 4,
  // the aspect is 5, the extent 6 and 7, the point 8 and 9, the status 10, and the two string
  // offsets are 11 and 12.
  DWORD fields[13];
  std::memcpy(fields, b, 52);
  EXPECT_EQ(fields[0], 52 + typeBytes + sourceBytes);  // cbSize
  EXPECT_EQ(fields[1], 0xFA5AA9F0u);                    // the class identifier's first field
  EXPECT_EQ(fields[5], DVASPECT_CONTENT);
  EXPECT_EQ(fields[6], 10160u);
  EXPECT_EQ(fields[7], 5080u);
  EXPECT_EQ(fields[10], 0x21u);                          // status
  EXPECT_EQ(fields[11], 52u);                            // full user type name
  // Offsets count from the start of the block. The source string follows the type string, so it
  // starts at 52 + 28 = 80.
  EXPECT_EQ(fields[12], 52 + typeBytes);                 // source of copy
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(b + 52)), u"Tarn Document");
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(b + 52 + typeBytes)), u"tarnview: /tmp/a\u00e9.t3d");
  GlobalUnlock(block);
  std::wstring type, source;
  EXPECT_TRUE(plat::ReadObjectDescriptor(block, nullptr, &type, &source));
  EXPECT_EQ(type, L"Tarn Document");
  GlobalFree(block);

  // Empty strings have offset 0; a descriptor whose offset leaves the block is refused.
  block = plat::MakeObjectDescriptor(clsid, DVASPECT_CONTENT, {1, 1}, {0, 0}, 0, L"", L"");
  ASSERT_EQ(GlobalSize(block), 52u);
  auto* w = static_cast<BYTE*>(GlobalLock(block));
  // Bytes 44 to 51 are fields 11 and 12, the two string offsets.
  EXPECT_EQ(std::memcmp(w + 44, "\0\0\0\0\0\0\0\0", 8), 0);
  // The block is only 52 bytes long, so an offset of 400 points past its end.
  const DWORD outside = 400;
  std::memcpy(w + 44, &outside, 4);
  GlobalUnlock(block);
  EXPECT_FALSE(plat::ReadObjectDescriptor(block, nullptr, &type, &source));
  GlobalFree(block);
}

TEST_F(ClipboardTest, FileDialogChecksAndAnswers) {
  const auto dir = TestDir() / "tarn_filedlg_test";
  std::filesystem::create_directories(dir);
  // This file has to exist for the cases that ask about replacing it.
  std::ofstream(dir / "old.bmp") << "x";
  // The answers are given in turn, one each time the dialog asks, so a case whose first path is
  // turned down needs a second answer. The last field counts the message boxes expected.
  struct Case {
    std::vector<std::string> answers;  // "" cancels
    std::vector<int> boxAnswers;
    int result;
    std::string path;
    int boxes;
  };
  const std::string d = dir.string();
  const Case cases[] = {
      {{d + "/new"}, {}, IDOK, d + "/new.bmp", 0},                          // the default extension added
      {{d + "/new.png"}, {}, IDOK, d + "/new.png", 0},                       // an extension kept
      {{"rel"}, {}, IDOK, d + "/rel.bmp", 0},                                // relative to the initial directory
      {{d + "/old.bmp"}, {IDYES}, IDOK, d + "/old.bmp", 1},                  // replace: yes
      {{d + "/old.bmp", d + "/other"}, {IDNO}, IDOK, d + "/other.bmp", 1},  // replace: no, asked again
      {{d + "/missing/x.bmp", ""}, {}, IDCANCEL, "", 1},                     // the path must exist
      {{""}, {}, IDCANCEL, "", 0},
  };
  for (const Case& c : cases) {
    // The reset clears what earlier cases recorded, so the box count and the first dialog looked
    // at below belong to this case alone.
    plat::headless::Reset();
    for (const auto& a : c.answers) {
      if (a.empty()) plat::headless::AnswerFileDialog(std::nullopt);
      else plat::headless::AnswerFileDialog(a);
    }
    for (int a : c.boxAnswers) plat::headless::AnswerMessageBox(a);
    // The buffer starts empty and receives the chosen path. The cancelled cases expect it to be
    // empty still.
    char file[256] = "";
    CFileDialog dialog(FALSE, "bmp", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                       "device independent bitmap (*.bmp)|*.bmp||");
    dialog.m_ofn.lpstrFile = file;
    dialog.m_ofn.nMaxFile = sizeof file;
    dialog.m_ofn.lpstrTitle = "Save Special Format to:";
    dialog.m_ofn.lpstrInitialDir = d.c_str();
    EXPECT_EQ(dialog.DoModal(), c.result) << c.answers[0];
    EXPECT_EQ(std::string(file), c.path);
    EXPECT_EQ(static_cast<int>(plat::headless::MessageBoxes().size()), c.boxes) << c.answers[0];
    const auto& asked = plat::headless::FileDialogs().front();
    EXPECT_EQ(asked.title, "Save Special Format to:");
    // The filter was passed with two closing bars and is recorded with one.
    EXPECT_EQ(asked.filter, "device independent bitmap (*.bmp)|*.bmp|");
    EXPECT_EQ(asked.initialPath, d);
  }
  plat::headless::Reset();
  plat::headless::AnswerFileDialog(d + "/old.bmp");
  plat::headless::AnswerMessageBox(IDYES);
  CFileDialog dialog(FALSE, "bmp", nullptr, OFN_OVERWRITEPROMPT);
  dialog.DoModal();
  // The question names the file without its directory.
  EXPECT_EQ(plat::headless::MessageBoxes().at(0).text, "old.bmp already exists.\nDo you want to replace it?");
  std::filesystem::remove_all(dir);
}

TEST_F(ClipboardTest, WaitCursorNests) {
  EXPECT_FALSE(plat::headless::WaitCursorShown());
  {
    CWaitCursor outer;
    {
      CWaitCursor inner;
      EXPECT_TRUE(plat::headless::WaitCursorShown());
    }
    // Ending the inner cursor only lowers the depth from 2 to 1; the cursor goes away when the
    // outer one ends.
    EXPECT_TRUE(plat::headless::WaitCursorShown());
  }
  EXPECT_FALSE(plat::headless::WaitCursorShown());
  // The nested cursor did not show it a second time, so the backend counts one show for both.
  EXPECT_EQ(plat::headless::WaitCursorShows(), 1);
  plat::EndWaitCursor();  // unmatched: nothing
  // The extra end leaves the depth at 0 rather than -1, so a later begin would still count from
  // zero.
  EXPECT_EQ(plat::WaitCursorDepth(), 0);
}
