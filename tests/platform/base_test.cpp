// The platform base: strings, assertions and traces, runtime classes, lists,
// modules with their string resources, and text conversions.
#include <gtest/gtest.h>

#include "plat/afx.h"

namespace {

// Indices count from zero: in "Hello World" the first o is at 4 and the last at 7, so Find and
// ReverseFind both answer in positions from the start.
TEST(PlatString, FormattingAndEditing) {
  CString s;
  s.Format("%.2f%s", 12.5, "\xC2\xB0");
  EXPECT_EQ(s, "12.50\xC2\xB0");
  s.Format("%s", std::string(5000, 'q').c_str());  // longer than any fixed buffer
  EXPECT_EQ(s.GetLength(), 5000);
  // The inserts are numbered, %1 and %2, and are filled here from plain strings rather than by
  // printf conversions.
  CString m;
  m.FormatMessage("INTERNAL ERROR: requested by <%1>, %2", "CAngle::Format", "x");
  EXPECT_EQ(m, "INTERNAL ERROR: requested by <CAngle::Format>, x");

  CString t = "  Hello World ";
  t.TrimLeft();
  t.TrimRight();
  EXPECT_EQ(t, "Hello World");
  EXPECT_EQ(t.Mid(6), "World");
  // A count past the end is clipped: only five characters remain from index 6, so asking for 100
  // gives the same text as asking for none.
  EXPECT_EQ(t.Mid(6, 100), "World");
  EXPECT_EQ(t.Left(5), "Hello");
  EXPECT_EQ(t.Right(3), "rld");
  EXPECT_EQ(t.Find('o'), 4);
  EXPECT_EQ(t.ReverseFind('o'), 7);
  EXPECT_EQ(t.Find("xyz"), -1);
  EXPECT_EQ(t.CompareNoCase("hello world"), 0);
  t.MakeUpper();
  EXPECT_EQ(t, "HELLO WORLD");
  EXPECT_EQ(CString("a") + "b" + CString("c") + 'd', "abcd");
}

// The capture has to exist before the bad accesses, because it collects their reports. Each access
// files one, so the two calls make the count 2, while the read yields a NUL and the write changes
// nothing.
TEST(PlatString, OutOfRangeIndexIsReportedAndHarmless) {
  plat::AssertCapture cap;
  CString s = "ab";
  EXPECT_EQ(s.GetAt(5), '\0');
  s.SetAt(-1, 'x');
  EXPECT_EQ(s, "ab");
  ASSERT_EQ(cap.Count(), 2u);
  EXPECT_EQ(cap.Reports()[0].file, "cstring");
}

// The arithmetic is false on purpose. Setting reached after the failing ASSERT shows that a report
// does not end the function, so code after an ASSERT must cope with the condition being false.
TEST(PlatDebug, AssertReportsFileWithoutExtensionAndGoesOn) {
  plat::AssertCapture cap;
  int reached = 0;
  ASSERT(1 + 1 == 3);
  reached = 1;
  EXPECT_EQ(reached, 1);
  ASSERT_EQ(cap.Count(), 1u);
  EXPECT_EQ(cap.Reports()[0].file, "base_test");
  // The expected line number comes from the report itself, so adding lines above the ASSERT does
  // not break this check.
  EXPECT_EQ(cap.Reports()[0].Where(), "base_test(" + std::to_string(cap.Reports()[0].line) + ")");
  EXPECT_EQ(cap.Reports()[0].expression, "1 + 1 == 3");
  // SourceName drops directories and the extension and keeps the case of what is left.
  EXPECT_EQ(plat::SourceName("core/camera/camera.cpp"), "camera");
  EXPECT_EQ(plat::SourceName("SAVE_TBL.CPP"), "SAVE_TBL");
}

TEST(PlatDebug, ChecksFailingOnAFilesContentAreTracedAndCountedNotReported) {
  plat::AssertCapture cap;
  plat::TraceCapture trace;
  {
    plat::FileContentScope outer;
    ASSERT(1 + 1 == 3);
    {
      plat::FileContentScope inner;
      ASSERT(2 + 2 == 5);
      EXPECT_EQ(inner.Refusals(), 1u);
    }
    // A refusal inside the inner scope counts for the enclosing one too: one from the outer ASSERT
    // and one from the inner make 2.
    EXPECT_EQ(outer.Refusals(), 2u);
  }
  EXPECT_EQ(cap.Count(), 0u);
  EXPECT_NE(trace.Text().find("file content refused at base_test("), std::string::npos) << trace.Text();
  // Both scopes have ended here, so the same kind of failure goes back to being a captured report.
  ASSERT(3 + 3 == 7);
  EXPECT_EQ(cap.Count(), 1u) << "after the scope, a caller error again";
}

TEST(PlatDebug, NoArchiveOrFileExceptionTextIsEmptyOrSaysNoError) {
  // The loop runs over the causes as integers, so it relies on none being the lowest and badSchema
  // the highest. A cause added after badSchema would not be visited.
  for (int cause = CArchiveException::none; cause <= CArchiveException::badSchema; ++cause) {
    SCOPED_TRACE(cause);
    const std::string text = CArchiveException(cause).GetErrorMessage();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find("no error"), std::string::npos) << text;
  }
  // Even the cause none gives a text that names a problem, with the file name put in front when
  // there is one.
  EXPECT_EQ(CArchiveException(CArchiveException::none, "x.t3d").GetErrorMessage(), "x.t3d: malformed data");
}

