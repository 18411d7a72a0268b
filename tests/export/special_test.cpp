// Copy Special and Save Special through the headless dialog driver: the
// format lists by document kind and registry, the visibility of the groups,
// the inch and resolution fields with their refusals and bounds, the copies
// on the clipboard (their formats and contents), refusals of the clipboard,
// and the file dialog of Save Special.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "export_fixture.h"
#include "plat/clipboard.h"
#include "plat/filedlg.h"
#include "tarn/resource.h"
#include "plat/olecontainer.h"
#include "plat/text.h"
#include "tarn/t3d_stream.h"

namespace {

using export_test::ImageSize;
using plat::headless::DialogDriver;

// Both dialogs use the same control ids, so Read and the scripts work on Copy Special and Save
// Special alike.
constexpr int kFormat = IDC_TARN_SPECIAL_FORMAT;
constexpr int kWidthField = IDC_TARN_SPECIAL_WIDTH;
constexpr int kHeightField = IDC_TARN_SPECIAL_HEIGHT;
constexpr int kDpiField = IDC_TARN_SPECIAL_DPI;

// A snapshot of the dialog. The defaults describe a dialog that never opened: no items, no
// selection and no group shown, so a list comparison fails if the script did not run.
struct Shown {
  std::vector<std::string> items;
  int selected = -1;
  bool size = false;
  bool resolution = false;
};

// A group counts as shown only when all the sampled controls are visible. A false value therefore
// means that at least one of them is hidden, not that all are.
Shown Read(DialogDriver& d) {
  Shown s;
  s.items = d.Items(kFormat);
  s.selected = d.CurSel(kFormat);
  s.size = d.Visible(kWidthField) && d.Visible(IDC_TARN_SPECIAL_HEIGHT_KEYPAD) && d.Visible(IDC_TARN_SPECIAL_SIZE_LABEL);
  s.resolution = d.Visible(kDpiField) && d.Visible(IDC_TARN_SPECIAL_DPI_KEYPAD);
  return s;
}

// Fixture over the document kind. The base class depends on Doc, so members such as the view have
// to be reached through this-> inside the template, while tests on the two aliases below name them
// directly.
template <class Doc>
class Special : public export_test::Scene<Doc> {
 protected:
  // Runs Copy Special (or Save Special) with the script and reads what the dialog showed at the start.
  Shown Open(bool copy, const std::function<void(DialogDriver&)>& script = {}) {
    Shown shown;
    // The script has to be registered before the command runs, since the dialog is modal and the
    // command returns only after it has ended. That also makes it sound to capture shown and
    // script by reference.
    plat::headless::ScriptDialog(copy ? IDD_TARN_COPY_SPECIAL : IDD_TARN_SAVE_SPECIAL, [&](DialogDriver& d) {
      // The snapshot is taken before the test's own script runs, so the returned value is always
      // the starting state. A test that wants the state after a choice calls Read itself.
      shown = Read(d);
      if (script) script(d);
      // Ends the dialog when the script left it open or its OK was refused; otherwise the modal
      // loop would have nothing more to end it. Anything a test wants to know about the open
      // dialog must be read in its script.
      if (!d.Ended()) d.Cancel();
    });
    if (copy) {
      this->view->DoCopySpecial(1);
    } else {
      this->view->DoSaveSpecial(1);
    }
    return shown;
  }
};

using ServerSpecial = Special<export_test::SquareServerDoc>;
using PlainSpecial = Special<export_test::SquareDoc>;

}  // namespace

