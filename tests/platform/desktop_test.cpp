// The desktop calls on the headless backend: scripted file dialogs, the
// clipboard kept in the process, cursors made from rows, and menus.
#include <gtest/gtest.h>

#include <algorithm>

#include "plat/clipboard.h"
#include "plat/cursor.h"
#include "plat/filedlg.h"
#include "plat/gdi.h"
#include "plat/headless.h"
#include "plat/menu.h"
#include "plat/wnd.h"

namespace {

TEST(HeadlessFileDialog, AnswersFromTheScriptAndCancelsWithoutOne) {
  plat::headless::Scope scope;
  struct Case {
    bool open;
    std::optional<std::string> answer;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {true, "/tmp/scene.t3d", "/tmp/scene.t3d"},
      {false, "/tmp/picture", "/tmp/picture.bmp"},       // the default extension is added
      {false, "/tmp/picture.png", "/tmp/picture.png"},   // an extension given stays
      {false, "/tmp/v1.0/picture", "/tmp/v1.0/picture.bmp"},  // a dot in a folder is no extension
      {true, std::nullopt, std::nullopt},                 // Cancel
      {true, "", std::nullopt},                           // no name is a cancel
  };
  for (const Case& c : cases) plat::headless::AnswerFileDialog(c.answer);
  for (const Case& c : cases) {
    plat::FileDialogRequest request;
    request.open = c.open;
    request.title = "Choose";
    request.filter = "Bitmaps|*.bmp|";
    request.defaultExtension = "bmp";
    EXPECT_EQ(plat::ShowFileDialog(request), c.expected);
  }
  ASSERT_EQ(plat::headless::FileDialogs().size(), std::size(cases));
  EXPECT_EQ(plat::headless::FileDialogs()[0].title, "Choose");
  // Without a scripted answer the dialog is cancelled.
  EXPECT_EQ(plat::ShowFileDialog({}), std::nullopt);
}

TEST(HeadlessClipboard, KeepsFormatsAndPicturesInTheProcess) {
  plat::headless::Scope scope;
  const std::vector<BYTE> bytes = {1, 2, 3};
  ASSERT_TRUE(plat::SetClipboardBytes("Object Descriptor", bytes));
  EXPECT_EQ(plat::GetClipboardBytes("Object Descriptor"), bytes);
  EXPECT_FALSE(plat::SetClipboardBytes("", bytes));
  // A bitmap goes as its pixels, rows top-down.
  const BYTE bits[] = {0x00, 0x00, 0xFF, 0, 0xFF, 0x00, 0x00, 0};  // red, blue (blue, green, red, unused)
  HBITMAP bitmap = CreateBitmap(2, 1, 1, 32, bits);
  ASSERT_TRUE(plat::SetClipboardBitmap(bitmap));
  DeleteObject(bitmap);
  const auto image = plat::GetClipboardImage();
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->pixels, (std::vector<std::uint32_t>{0xFF0000, 0x0000FF}));
  EXPECT_FALSE(plat::SetClipboardBitmap(nullptr));
  const auto formats = plat::ClipboardFormats();
  EXPECT_EQ(formats, (std::vector<std::string>{"image", "Object Descriptor"}));
  plat::EmptyClipboard();
  EXPECT_TRUE(plat::ClipboardFormats().empty());
}

TEST(HeadlessCursor, MadeFromRowsShownAndDestroyed) {
  plat::headless::Scope scope;
  const char* rows[] = {"#o.", "o#.", "..#"};
  HCURSOR cursor = CreateCursorFromRows(1, 1, 3, 3, rows);
  ASSERT_NE(cursor, nullptr);
  // Refused shapes.
  EXPECT_EQ(CreateCursorFromRows(3, 0, 3, 3, rows), nullptr);
  EXPECT_EQ(CreateCursorFromRows(0, 0, 4, 3, rows), nullptr);
  EXPECT_EQ(CreateCursorFromRows(0, 0, 0, 3, rows), nullptr);
  EXPECT_EQ(CreateCursorFromRows(0, 0, 3, 3, nullptr), nullptr);

  SetCursor(cursor);
  const plat::CursorShape* shown = plat::headless::ShownCursor();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->hotX, 1);
  EXPECT_EQ(shown->rows, (std::vector<std::string>{"#o.", "o#.", "..#"}));
  // Destroying the cursor shown puts the arrow back; a destroyed cursor cannot be shown.
  EXPECT_TRUE(DestroyCursor(cursor));
  EXPECT_EQ(plat::headless::ShownCursor(), nullptr);
  EXPECT_EQ(GetCursor(), LoadArrowCursor());
  EXPECT_FALSE(DestroyCursor(LoadArrowCursor()));
}

TEST(HeadlessMenu, OnlyTopLevelWindowsTakeOne) {
  plat::headless::Scope scope;
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, nullptr, "child", WS_CHILD, CRect(0, 0, 10, 10), &frame, 0));
  const std::vector<plat::MenuEntry> menu = {{0, "&File", {{1, "&Open", {}}}}};
  EXPECT_TRUE(plat::SetWindowMenu(frame.m_hWnd, menu));
  EXPECT_FALSE(plat::SetWindowMenu(child.m_hWnd, menu));
  EXPECT_FALSE(plat::SetWindowMenu(nullptr, menu));
}

}  // namespace