TEST(PlatDebug, TraceCaptureCollectsFormattedText) {
  plat::TraceCapture cap;
  TRACE("%s %d\n", "value", 7);
  TRACE("%s", std::string(2000, 'x').c_str());
  EXPECT_EQ(cap.Text().substr(0, 8), "value 7\n");
  // "value 7" and its newline are 8 characters, so a total of 2008 shows that the long second
  // trace was not cut.
  EXPECT_EQ(cap.Text().size(), 8u + 2000u);
}

// Serialize stores size and then link, and must load them in the same order. The link is a plain
// pointer that Shape never deletes, so whoever reads a graph has to delete each object in it.
class Shape : public CObject {
  DECLARE_SERIAL(Shape)
 public:
  Shape() = default;
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << size;
      ar.WriteObject(link);
    } else {
      ar >> size;
      // Passing the expected class makes ReadObject refuse an object that is not a Shape, which is
      // what the cast relies on. A Circle passes, being derived from Shape.
      link = static_cast<Shape*>(ar.ReadObject(RUNTIME_CLASS(Shape)));
    }
  }
  LONG size = 0;
  Shape* link = nullptr;
};
IMPLEMENT_SERIAL(Shape, CObject, 3)

class Circle : public Shape {
  // Circle inherits Shape's Serialize, so its body has the same layout and only the stored class
  // tells the two apart when loading.
  DECLARE_SERIAL(Circle)
};
IMPLEMENT_SERIAL(Circle, Shape, 3)

class Plain : public CObject {
  // This declares type information without creation by name, which is why CreateObject("Plain")
  // gives null and IsSerializable is false.
  DECLARE_DYNAMIC(Plain)
};
IMPLEMENT_DYNAMIC(Plain, CObject)