TEST_F(ServerSpecial, FormatListsOfTheServerDocument) {
  const Shown copy = Open(true);
  EXPECT_EQ(copy.items,
            (std::vector<std::string>{"T3dview Document", "Picture (Enhanced Metafile)", "Device Independent Bitmap"}));
  EXPECT_EQ(copy.selected, 0) << "no file type name: the first entry, not a format that none carries";
  EXPECT_TRUE(copy.size);
  EXPECT_FALSE(copy.resolution);
  const Shown save = Open(false);
  EXPECT_EQ(save.items, (std::vector<std::string>{"TARN 3d viewer (.t3d)", "enhanced metafile (.emf)",
                                                  "device independent bitmap (.bmp)"}));
  EXPECT_EQ(save.selected, 0);
  // Without the 3D data's key the copy offers the pictures only.
  export_test::Registry without3d(true, false);
  EXPECT_EQ(Open(true).items, (std::vector<std::string>{"Picture (Enhanced Metafile)", "Device Independent Bitmap"}));
}

TEST_F(PlainSpecial, PlainDocumentsOfferOnlyWhatTheyCanProduce) {
  const Shown copy = Open(true);
  EXPECT_EQ(copy.items, (std::vector<std::string>{"Picture (Enhanced Metafile)", "Device Independent Bitmap"}));
  EXPECT_EQ(copy.selected, 0);
  EXPECT_TRUE(copy.size && copy.resolution);
  const Shown save = Open(false);
  EXPECT_EQ(save.items, (std::vector<std::string>{"enhanced metafile (.emf)", "device independent bitmap (.bmp)"}));
  EXPECT_EQ(save.selected, 0);
}

TEST_F(ServerSpecial, ChoosingAFormatAppliesItsGroups) {
  struct Case {
    bool copy;
    const char* entry;
    bool size;
    bool resolution;
  };
  // The rule is the same in both dialogs: a bitmap shows neither group, a metafile both, 3D data
  // the size only. The bitmap rows prove that a group gets hidden, since the preselected 3D entry
  // starts with the size visible.
  const Case cases[] = {
      {true, "Device Independent Bitmap", false, false}, {true, "Picture (Enhanced Metafile)", true, true},
      {true, "T3dview Document", true, false},           {false, "device independent bitmap (.bmp)", false, false},
      {false, "enhanced metafile (.emf)", true, true},   {false, "TARN 3d viewer (.t3d)", true, false},
  };
  for (const Case& c : cases) {
    Shown after;
    // A failed ASSERT inside the lambda leaves only the lambda. The snapshot then keeps its false
    // defaults, which the bitmap rows would accept, so the check on Choose is what reports a
    // missing entry.
    Open(c.copy, [&](DialogDriver& d) {
      ASSERT_TRUE(d.Choose(kFormat, c.entry));
      after = Read(d);
    });
    EXPECT_EQ(after.size, c.size) << c.entry;
    EXPECT_EQ(after.resolution, c.resolution) << c.entry;
  }
}

TEST_F(PlainSpecial, FieldsAreRefusedWithTheirMessagesAndKeepTheFocus) {
  struct Case {
    int field;
    const char* text;
    const char* message;  // nullptr: accepted
  };
  // The lower bounds are exclusive: 10 dpi is refused and 11 accepted. At 2540 HIMETRIC units to
  // the inch, 0.0001 inch is 0.254 units, which leaves no whole unit and counts as 0 although the
  // typed number is positive.
  const Case cases[] = {
      {kWidthField, "0", "The document width and height must be greater than 0.000"},
      {kWidthField, "-1", "The document width and height must be greater than 0.000"},
      {kHeightField, "0.0001", "The document width and height must be greater than 0.000"},  // under one HIMETRIC unit
      {kHeightField, "100.5", "The document width and height must be at most 100.000"},
      {kWidthField, "2.5", nullptr},
      {kDpiField, "10", "The document resolution must be greater than 10 dpi"},
      {kDpiField, "2401", "The document resolution must be at most 2400 dpi"},
      {kDpiField, "11", nullptr},
  };
  for (const Case& c : cases) {
    // Drops the boxes recorded by the case before, so the count below belongs to this case alone.
    plat::headless::Reset();
    int focus = 0;
    Open(true, [&](DialogDriver& d) {
      d.Tab();
      d.Focus(c.field);
      // Selects the whole text, so that typing replaces the old value instead of adding to it.
      d.Select(c.field, 0, -1);
      d.Type(c.text);
      // The target always differs from the field under test, otherwise the focus would not move
      // and nothing would be checked.
      d.Focus(c.field == kDpiField ? kWidthField : kDpiField);  // the field is taken over as it loses the focus
      focus = d.FocusId();
    });
    const auto boxes = this->MessageTexts();
    if (c.message) {
      // Exactly one box: neither putting the focus back on the field nor the Cancel that follows
      // in Open, with the bad text still there, may raise the message again.
      ASSERT_EQ(boxes.size(), 1u) << c.text;
      EXPECT_EQ(boxes[0], c.message);
      EXPECT_EQ(plat::headless::MessageBoxes()[0].Icon(), MB_ICONEXCLAMATION);
      EXPECT_EQ(focus, c.field) << c.text;
    } else {
      EXPECT_TRUE(boxes.empty()) << c.text;
      EXPECT_NE(focus, c.field);
    }
  }
}

