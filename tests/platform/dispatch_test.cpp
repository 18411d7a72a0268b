// Automation through IDispatch: names to dispatch identifiers by position,
// property gets and puts and method calls with argument conversion, the
// refusals that leave the object as it was, the unsupported-property error,
// dispatch values passed both ways, and the VARIANT subset's conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../common/automation.h"
#include "plat/afx.h"

namespace {

using tarn_test::Bool;
using tarn_test::Call;
using tarn_test::CallResult;
using tarn_test::Dispatch;
using tarn_test::Empty;
using tarn_test::I2;
using tarn_test::I4;
using tarn_test::R4;

// The numeric value of a variant of the subset.
double Number(const VARIANT& v) {
  // The type tag says which member of the union is valid, so each case reads only its own. A true
  // VT_BOOL gives -1. An unexpected type gives NaN, which equals nothing, not even itself, so a
  // comparison with it fails.
  switch (v.vt) {
    case VT_I2:
      return v.iVal;
    case VT_I4:
      return v.lVal;
    case VT_R4:
      return v.fltVal;
    case VT_BOOL:
      return v.boolVal;
    default:
      return std::nan("");
  }
}

// The automation object under test. Clients reach its members only through the dispatch map below,
// which ties names to fields and to getter and setter functions. The tests also read the public
// fields directly, to see what a call really changed or left alone.
class CTestShape : public CCmdTarget {
  DECLARE_DYNCREATE(CTestShape)
 public:
  CTestShape() {
    // Without this call GetIDispatch returns null, as a later test shows with a plain CCmdTarget.
    EnableAutomation();
    ++alive;
  }
  ~CTestShape() override { --alive; }

  // Several expected results are worked out from this start: an area of 4, and 4.5 after scaling
  // twice by 1.5.
  float width = 2.0f;
  SHORT sides = 4;
  // TRUE is 1 here, while a true VARIANT_BOOL is -1, so a get has to translate and not copy.
  BOOL visible = TRUE;
  int visibleNotices = 0;
  LONG secret = 0;
  float corners[4] = {};
  // The number of shapes that exist, kept by the constructor and destructor. It shows whether
  // objects handed out through dispatch values are really destroyed.
  static inline int alive = 0;

 protected:
  float GetWidth() { return width; }
  // Accepts what conversion delivers, negative widths included, which is how putting a true BOOL
  // ends with a width of -1.
  void SetWidth(float w) { width = w; }
  float GetArea() { return width * width; }
  void SetSecret(LONG s) { secret = s; }
  // Multiplies once for each count, so 2.0 with factor 1.5 and count 2 becomes 3.0 and then 4.5. A
  // count of zero or less leaves the width as it is and still returns it.
  float Scale(float factor, SHORT times) {
    for (SHORT i = 0; i < times; ++i) width *= factor;
    return width;
  }
  void Reset() { width = 1.0f; }
  // A new shape with this one's width; the caller owns its only reference.
  LPDISPATCH GetPartner() {
    // The object starts with a reference count of 1, and FALSE asks for no further reference. That
    // first reference is therefore the one the caller gets; with TRUE a second would remain that
    // nobody releases.
    auto* partner = new CTestShape;
    partner->width = width;
    return partner->GetIDispatch(FALSE);
  }
  // Takes the width of another shape; anything else is ignored.
  void SetPartner(LPDISPATCH dispatch) {
    // FromIDispatch gives null for a null pointer and for an interface that is not a command
    // target's. The class check then guards the downcast. No reference is taken, because the other
    // shape is needed only during the call.
    CCmdTarget* target = FromIDispatch(dispatch);
    if (target && target->IsKindOf(RUNTIME_CLASS(CTestShape))) width = static_cast<CTestShape*>(target)->width;
  }
  // An index outside 0 to 3 reads as 0, and the setter below ignores it, so a client's bad index
  // never reaches the array.
  float GetCorner(SHORT i) { return i >= 0 && i < 4 ? corners[i] : 0.0f; }
  void SetCorner(SHORT i, float value) {
    if (i >= 0 && i < 4) corners[i] = value;
  }
  // Needs no return because it throws. The exception must not reach the client as such: Invoke has
  // to turn it into an error code.
  LPDISPATCH GetHuge() { AfxThrowMemoryException(); }
  // A put with two parameters, where the new value comes last. The call (1, 7, true) stores 7 in
  // corner 1, and with false it would store 0.
  void SetMark(SHORT i, SHORT mark, BOOL on) {
    if (i >= 0 && i < 4) corners[i] = on ? mark : 0.0f;
  }
  // Runs when a client puts the property. Writing the field directly, as a test does, does not
  // call it.
  void OnVisibleChanged() { ++visibleNotices; }