TEST(PlatObject, RuntimeClassesAndDynamicCreation) {
  Circle c;
  EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(Shape)));
  EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(Shape().IsKindOf(RUNTIME_CLASS(Circle)));
  EXPECT_STREQ(c.GetRuntimeClass()->m_lpszClassName, "Circle");
  EXPECT_EQ(RUNTIME_CLASS(Circle)->m_wSchema, 3u);
  EXPECT_TRUE(c.IsSerializable());
  EXPECT_FALSE(Plain().IsSerializable());
  CObject* made = CRuntimeClass::CreateObject("Circle");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(Circle)));
  delete made;
  EXPECT_EQ(CRuntimeClass::CreateObject("Plain"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
}

TEST(PlatObject, ObjectsRoundTripWithSharedReferences) {
  CMemFile file;
  Circle a;
  Shape b;
  a.size = 5;
  b.size = 6;
  a.link = &b;
  b.link = &a;  // a cycle: written once each, then as back-references
  CObList list;
  list.AddTail(&a);
  list.AddTail(&b);
  {
    CArchive ar(&file, CArchive::store);
    list.Serialize(ar);
    // The null written after the list is read back after it below, which shows that loading the
    // list consumed exactly the list's own bytes.
    ar.WriteObject(nullptr);
    ar.Close();
  }
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  CObList read;
  read.Serialize(ar);
  EXPECT_EQ(ar.ReadObject(nullptr), nullptr);
  ASSERT_EQ(read.GetCount(), 2);
  auto* ra = static_cast<Shape*>(read.GetHead());
  auto* rb = static_cast<Shape*>(read.GetTail());
  EXPECT_TRUE(ra->IsKindOf(RUNTIME_CLASS(Circle)));
  EXPECT_EQ(ra->size, 5);
  EXPECT_EQ(rb->size, 6);
  EXPECT_EQ(ra->link, rb);
  EXPECT_EQ(rb->link, ra);
  // The loaded objects belong to the test. They point at each other, but neither deletes its link,
  // so each is deleted once here.
  delete ra;
  delete rb;
}

TEST(PlatObject, ReadObjectRefusesForeignClassesSchemasAndTags) {
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    int cause;
  };
  // Builds a tag of 3, the schema as two bytes with the low one first, a length byte, the name and
  // a zeroed body. For schema 3 and "Shape" that is 2 + 2 + 1 + 5 + 6 = 16 bytes.
  auto newClass = [](WORD schema, const char* name) {
    std::vector<BYTE> v = {3, 0, static_cast<BYTE>(schema), static_cast<BYTE>(schema >> 8),
                           static_cast<BYTE>(std::strlen(name))};
    for (const char* c = name; *c; ++c) v.push_back(static_cast<BYTE>(*c));
    v.resize(v.size() + 6, 0);  // a body: size and a null link
    return v;
  };
  // Each entry breaks one thing. Shape with schema 3 is a known class in its right version,
  // refused only because a Circle is asked for; the last entry ends after one of the two schema
  // bytes.
  const Case cases[] = {
      {"unknown class", newClass(3, "Nothing"), CArchiveException::badClass},
      {"other schema", newClass(4, "Shape"), CArchiveException::badSchema},
      {"not a Circle", newClass(3, "Shape"), CArchiveException::badClass},
      {"dangling back-reference", {1, 0, 9, 0, 0, 0}, CArchiveException::badIndex},
      {"unknown class index", {2, 0, 1, 0, 0, 0}, CArchiveException::badIndex},
      {"unknown tag", {7, 0}, CArchiveException::badIndex},
      {"cut short", {3, 0, 3}, CArchiveException::endOfFile},
  };
  for (const Case& c : cases) {
    CMemFile file;
    file.Write(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    try {
      // Should an entry be accepted, the object is deleted and ADD_FAILURE records it without
      // leaving the loop, so the remaining entries still run.
      delete ar.ReadObject(RUNTIME_CLASS(Circle));
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, c.cause) << c.name;
    }
  }
}