TEST_F(PlainSpecial, MetafileCopyTakesTheSizeAndResolution) {
  // 2.5 x 4 inches at 11 dpi, typed and taken over on OK.
  Open(true, [&](DialogDriver& d) {
    d.Select(kWidthField, 0, -1);
    d.Type("2.5");
    d.Select(kDpiField, 0, -1);
    d.Type("11");
    d.Ok();
  });
  // 2.5 inches are 2.5 * 2540 = 6350 units. The height was not typed and keeps the document's 4
  // inches, 10160 units.
  EXPECT_EQ(*doc.RE()->OleSize(), CSize(6350, 10160));
  EXPECT_EQ(TarnConfig->Dpi(), 11);
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The handle stays the clipboard's property: it is used only until CloseClipboard and never
  // deleted here.
  auto* picture = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
  ASSERT_NE(picture, nullptr);
  // Integer arithmetic: 11 * 6350 = 69850, divided by 2540 gives 27 pixels, the half pixel being
  // cut off.
  EXPECT_EQ(ImageSize(picture).cx, 11 * 6350 / 2540);
  CloseClipboard();
  // The wait cursor came up once for the copy and was taken down again.
  EXPECT_EQ(plat::headless::WaitCursorShows(), 1);
  EXPECT_FALSE(plat::headless::WaitCursorShown());

  // 4 x 4 inches at 100 dpi: a raster of 400 x 400 pixels.
  doc.RE()->OleSize(CSize(10160, 10160), FALSE, nullptr);
  TarnConfig->Dpi(100);
  view->CopyMetaToClipboard();
  ASSERT_TRUE(OpenClipboard(nullptr));
  picture = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
  ASSERT_NE(picture, nullptr);
  const SIZE raster = ImageSize(picture);
  EXPECT_EQ(raster.cx, 400);
  EXPECT_EQ(raster.cy, 400);
  ENHMETAHEADER header;
  GetEnhMetaFileHeader(picture, sizeof header, &header);
  // The frame is in HIMETRIC units and equals the document's size, so the resolution changes the
  // number of pixels but not the size at which the picture is pasted.
  EXPECT_EQ(header.rclFrame.right, 10160);
  CloseClipboard();
}

TEST_F(PlainSpecial, TooLargeARasterIsRefusedOnOk) {
  bool stayed = false;
  // Each value passes its own field's bounds, 90 inches being under 100 and 100 dpi under 2400.
  // Only their product, 90 * 100 = 9000 pixels, exceeds the 8192 allowed, so the refusal can come
  // only when both are known.
  Open(true, [&](DialogDriver& d) {
    d.Select(kWidthField, 0, -1);
    d.Type("90");
    d.Select(kDpiField, 0, -1);
    d.Type("100");
    d.Ok();
    stayed = !d.Ended();
  });
  EXPECT_TRUE(stayed);
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_EQ(MessageTexts()[0],
            "At 100 dpi the picture would be 9000 by 400 pixels; a side of at most 8192 pixels can be made. Lower the "
            "size or the resolution.");
  EXPECT_EQ(*doc.RE()->OleSize(), CSize(10160, 10160)) << "nothing was taken over";
}

