// The camera's combo boxes: which names they list, in which order, with which
// item data, and which entry they select.
#include "tarn/camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/afx.h"
#include "plat/wnd.h"

namespace {

// A drop-down list in a frame window.
struct ComboFixture {
  // The frame must exist first because it is the parent of the combo box.
  ComboFixture() {
    EXPECT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    EXPECT_TRUE(box.Create("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 200, 100), &frame, 1));
  }
  // Windows go in reverse order of creation, the child before its parent.
  ~ComboFixture() {
    box.DestroyWindow();
    frame.DestroyWindow();
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (int i = 0; i < box.GetCount(); ++i) {
      CString t;
      box.GetLBText(i, t);
      texts.emplace_back(static_cast<const char*>(t));
    }
    return texts;
  }
  // Walks the rows in the same order as Texts(), so equal indexes in the two results describe the
  // same row.
  std::vector<DWORD_PTR> Data() {
    std::vector<DWORD_PTR> data;
    for (int i = 0; i < box.GetCount(); ++i) data.push_back(box.GetItemData(i));
    return data;
  }
  CWnd frame;
  CComboBox box;
};

CTarnCamera CameraOf(DWORD type) {
  CTarnCamera c;
  c.CamType(type);
  return c;
}

TEST(CameraCombo, ProjectionsThatExistForTheViewKind) {
  // The selected member is a zero-based row of the filtered list, not a fixed number per
  // projection.
  struct Case {
    const char* what;
    DWORD type;
    BOOL abbreviated;
    std::vector<std::string> texts;
    std::vector<DWORD_PTR> data;
    int selected;
  };
  // Item data is the mask of a whole projection family; the three masks share no bit and together
  // fill 32 bits. The selected row is the one whose mask holds the camera's type: 0x00010000 lies
  // in 0x001FFC00, row 1, while 0x00000040 lies in 0x000003FF, row 0.
  const Case cases[] = {
      {"look-at kinds exist in all three", 0x00010000, FALSE, {"Perspective", "Orthographic", "Oblique"},
       {0x000003FF, 0x001FFC00, 0xFFE00000}, 1},
      {"short forms", 0x00000040, TRUE, {"Persp", "Ortho", "Obl"}, {0x000003FF, 0x001FFC00, 0xFFE00000}, 0},
      {"isometric is orthographic only", CTarnCamera::kIsometric, FALSE, {"Orthographic"}, {0x001FFC00}, 0},
      {"axonometric is oblique only", CTarnCamera::kAxonometric, TRUE, {"Obl"}, {0xFFE00000}, 0},
  };
  for (const Case& k : cases) {
    ComboFixture f;
    const CTarnCamera c = CameraOf(k.type);
    // Loading must empty the box first, or this entry would show up in the compared texts.
    f.box.AddString("stale");
    // The first mask lets every projection through, so the camera's view kind alone decides what
    // is listed; an isometric camera leaves just Orthographic.
    c.LoadProjCombo(&f.box, k.abbreviated, TRUE, 0xFFFFFFFF, c.MoveType());
    EXPECT_EQ(f.Texts(), k.texts) << k.what;
    EXPECT_EQ(f.Data(), k.data) << k.what;
    EXPECT_EQ(f.box.GetCurSel(), k.selected) << k.what;
  }

  ComboFixture f;
  const CTarnCamera c;
  // A filter that leaves the camera's own projection out: no selection.
  c.LoadProjCombo(&f.box, FALSE, TRUE, CTarnCamera::kPerspective | CTarnCamera::kOblique, 0xFFFFFFFF);
  EXPECT_EQ(f.Texts(), (std::vector<std::string>{"Perspective", "Oblique"}));
  EXPECT_EQ(f.box.GetCurSel(), -1);
  // Without the select flag nothing is selected either.
  c.LoadProjCombo(&f.box, FALSE, FALSE, 0xFFFFFFFF, 0xFFFFFFFF);
  // Three rows, not five: the two from the previous load were replaced.
  EXPECT_EQ(f.box.GetCount(), 3);
  EXPECT_EQ(f.box.GetCurSel(), -1);
  // Masks with nothing in common give an empty list.
  c.LoadProjCombo(&f.box, FALSE, TRUE, CTarnCamera::kPerspective, CTarnCamera::kOblique);
  EXPECT_EQ(f.box.GetCount(), 0);
}

TEST(CameraCombo, ViewKindsThatExistInTheProjection) {
  const std::vector<std::string> longNames = {"Plan", "Bottom", "Front", "Back", "Left", "Right",
                                              "Look at, screen centered", "Look at, object centered",
                                              "Walk with camera", "Trackball"};
  const std::vector<std::string> shortNames = {"Plan", "Bottom", "Front", "Back", "Left", "Right",
                                               "LookAt", "LookAtCtr", "Walk", "Trackball"};
  // Each row has three bits, one per projection family, and each mask is the one before shifted
  // left by one. Plan, 0x00200401, is 0x00000001 in perspective, 0x00000400 in orthographic and
  // 0x00200000 in oblique.
  const std::vector<DWORD_PTR> rowMasks = {0x00200401, 0x00400802, 0x00801004, 0x01002008, 0x02004010,
                                           0x04008020, 0x08010040, 0x10020080, 0x20040100, 0x40080200};
  struct Case {
    const char* what;
    DWORD type;
    BOOL abbreviated;
    std::vector<std::string> extraTexts;
    std::vector<DWORD_PTR> extraData;
    int selected;
  };
  // The selected row is the one whose mask contains the type: 0x00002000 is in 0x01002008, row 3,
  // Back. Isometric and axonometric have a single bit and follow the ten shared rows, so they land
  // on row 10.
  const Case cases[] = {
      {"perspective", 0x00000100, FALSE, {}, {}, 8},
      {"orthographic adds isometric", 0x00002000, FALSE, {"Isometric"}, {0x00100000}, 3},
      {"isometric selected", CTarnCamera::kIsometric, TRUE, {"Isometric"}, {0x00100000}, 10},
      {"oblique adds axonometric", 0x40000000, TRUE, {"Axon"}, {0x80000000}, 9},
      {"axonometric selected", CTarnCamera::kAxonometric, FALSE, {"Axonometric"}, {0x80000000}, 10},
  };
  for (const Case& k : cases) {
    ComboFixture f;
    const CTarnCamera c = CameraOf(k.type);
    // Filtering by projection never drops one of the ten shared rows, as each has a bit in all
    // three families; it decides only which extra row appears.
    c.LoadMoveCombo(&f.box, k.abbreviated, TRUE, 0xFFFFFFFF, c.Projection());
    std::vector<std::string> texts = k.abbreviated ? shortNames : longNames;
    texts.insert(texts.end(), k.extraTexts.begin(), k.extraTexts.end());
    std::vector<DWORD_PTR> data = rowMasks;
    data.insert(data.end(), k.extraData.begin(), k.extraData.end());
    EXPECT_EQ(f.Texts(), texts) << k.what;
    EXPECT_EQ(f.Data(), data) << k.what;
    EXPECT_EQ(f.box.GetCurSel(), k.selected) << k.what;
  }

  // The fixed views only.
  ComboFixture f;
  const CTarnCamera c;
  // The new camera is a look-at type, 0x00010000, whose row the filter removes, so there is
  // nothing to select.
  c.LoadMoveCombo(&f.box, TRUE, TRUE, CTarnCamera::kFixedViews, c.Projection());
  EXPECT_EQ(f.box.GetCount(), 6);
  EXPECT_EQ(f.box.GetCurSel(), -1);
}

TEST(CameraCombo, IsoLabelsInIndexOrder) {
  ComboFixture f;
  CTarnCamera c;
  c.CamType(CTarnCamera::kIsometric);
  c.SetIso(5, TRUE);
  c.LoadIsoCombo(&f.box, TRUE);
  // The index is read as three sign bits, x lowest, a set bit meaning minus: 5 is binary 101,
  // which gives "-x +y -z".
  EXPECT_EQ(f.Texts(), (std::vector<std::string>{"+x +y +z", "-x +y +z", "+x -y +z", "-x -y +z", "+x +y -z",
                                                 "-x +y -z", "+x -y -z", "-x -y -z"}));
  EXPECT_EQ(f.Data(), (std::vector<DWORD_PTR>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(f.box.GetCurSel(), 5);
  // Reloading the same box without the select flag must neither append to the eight rows nor keep
  // the earlier selection of row 5.
  c.LoadIsoCombo(&f.box, FALSE);
  EXPECT_EQ(f.box.GetCount(), 8);
  EXPECT_EQ(f.box.GetCurSel(), -1);
}

}  // namespace