  DECLARE_DISPATCH_MAP()
};

IMPLEMENT_DYNCREATE(CTestShape, CCmdTarget)

BEGIN_DISPATCH_MAP(CTestShape, CCmdTarget)
  DISP_PROPERTY_EX(CTestShape, "Width", GetWidth, SetWidth, VT_R4)                     // 1
  DISP_PROPERTY(CTestShape, "Sides", sides, VT_I2)                                     // 2
  DISP_PROPERTY_NOTIFY(CTestShape, "Visible", visible, OnVisibleChanged, VT_BOOL)      // 3
  DISP_PROPERTY_EX(CTestShape, "Area", GetArea, SetNotSupported, VT_R4)                // 4
  DISP_PROPERTY_EX(CTestShape, "Secret", GetNotSupported, SetSecret, VT_I4)            // 5
  DISP_FUNCTION(CTestShape, "Scale", Scale, VT_R4, VTS_R4 VTS_I2)                      // 6
  DISP_FUNCTION(CTestShape, "Reset", Reset, VT_EMPTY, VTS_NONE)                        // 7
  DISP_PROPERTY_EX(CTestShape, "Partner", GetPartner, SetPartner, VT_DISPATCH)         // 8
  DISP_PROPERTY_PARAM(CTestShape, "Corner", GetCorner, SetCorner, VT_R4, VTS_I2)       // 9
  DISP_PROPERTY_EX(CTestShape, "Huge", GetHuge, SetNotSupported, VT_DISPATCH)          // 10
  DISP_PROPERTY_PARAM(CTestShape, "Mark", GetNotSupported, SetMark, VT_BOOL, VTS_I2 VTS_I2)  // 11
END_DISPATCH_MAP()

// A derived class: its entries follow the base's, and its "Reset" hides the base's.
class CTestSquare : public CTestShape {
 protected:
  float GetDiagonal() { return width * std::sqrt(2.0f); }
  // Not virtual, so it does not override the base's function. Through the map, identifier 7 still
  // runs the base's Reset and sets 1, while 13 runs this one and sets 10.
  void Reset() { width = 10.0f; }
  DECLARE_DISPATCH_MAP()
};

// Numbering goes on after the base's eleven entries, so an entry added to the base map would shift
// both of these.
BEGIN_DISPATCH_MAP(CTestSquare, CTestShape)
  DISP_PROPERTY_EX(CTestSquare, "Diagonal", GetDiagonal, SetNotSupported, VT_R4)  // 12
  DISP_FUNCTION(CTestSquare, "Reset", Reset, VT_EMPTY, VTS_NONE)                 // 13
END_DISPATCH_MAP()

TEST(Dispatch, NamesGiveIdentifiersByPositionWithoutRegardToCase) {
  CTestSquare square;
  // FALSE takes no reference, so none has to be released. The interface is valid as long as the
  // object on the stack.
  IDispatch* d = square.GetIDispatch(FALSE);
  const struct {
    const wchar_t* name;
    DISPID id;
  } cases[] = {
      {L"Width", 1},    {L"width", 1},    {L"SIDES", 2},  {L"Visible", 3}, {L"Area", 4},
      {L"Secret", 5},   {L"scale", 6},    {L"Partner", 8}, {L"Corner", 9}, {L"Huge", 10},
      {L"Mark", 11},    {L"Diagonal", 12},
      {L"Reset", 13},   // the derived entry hides the base's
      {L"Widt", DISPID_UNKNOWN}, {L"Widths", DISPID_UNKNOWN}, {L"", DISPID_UNKNOWN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::WideToUtf8(c.name));
    // The interface takes names through pointers to non-const text, which makes the cast necessary
    // for literals.
    LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
    // Starts with a value no entry has, so the check also shows that an unknown name overwrites it
    // with DISPID_UNKNOWN.
    DISPID id = 12345;
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), c.id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK);
    EXPECT_EQ(id, c.id);
  }

  // Parameter names are not known; a non-null interface is refused.
  LPOLESTR withParameter[] = {const_cast<LPOLESTR>(L"Scale"), const_cast<LPOLESTR>(L"factor")};
  // The method's own name is found and gets its identifier even though the call as a whole fails
  // on the second name.
  DISPID ids[2] = {0, 0};
  EXPECT_EQ(d->GetIDsOfNames(IID_NULL, withParameter, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 6);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  EXPECT_EQ(d->GetIDsOfNames(IID_IUnknown, withParameter, 1, 0, ids), DISP_E_UNKNOWNINTERFACE);

  // The base entry keeps its identifier: 7 is still the base's Reset.
  square.width = 5.0f;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // The width goes from 5 to 1 here and to 10 with the next call, which tells the two Reset
  // functions apart.
  EXPECT_EQ(d->Invoke(7, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(square.width, 1.0f);
  EXPECT_EQ(d->Invoke(13, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(square.width, 10.0f);
  // Starts at 9 so that the 0 has to be written by the call. It says that no type information is
  // offered.
  UINT count = 9;
  EXPECT_EQ(d->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
}

TEST(Dispatch, GetsPutsAndMethodsWithConversion) {
  // Fills the result column of rows that expect none. It is never compared, since those rows
  // expect VT_EMPTY.
  const double kNone = std::nan("");
  // Each row is one call on a new shape and the state it must leave behind. Refused rows expect
  // width 2 and 4 sides, that is, nothing changed.
  const struct {
    const char* what;
    const wchar_t* name;
    WORD flags;
    // Written in the order of the function's parameters, so for Scale the factor comes before the
    // count. For a put, the new value is last.
    std::vector<VARIANT> args;
    HRESULT hr;
    VARTYPE resultType;
    double result;
    float width;  // afterwards
    SHORT sides;
    // Counts from the last argument, as COM stores them in reverse. With two arguments a refused
    // second one gives 0 and a refused first one gives 1.
    UINT argErr;  // 999: untouched
  } cases[] = {
      {"get", L"Width", DISPATCH_PROPERTYGET, {}, S_OK, VT_R4, 2.0, 2.0f, 4, 999},
      {"get as method", L"Width", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, S_OK, VT_R4, 2.0, 2.0f, 4, 999},
      {"put", L"Width", DISPATCH_PROPERTYPUT, {R4(3.5f)}, S_OK, VT_EMPTY, kNone, 3.5f, 4, 999},
      {"put an I4", L"Width", DISPATCH_PROPERTYPUT, {I4(3)}, S_OK, VT_EMPTY, kNone, 3.0f, 4, 999},
      {"put a BOOL", L"Width", DISPATCH_PROPERTYPUT, {Bool(true)}, S_OK, VT_EMPTY, kNone, -1.0f, 4, 999},
      {"member get", L"Sides", DISPATCH_PROPERTYGET, {}, S_OK, VT_I2, 4, 2.0f, 4, 999},
      {"member put rounds to even", L"Sides", DISPATCH_PROPERTYPUT, {R4(6.5f)}, S_OK, VT_EMPTY, kNone, 2.0f, 6, 999},
      {"member put out of range", L"Sides", DISPATCH_PROPERTYPUT, {I4(70000)}, DISP_E_OVERFLOW, VT_EMPTY, kNone,
       2.0f, 4, 0},
      {"member put of a dispatch", L"Sides", DISPATCH_PROPERTYPUT, {Dispatch(nullptr)}, DISP_E_TYPEMISMATCH,
       VT_EMPTY, kNone, 2.0f, 4, 0},
      {"put with an extra argument", L"Width", DISPATCH_PROPERTYPUT, {I4(1), R4(5.0f)}, DISP_E_BADPARAMCOUNT,
       VT_EMPTY, kNone, 2.0f, 4, 999},
      {"get with an argument", L"Width", DISPATCH_PROPERTYGET, {I4(1)}, DISP_E_BADPARAMCOUNT, VT_EMPTY, kNone, 2.0f,
       4, 999},
      {"read-only get", L"Area", DISPATCH_PROPERTYGET, {}, S_OK, VT_R4, 4.0, 2.0f, 4, 999},
      {"method", L"Scale", DISPATCH_METHOD, {R4(1.5f), I2(2)}, S_OK, VT_R4, 4.5, 4.5f, 4, 999},
      {"method converting", L"Scale", DISPATCH_METHOD, {I4(3), Bool(false)}, S_OK, VT_R4, 2.0, 2.0f, 4, 999},
      {"method, second argument refused", L"Scale", DISPATCH_METHOD, {R4(3.0f), Dispatch(nullptr)},
       DISP_E_TYPEMISMATCH, VT_EMPTY, kNone, 2.0f, 4, 0},
      {"method, first argument refused", L"Scale", DISPATCH_METHOD, {Dispatch(nullptr), I2(1)},
       DISP_E_TYPEMISMATCH, VT_EMPTY, kNone, 2.0f, 4, 1},
      {"method, too few arguments", L"Scale", DISPATCH_METHOD, {R4(3.0f)}, DISP_E_BADPARAMCOUNT, VT_EMPTY, kNone,
       2.0f, 4, 999},
      {"method without result", L"Reset", DISPATCH_METHOD, {}, S_OK, VT_EMPTY, kNone, 1.0f, 4, 999},
      {"put on a method", L"Reset", DISPATCH_PROPERTYPUT, {I4(1)}, DISP_E_MEMBERNOTFOUND, VT_EMPTY, kNone, 2.0f, 4,
       999},
      {"no direction", L"Width", 0, {}, DISP_E_MEMBERNOTFOUND, VT_EMPTY, kNone, 2.0f, 4, 999},
      {"parameterised get", L"Corner", DISPATCH_PROPERTYGET, {I2(1)}, S_OK, VT_R4, 0.0, 2.0f, 4, 999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTestShape shape;
    CallResult r;
    Call(shape.GetIDispatch(FALSE), c.name, c.flags, c.args, r);
    EXPECT_EQ(r.hr, c.hr);
    EXPECT_EQ(r.value.vt, c.resultType);
    // The value is compared only where one is expected, because NaN would fail even against
    // itself.
    if (c.resultType != VT_EMPTY) {
      EXPECT_DOUBLE_EQ(Number(r.value), c.result);
    }
    EXPECT_EQ(shape.width, c.width);
    EXPECT_EQ(shape.sides, c.sides);
    EXPECT_EQ(r.argErr, c.argErr);
    // The call must not leave a reference of its own on the object.
    EXPECT_EQ(shape.m_dwRef, 1u);
  }
}

TEST(Dispatch, PutsWithParametersAndNotices) {
  CTestShape shape;
  IDispatch* d = shape.GetIDispatch(FALSE);
  CallResult put;
  // The index comes first and the new value last, so 9.25 goes to corner 2.
  Call(d, L"Corner", DISPATCH_PROPERTYPUT, {I2(2), R4(9.25f)}, put);
  EXPECT_EQ(put.hr, S_OK);
  EXPECT_EQ(shape.corners[2], 9.25f);
  CallResult get;
  // The index is sent as an I4 although the map declares an I2, so parameters of a property get
  // are converted too.
  Call(d, L"Corner", DISPATCH_PROPERTYGET, {I4(2)}, get);
  EXPECT_EQ(get.value.vt, VT_R4);
  EXPECT_EQ(get.value.fltVal, 9.25f);

  // A write-only property with parameters.
  CallResult mark;
  Call(d, L"Mark", DISPATCH_PROPERTYPUT, {I2(1), I2(7), Bool(true)}, mark);
  EXPECT_EQ(mark.hr, S_OK);
  EXPECT_EQ(shape.corners[1], 7.0f);

  CallResult visible;
  // A number put to a BOOL property becomes its truth value, here false, and the notice must come
  // exactly once.
  Call(d, L"Visible", DISPATCH_PROPERTYPUT, {I4(0)}, visible);
  EXPECT_EQ(visible.hr, S_OK);
  EXPECT_EQ(shape.visible, FALSE);
  EXPECT_EQ(shape.visibleNotices, 1);
  CallResult read;
  Call(d, L"Visible", DISPATCH_PROPERTYGET, {}, read);
  EXPECT_EQ(read.value.vt, VT_BOOL);
  EXPECT_EQ(read.value.boolVal, VARIANT_FALSE);
  // Set behind the map's back, so that the next get has to turn 1 into VARIANT_TRUE, which is -1.
  shape.visible = TRUE;
  Call(d, L"Visible", DISPATCH_PROPERTYGET, {}, read);
  EXPECT_EQ(read.value.boolVal, VARIANT_TRUE);
}

TEST(Dispatch, MalformedCallsAreRefused) {
  CTestShape shape;
  IDispatch* d = shape.GetIDispatch(FALSE);
  // Differs from the shape's width of 2, so a put that slipped through would show in the check on
  // the width.
  VARIANT value = R4(8.0f);
  // The special identifier that marks an argument as the new value of a put. A put has to carry
  // it, while a method call must not have named arguments.
  DISPID named = DISPID_PROPERTYPUT;
  DISPID otherName = 4;
  // These calls go straight to Invoke, so that the parameter block can be malformed in ways a
  // normal caller would not produce. Identifier 12 is one past the shape's eleven entries; the
  // same number is valid for CTestSquare.
  const struct {
    const char* what;
    DISPID id;
    REFIID iid;
    WORD flags;
    DISPPARAMS params;
    HRESULT hr;
  } cases[] = {
      {"identifier 0", 0, IID_NULL, DISPATCH_PROPERTYGET, {nullptr, nullptr, 0, 0}, DISP_E_MEMBERNOTFOUND},
      {"identifier past the map", 12, IID_NULL, DISPATCH_PROPERTYGET, {nullptr, nullptr, 0, 0},
       DISP_E_MEMBERNOTFOUND},
      {"negative identifier", -7, IID_NULL, DISPATCH_PROPERTYGET, {nullptr, nullptr, 0, 0}, DISP_E_MEMBERNOTFOUND},
      {"an interface", 1, IID_IUnknown, DISPATCH_PROPERTYGET, {nullptr, nullptr, 0, 0}, DISP_E_UNKNOWNINTERFACE},
      {"put without the named value", 1, IID_NULL, DISPATCH_PROPERTYPUT, {&value, nullptr, 1, 0},
       DISP_E_PARAMNOTFOUND},
      {"put with another name", 1, IID_NULL, DISPATCH_PROPERTYPUT, {&value, &otherName, 1, 1},
       DISP_E_PARAMNOTFOUND},
      {"method with a named argument", 6, IID_NULL, DISPATCH_METHOD, {&value, &named, 1, 1}, DISP_E_NONAMEDARGS},
      {"arguments without their array", 1, IID_NULL, DISPATCH_PROPERTYPUT, {nullptr, &named, 1, 1}, E_INVALIDARG},
      {"more names than arguments", 1, IID_NULL, DISPATCH_PROPERTYPUT, {&value, &named, 0, 1}, E_INVALIDARG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Invoke takes a pointer to a block it may change, and the rows are const, so each call gets
    // its own copy.
    DISPPARAMS params = c.params;
    VARIANT result = I4(5);
    EXPECT_EQ(d->Invoke(c.id, c.iid, 0, c.flags, &params, &result, nullptr, nullptr), c.hr);
    EXPECT_EQ(shape.width, 2.0f);
  }
  // No DISPPARAMS at all is a call without arguments.
  VARIANT result = Empty();
  EXPECT_EQ(d->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.fltVal, 2.0f);
}

TEST(Dispatch, UnsupportedDirectionsRaiseTheAutomationError) {
  // The error code expected inside the EXCEPINFO. The return value is DISP_E_EXCEPTION for each
  // row and does not tell them apart.
  const struct {
    const wchar_t* name;
    WORD flags;
    std::vector<VARIANT> args;
    SCODE scode;
  } cases[] = {
      {L"Area", DISPATCH_PROPERTYPUT, {R4(1.0f)}, CTL_E_SETNOTSUPPORTED},
      {L"Secret", DISPATCH_PROPERTYGET, {}, CTL_E_GETNOTSUPPORTED},
      {L"Huge", DISPATCH_PROPERTYPUT, {Dispatch(nullptr)}, CTL_E_SETNOTSUPPORTED},
      {L"Huge", DISPATCH_PROPERTYGET, {}, E_OUTOFMEMORY},  // the getter's memory exception
      {L"Mark", DISPATCH_PROPERTYGET, {I2(1), I2(2)}, CTL_E_GETNOTSUPPORTED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::WideToUtf8(c.name));
    CTestShape shape;
    CallResult r;
    Call(shape.GetIDispatch(FALSE), c.name, c.flags, c.args, r);
    EXPECT_EQ(r.hr, DISP_E_EXCEPTION);
    // COM wants either wCode or scode filled in, not both. The error is in scode, so wCode has to
    // be 0.
    EXPECT_EQ(r.info.wCode, 0);
    EXPECT_EQ(r.info.scode, c.scode);
    ASSERT_NE(r.info.bstrDescription, nullptr);
    EXPECT_GT(SysStringLen(r.info.bstrDescription), 0u);
    EXPECT_EQ(r.value.vt, VT_EMPTY);
    EXPECT_EQ(shape.width, 2.0f);
  }
  // The write-only property still takes its value.
  CTestShape shape;
  CallResult r;
  // The I2 is widened to the LONG that the setter takes.
  Call(shape.GetIDispatch(FALSE), L"Secret", DISPATCH_PROPERTYPUT, {I2(42)}, r);
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_EQ(shape.secret, 42);
  // Without an EXCEPINFO the caller still learns of the error.
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // Identifier 5 is "Secret". Leaving out the place for details must not turn the failure into a
  // success.
  EXPECT_EQ(shape.GetIDispatch(FALSE)->Invoke(5, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr),
            DISP_E_EXCEPTION);
}

// A dispatch interface that is not a command target's.
class ForeignDispatch final : public IDispatch {
 public:
  // Offers no interface at all, so FromIDispatch has no way to find a command target behind it.
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++count; }
  // Only counts and deletes nothing, because the tests keep these objects on the stack and read
  // the count afterwards.
  ULONG Release() override { return --count; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  // The 1 stands for the test's own reference, so a count back at 1 means that each reference
  // taken was given back.
  ULONG count = 1;
};

TEST(Dispatch, DispatchValuesBothWays) {
  // The counts below are relative to this, so shapes that exist for other reasons would not upset
  // them.
  const int before = CTestShape::alive;
  CTestShape shape;
  shape.width = 6.0f;
  IDispatch* d = shape.GetIDispatch(FALSE);
  {
    // The getter's new object has the client's reference only: two reads give
    // two objects, and clearing the result ends each.
    CallResult first;
    // Both results live in this inner block. Leaving it releases their objects, which the count
    // after the block checks.
    CallResult second;
    Call(d, L"Partner", DISPATCH_PROPERTYGET, {}, first);
    Call(d, L"Partner", DISPATCH_PROPERTYGET, {}, second);
    ASSERT_EQ(first.value.vt, VT_DISPATCH);
    ASSERT_EQ(second.value.vt, VT_DISPATCH);
    EXPECT_NE(first.value.pdispVal, second.value.pdispVal);
    auto* partner = static_cast<CTestShape*>(CCmdTarget::FromIDispatch(first.value.pdispVal));
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->width, 6.0f);
    EXPECT_EQ(partner->m_dwRef, 1u);
    // The shape itself and the two partners that the getter made.
    EXPECT_EQ(CTestShape::alive, before + 3);
    partner->width = 1.5f;  // changing the copy changes not the owner
    EXPECT_EQ(shape.width, 6.0f);

    // A shape's dispatch sets the width from it, without keeping it.
    CallResult put;
    // The width of 1.5 comes over from the partner, and the partner's count of 1 afterwards shows
    // that the setter kept no reference.
    Call(d, L"Partner", DISPATCH_PROPERTYPUT, {first.value}, put);
    EXPECT_EQ(put.hr, S_OK);
    EXPECT_EQ(shape.width, 1.5f);
    EXPECT_EQ(partner->m_dwRef, 1u);
  }
  EXPECT_EQ(CTestShape::alive, before + 1);

  // A foreign dispatch or a null one is ignored without an error.
  ForeignDispatch foreign;
  EXPECT_EQ(CCmdTarget::FromIDispatch(&foreign), nullptr);
  EXPECT_EQ(CCmdTarget::FromIDispatch(nullptr), nullptr);
  // The casts give both entries one type, which the braced list needs.
  for (IDispatch* value : {static_cast<IDispatch*>(&foreign), static_cast<IDispatch*>(nullptr)}) {
    CallResult put;
    Call(d, L"Partner", DISPATCH_PROPERTYPUT, {Dispatch(value)}, put);
    EXPECT_EQ(put.hr, S_OK);
    EXPECT_EQ(shape.width, 1.5f);
  }
  EXPECT_EQ(foreign.count, 1u);

  // A result nobody asked for is released.
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // Identifier 8 is "Partner", whose getter makes a new shape. With nowhere to put it, Invoke must
  // release it itself, or the count of shapes would stay one too high.
  EXPECT_EQ(d->Invoke(8, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(CTestShape::alive, before + 1);
}

TEST(Dispatch, WithoutAutomationThereIsNoDispatch) {
  // Catches the assertion that GetIDispatch raises for an object without EnableAutomation, so that
  // it can be checked here.
  plat::AssertCapture cap;
  CCmdTarget plain;
  // TRUE asks for a reference to be added. As no interface is returned, the count below must still
  // be 1.
  EXPECT_EQ(plain.GetIDispatch(TRUE), nullptr);
  ASSERT_EQ(cap.Count(), 1u);
  EXPECT_EQ(cap.Reports()[0].file, "cmdtarget");
  EXPECT_EQ(plain.m_dwRef, 1u);
}

TEST(Variant, ConversionsOfTheSubset) {
  const double kNone = std::nan("");
  // The rows for I2 lie at the last value that fits and just past it. 3e9 is above the largest I4,
  // 2147483647. Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
  const struct {
    const char* what;
    VARIANT from;
    VARTYPE to;
    HRESULT hr;
    double value;
  } cases[] = {
      {"I2 to I4", I2(-300), VT_I4, S_OK, -300},
      {"I4 to I2", I4(32767), VT_I2, S_OK, 32767},
      {"I4 to I2 overflows", I4(32768), VT_I2, DISP_E_OVERFLOW, kNone},
      {"I4 to I2 underflows", I4(-32769), VT_I2, DISP_E_OVERFLOW, kNone},
      {"R4 to I4 rounds half to even", R4(2.5f), VT_I4, S_OK, 2},
      {"R4 to I4 rounds half to even, odd", R4(3.5f), VT_I4, S_OK, 4},
      {"R4 to I4 rounds negative", R4(-2.5f), VT_I4, S_OK, -2},
      {"R4 to I4 rounds to nearest", R4(2.6f), VT_I4, S_OK, 3},
      {"R4 to I4 too large", R4(3e9f), VT_I4, DISP_E_OVERFLOW, kNone},
      {"R4 NaN to I4", R4(std::nanf("")), VT_I4, DISP_E_OVERFLOW, kNone},
      {"I4 to R4", I4(7), VT_R4, S_OK, 7},
      {"BOOL true to I4", Bool(true), VT_I4, S_OK, -1},
      {"BOOL false to R4", Bool(false), VT_R4, S_OK, 0},
      {"I4 to BOOL", I4(5), VT_BOOL, S_OK, VARIANT_TRUE},
      {"R4 zero to BOOL", R4(0.0f), VT_BOOL, S_OK, VARIANT_FALSE},
      {"empty to I4", Empty(), VT_I4, S_OK, 0},
      {"I4 to empty", I4(1), VT_EMPTY, DISP_E_TYPEMISMATCH, kNone},
      {"dispatch to I4", Dispatch(nullptr), VT_I4, DISP_E_TYPEMISMATCH, kNone},
      {"I4 to dispatch", I4(1), VT_DISPATCH, DISP_E_TYPEMISMATCH, kNone},
      {"to a type outside the subset", I4(1), 8, DISP_E_BADVARTYPE, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled with a recognisable value, so a refused conversion can be seen to have written
    // nothing.
    VARIANT out = I4(-99);
    EXPECT_EQ(VariantChangeType(&out, &c.from, 0, c.to), c.hr);
    if (SUCCEEDED(c.hr)) {
      EXPECT_EQ(out.vt, c.to);
      EXPECT_DOUBLE_EQ(Number(out), c.value);
    } else {
      EXPECT_EQ(out.vt, VT_I4);  // a refused conversion leaves the target alone
      EXPECT_EQ(out.lVal, -99);
    }
  }
  // Source and target are the same variant, so the old value has to be read before the new one is
  // stored. 41.6 rounds to 42.
  VARIANT inPlace = R4(41.6f);
  EXPECT_EQ(VariantChangeType(&inPlace, &inPlace, 0, VT_I2), S_OK);
  EXPECT_EQ(inPlace.vt, VT_I2);
  EXPECT_EQ(inPlace.iVal, 42);
}

TEST(Variant, DispatchValuesHoldAReference) {
  ForeignDispatch object;
  // The helper only wraps the pointer. The reference that VariantClear will later release has to
  // be added by hand, which brings the count to 2.
  VARIANT held = Dispatch(&object);
  object.AddRef();  // the reference `held` holds
  VARIANT copy = Empty();
  // A copy takes its own reference, for a count of 3, and the conversion to the same type below
  // takes another, for 4. The three clears then bring it back to 1.
  EXPECT_EQ(VariantCopy(&copy, &held), S_OK);
  EXPECT_EQ(object.count, 3u);
  VARIANT converted = Empty();
  EXPECT_EQ(VariantChangeType(&converted, &held, 0, VT_DISPATCH), S_OK);
  EXPECT_EQ(object.count, 4u);
  EXPECT_EQ(VariantClear(&converted), S_OK);
  EXPECT_EQ(VariantClear(&copy), S_OK);
  EXPECT_EQ(VariantClear(&held), S_OK);
  EXPECT_EQ(held.vt, VT_EMPTY);
  EXPECT_EQ(object.count, 1u);

  VARIANT odd = Empty();
  // A type outside the subset: clearing refuses it and leaves the tag as it was, without touching
  // the value.
  odd.vt = 8;
  EXPECT_EQ(VariantClear(&odd), DISP_E_BADVARTYPE);
  EXPECT_EQ(odd.vt, 8);

  BSTR text = SysAllocString(L"d\u00E9j\u00E0");
  // The length counts characters without the terminator, and each accented letter is one, so the
  // text has 4.
  EXPECT_EQ(SysStringLen(text), 4u);
  EXPECT_STREQ(text, L"d\u00E9j\u00E0");
  SysFreeString(text);
  // A null BSTR stands for an empty string, so its length is 0.
  EXPECT_EQ(SysStringLen(nullptr), 0u);
}

}  // namespace