TEST_F(PlainSpecial, BitmapCopyAndTheClipboardsRefusals) {
  Open(true, [&](DialogDriver& d) {
    d.Choose(kFormat, "Device Independent Bitmap");
    d.Ok();
  });
  ASSERT_TRUE(OpenClipboard(nullptr));
  auto* bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  // The bitmap has the fixture's pixel size; the document's inches and the resolution play no
  // part, which fits the hidden groups for this format.
  EXPECT_EQ(bm.bmWidth, export_test::kWidth);
  EXPECT_EQ(bm.bmHeight, export_test::kHeight);
  CloseClipboard();
  // The desktop's clipboard has the picture.
  const auto image = plat::GetClipboardImage();
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, export_test::kWidth);

  // The clipboard cannot be opened: the user is told, nothing changes.
  plat::headless::Reset();
  plat::headless::RefuseClipboardOpen();
  Open(true, [&](DialogDriver& d) { d.Ok(); });
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The clipboard could not be opened.  The copy was not completed."});
  EXPECT_FALSE(plat::headless::WaitCursorShown());
  // The data cannot be handed over.
  plat::headless::Reset();
  plat::headless::RefuseClipboardData();
  view->CopyBitmapToClipboard();
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"There was an error copying to the clipboard. The copy was not completed."});
  // A failed handover must leave no format behind, not even an empty promise of one.
  EXPECT_EQ(CountClipboardFormats(), 0);
}