TEST(PlatList, InsertRemoveFindAndWalk) {
  CPtrList list;
  int a = 1, b = 2, c = 3, d = 4;
  list.AddTail(&b);
  list.AddHead(&a);
  // AddTail returns the new element's position, which lets c go in just before d and complete the
  // order 1, 2, 3, 4.
  POSITION pc = list.AddTail(&d);
  list.InsertBefore(pc, &c);
  ASSERT_EQ(list.GetCount(), 4);
  std::vector<int> walk;
  // GetNext returns the element at p and moves p on. After the last element p is null, which ends
  // the loop.
  for (POSITION p = list.GetHeadPosition(); p;) walk.push_back(*static_cast<int*>(list.GetNext(p)));
  EXPECT_EQ(walk, (std::vector<int>{1, 2, 3, 4}));
  walk.clear();
  for (POSITION p = list.GetTailPosition(); p;) walk.push_back(*static_cast<int*>(list.GetPrev(p)));
  EXPECT_EQ(walk, (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(list.GetAt(list.FindIndex(2)), &c);
  // With four elements the last index is 3, so 4 is the first one that finds nothing.
  EXPECT_EQ(list.FindIndex(4), nullptr);
  list.RemoveAt(list.Find(&b));
  EXPECT_EQ(list.Find(&b), nullptr);
  EXPECT_EQ(list.RemoveHead(), &a);
  EXPECT_EQ(list.RemoveTail(), &d);
  // With b, a and d taken out only c is left, so it is head and tail at once.
  EXPECT_EQ(list.GetHead(), &c);
  EXPECT_EQ(list.GetTail(), &c);
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  plat::AssertCapture cap;
  EXPECT_EQ(list.RemoveHead(), nullptr);
  EXPECT_EQ(cap.Count(), 1u);
}

// Identifier 61002 is in both tables, so the text loaded for it shows which module is searched
// first.
const plat::StringResource kAppStrings[] = {{61001, "application text"}, {61002, "application wins"}};
const plat::StringResource kLibStrings[] = {{61002, "library text"}, {61003, "library only"}};
int g_attachCalls = 0;
// The module callbacks below capture nothing, so they read this flag and write their order through
// variables at namespace scope.
bool g_refuse = false;
std::vector<std::string> g_order;

TEST(PlatModule, AttachInOrderDetachInReverseStringsAppFirst) {
  plat::ModuleRecord lib{"LIB.DLL", [] {
                           g_order.push_back("+lib");
                           return true;
                         },
                         [] { g_order.push_back("-lib"); }, {kLibStrings, 2}};
  plat::ModuleRecord app{"APP", [] {
                           g_order.push_back("+app");
                           return !g_refuse;
                         },
                         [] { g_order.push_back("-app"); }, {kAppStrings, 2}, true};
  // The records are locals handed over by address, so both are unregistered before the test
  // returns. The library goes first, yet the application's text wins for 61002.
  plat::RegisterModule(&lib);
  plat::RegisterModule(&app);
  ASSERT_TRUE(plat::AttachModules());
  EXPECT_EQ(g_order, (std::vector<std::string>{"+lib", "+app"}));
  CString s;
  EXPECT_TRUE(s.LoadString(61002));
  EXPECT_EQ(s, "application wins");
  EXPECT_TRUE(AfxLoadString(61003, s));
  EXPECT_EQ(s, "library only");
  // A failed load also empties the string, so the text from the previous load does not linger.
  EXPECT_FALSE(s.LoadString(61999));
  EXPECT_TRUE(s.IsEmpty());
  plat::UnregisterModule(&app);
  plat::UnregisterModule(&lib);
  EXPECT_EQ(g_order, (std::vector<std::string>{"+lib", "+app", "-app", "-lib"}));

  // A refused attach fails the whole call.
  g_refuse = true;
  // Only the application is registered this time, and its callback now returns false, so the
  // result of AttachModules depends on that callback alone.
  plat::RegisterModule(&app);
  EXPECT_FALSE(plat::AttachModules());
  EXPECT_FALSE(app.attached);
  plat::UnregisterModule(&app);
  (void)g_attachCalls;
}

TEST(PlatText, WideAndUtf16Conversions) {
  const std::wstring wide = L"Jack\u00B0\u00B7\U0001F600";
  const std::string utf8 = plat::WideToUtf8(wide);
  EXPECT_EQ(utf8, "Jack\xC2\xB0\xC2\xB7\xF0\x9F\x98\x80");
  EXPECT_EQ(plat::Utf8ToWide(utf8), wide);
  const std::u16string units = plat::WideToUtf16(wide);
  // The six characters of "Jack" and the two signs take one unit each and the last takes a
  // surrogate pair: 6 + 2 = 8.
  EXPECT_EQ(units.size(), 8u);  // the last character takes two units
  EXPECT_EQ(plat::Utf16ToWide(units), wide);
  // The byte FF gives one replacement character, and the sequence cut off after E2 82 gives one
  // for each of its two bytes. The literal is split because a b straight after \xFF would be read
  // as another hex digit.
  EXPECT_EQ(plat::Utf8ToWide("a\xFF" "b\xE2\x82"), L"a\uFFFDb\uFFFD\uFFFD");
  // A high surrogate with no low one after it becomes a single replacement character, and the x
  // that follows is kept.
  EXPECT_EQ(plat::Utf16ToWide(u"\xD800x"), L"\uFFFDx");
}

}  // namespace