TEST_F(ServerSpecial, ThreeDCopyPutsTheEmbedSourceAndDescriptorOnTheClipboard) {
  // A copy of the camera, not the pointer, since the comparison below needs the values from before
  // the copy ran.
  const CTarnCamera oleBefore = *doc.RE()->OleCamera();
  Open(true, [&](DialogDriver& d) { d.Ok(); });  // the 3D entry is preselected
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_TRUE(oleBefore == *doc.RE()->OleCamera()) << "the OLE camera is put back exactly";
  const UINT embed = RegisterClipboardFormat("Embed Source");
  const UINT descriptor = RegisterClipboardFormat("Object Descriptor");
  // The order is compared too. Clipboard formats are listed in the order they were placed, and a
  // pasting program commonly takes the first it understands, so the embeddable object comes before
  // the plain picture.
  EXPECT_EQ(plat::ClipboardFormatIds(), (std::vector<UINT>{embed, descriptor, CF_ENHMETAFILE}));
  // The desktop's clipboard has the compound file, the descriptor, the metafile and the T3D stream.
  const auto desktop = plat::ClipboardFormats();
  for (const char* name : {"Embed Source", "Object Descriptor", "image/emf", "application/x-t3d"})
    EXPECT_NE(std::find(desktop.begin(), desktop.end(), name), desktop.end()) << name;
  const auto compound = plat::GetClipboardBytes("Embed Source");
  ASSERT_TRUE(compound && compound->size() > 8);
  EXPECT_EQ((*compound)[0], 0xD0);
  const auto stream = plat::GetClipboardBytes("application/x-t3d");
  ASSERT_TRUE(stream && stream->size() > 8);
  DWORD first = 0;
  // Reads the second DWORD, at bytes 4 to 7, which the size check above guarantees to exist. The
  // same position is checked in the "Contents" stream as header[1] and in the Python script as
  // [4:8].
  std::memcpy(&first, stream->data() + 4, 4);
  EXPECT_EQ(first, static_cast<DWORD>(t3d::kAttach));

  STGMEDIUM medium;
  ASSERT_TRUE(plat::GetClipboardMedium(embed, &medium));
  ASSERT_EQ(medium.tymed, TYMED_ISTORAGE);
  CLSID clsid{};
  ReadClassStg(medium.pstg, &clsid);
  EXPECT_EQ(clsid, CTarnView::kT3dClassId);
  COleStreamFile contents;
  ASSERT_TRUE(contents.OpenStream(medium.pstg, "Contents", STGM_READ | STGM_SHARE_EXCLUSIVE));
  DWORD header[3] = {};
  contents.Read(header, sizeof header);
  EXPECT_EQ(header[1], static_cast<DWORD>(t3d::kAttach));
  // The stream was opened for exclusive use, so it is closed before the whole storage is read
  // again below.
  contents.Close();
  // A second reader sees the same compound file: its class and its "Contents" stream.
  std::vector<BYTE> bytes;
  ASSERT_EQ(plat::CompoundFileBytes(medium.pstg, &bytes), S_OK);
  ReleaseStgMedium(&medium);
  // The olefile module is optional: when the import fails this part is skipped and the test goes
  // on.
  if (export_test::RunCommand("/usr/bin/python3 -c 'import olefile'", nullptr) == 0) {
    const auto file = std::filesystem::path(std::getenv("TARN_TEST_DIR")) / "embed-source.bin";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    std::string out;
    ASSERT_EQ(export_test::RunCommand("/usr/bin/python3 -c \"import olefile,sys,struct; o=olefile.OleFileIO(sys.argv[1]); "
                                      "print(o.root.clsid, hex(struct.unpack('<I', o.openstream('Contents').read()[4:8])[0]))\" " +
                                          file.string(),
                                      &out),
              0)
        << out;
    // Written out by hand instead of built from kT3dClassId and kAttach, so a change to either
    // constant shows up here.
    EXPECT_EQ(out, "FA5AA9F0-4D93-11CE-B3AE-F4DCDBAE2A33 0x80000450\n");
  }

  ASSERT_TRUE(plat::GetClipboardMedium(descriptor, &medium));
  OBJECTDESCRIPTOR fixed{};
  std::wstring type, source;
  ASSERT_TRUE(plat::ReadObjectDescriptor(medium.hGlobal, &fixed, &type, &source));
  EXPECT_EQ(fixed.clsid, CTarnView::kT3dClassId);
  EXPECT_EQ(fixed.sizel.cx, 10160);
  EXPECT_EQ(fixed.dwDrawAspect, DVASPECT_CONTENT);
  EXPECT_EQ(type, L"T3dview Document");
  EXPECT_EQ(source, plat::Utf8ToWide(AfxGetAppName()));
  ReleaseStgMedium(&medium);
}

TEST_F(ServerSpecial, TheObjectCopyCarriesTheDocumentsNativeData) {
  // A class id unlike the view's kT3dClassId, which shows that this copy is marked with the
  // document's own class.
  doc.m_clsid = {0x11111111, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  doc.CopyObjectToClipboard();
  STGMEDIUM medium;
  ASSERT_TRUE(plat::GetClipboardMedium(RegisterClipboardFormat("Embed Source"), &medium));
  CLSID clsid{};
  ReadClassStg(medium.pstg, &clsid);
  EXPECT_EQ(clsid, doc.m_clsid);
  // The native data reads back into a second document.
  export_test::SquareServerDoc copy;
  // The source turns black after the copy was made. If the storage still depended on the live
  // document, the blue read below would be 0 instead of 0.6.
  doc.RE()->Background(CRGBf(0, 0, 0), FALSE, nullptr);
  EXPECT_TRUE(plat::OleContainer::Load(&copy, medium.pstg));
  EXPECT_FLOAT_EQ(copy.RE()->Background()->b, 0.6f);
  ReleaseStgMedium(&medium);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
}

TEST_F(ServerSpecial, SaveSpecialAsksForTheFileAndWritesOnlyWhenAnswered) {
  // A directory of its own under TARN_TEST_DIR, which must be set. The emptiness check below
  // relies on no other test writing here, and the directory is removed at the end.
  const auto dir = std::filesystem::path(std::getenv("TARN_TEST_DIR")) / "save-special";
  std::filesystem::create_directories(dir);
  // Cancelled: nothing is written.
  plat::headless::AnswerFileDialog(std::nullopt);
  Open(false, [&](DialogDriver& d) {
    d.Choose(kFormat, "enhanced metafile (.emf)");
    d.Ok();
  });
  ASSERT_EQ(plat::headless::FileDialogs().size(), 1u);
  const auto& asked = plat::headless::FileDialogs()[0];
  EXPECT_EQ(asked.title, "Save Special Format to:");
  EXPECT_EQ(asked.filter, "enhanced metafile (*.emf)|*.emf|");
  EXPECT_EQ(asked.defaultExtension, "emf");
  EXPECT_FALSE(asked.open);
  EXPECT_TRUE(std::filesystem::is_empty(dir));

  // Answered with a name without extension: the metafile file gets ".emf".
  plat::headless::AnswerFileDialog((dir / "picture").string());
  Open(false, [&](DialogDriver& d) {
    d.Choose(kFormat, "enhanced metafile (.emf)");
    d.Ok();
  });
  EXPECT_TRUE(std::filesystem::exists(dir / "picture.emf"));
  // An existing file is replaced after the dialog's question.
  std::ofstream(dir / "old.t3d") << "old";
  plat::headless::AnswerFileDialog((dir / "old.t3d").string());
  plat::headless::AnswerMessageBox(IDYES);
  Open(false, [&](DialogDriver& d) { d.Ok(); });
  // The old content was 3 bytes long, so a larger file shows that it was really written anew.
  EXPECT_GT(std::filesystem::file_size(dir / "old.t3d"), 3u);
  EXPECT_EQ(MessageTexts().back(), "old.t3d already exists.\nDo you want to replace it?");
  std::filesystem::remove_all(dir);
}

TEST_F(PlainSpecial, KeypadsApplyTheSameRulesAndGiveTheFocusBack) {
  std::string prompt;
  // Scripts for the same dialog are used in the order they are registered: the first float keypad
  // enters 0 and is refused, the second enters 3. All must be queued before Open, because each
  // click below runs its keypad modally.
  plat::headless::ScriptDialog(IDD_TARN_FLOAT_KEYPAD, [&](DialogDriver& k) {
    prompt = k.Text(IDC_TARN_KEYPAD_PROMPT);
    k.Type("0");
    k.Enter();
  });
  plat::headless::ScriptDialog(IDD_TARN_FLOAT_KEYPAD, [&](DialogDriver& k) {
    k.Type("3");
    k.Enter();
  });
  plat::headless::ScriptDialog(IDD_TARN_INT_KEYPAD, [&](DialogDriver& k) {
    k.Type("10");
    k.Enter();
  });
  Open(true, [&](DialogDriver& d) {
    d.Click(IDC_TARN_SPECIAL_WIDTH_KEYPAD);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The document width and height must be greater than 0.000"});
    EXPECT_EQ(d.FocusId(), kWidthField);
    d.Click(IDC_TARN_SPECIAL_WIDTH_KEYPAD);
    EXPECT_EQ(d.Text(kWidthField), "3.000");
    d.Click(IDC_TARN_SPECIAL_DPI_KEYPAD);
    EXPECT_EQ(MessageTexts().back(), "The document resolution must be greater than 10 dpi");
    EXPECT_EQ(d.FocusId(), kDpiField);
    d.Ok();
  });
  EXPECT_EQ(prompt, "Set document width to:");
  // Only the accepted entries arrive on OK: 3 inches become 7620 units, while the refused 10 dpi
  // leaves the resolution at 100.
  EXPECT_EQ(doc.RE()->OleSize()->cx, 3 * 2540);
  EXPECT_EQ(TarnConfig->Dpi(), 100);
  // No script is left over, so all three keypads really opened.
  EXPECT_EQ(plat::headless::PendingDialogScripts(), 0);
}
