// CString operations and bounded formatting.
#include "plat/cstring.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <strings.h>

#include "plat/debug.h"
#include "plat/except.h"
#include "plat/resource.h"

// Implements CString on top of a std::string, taking int positions and lengths and checking or
// clamping them before they become unsigned sizes. Null text counts as empty when assigned,
// appended, compared or searched for. Left and Right go through Mid, and Format and FormatString
// through FormatV, so the limits and the sizing each live in one place. GetAt asserts its index
// and still returns '\0' for a bad one.
char CString::GetAt(int index) const {
  ASSERT(index >= 0 && index < GetLength());
  if (index < 0 || index >= GetLength()) return '\0';
  return s_[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char ch) {
  ASSERT(index >= 0 && index < GetLength());
  // An index equal to the length is refused too, which keeps the terminating zero from being
  // overwritten.
  if (index < 0 || index >= GetLength()) return;
  s_[static_cast<std::size_t>(index)] = ch;
}

CString& CString::operator=(const char* text) {
  plat::Allocate([&] { return &s_.assign(text ? text : ""); });
  return *this;
}

CString& CString::operator=(char ch) {
  s_.assign(1, ch);
  return *this;
}

CString& CString::operator+=(const CString& other) {
  plat::Allocate([&] { return &s_.append(other.s_); });
  return *this;
}

CString& CString::operator+=(const char* text) {
  if (text) plat::Allocate([&] { return &s_.append(text); });
  return *this;
}

CString& CString::operator+=(char ch) {
  plat::Allocate([&] {
    s_.push_back(ch);
    // push_back returns nothing, so the lambda gives a dummy value where the other calls return a
    // pointer.
    return 0;
  });
  return *this;
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, const char* b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const char* a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, char b) {
  CString r(a);
  r += b;
  return r;
}

int CString::Compare(const char* text) const { return s_.compare(text ? text : ""); }

int CString::CompareNoCase(const char* text) const { return strcasecmp(s_.c_str(), text ? text : ""); }

// A start past the end makes this count negative; the other overload clamps it to 0.
CString CString::Mid(int first) const { return Mid(first, GetLength() - std::max(first, 0)); }

CString CString::Mid(int first, int count) const {
  // The start is clamped first because the limit on count depends on it. For "hello", Mid(3, 10)
  // becomes start 3, count 2 and gives "lo"; Mid(9, 2) becomes start 5, count 0 and gives an empty
  // string.
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(s_.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return Mid(GetLength() - count, count);
}

int CString::Find(char ch) const {
  auto at = s_.find(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub) const {
  // Null or empty text is found at position 0.
  auto at = s_.find(sub ? sub : "");
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
  auto at = s_.rfind(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

// Case changes touch ASCII letters only, so UTF-8 sequences stay intact.
void CString::MakeUpper() {
  for (char& c : s_)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

void CString::MakeLower() {
  for (char& c : s_)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

void CString::TrimLeft() {
  // The unsigned char parameter matters: isspace is undefined for negative values, which UTF-8
  // bytes can be in a signed char.
  auto first = std::find_if(s_.begin(), s_.end(), [](unsigned char c) { return !std::isspace(c); });
  s_.erase(s_.begin(), first);
}

void CString::TrimRight() {
  auto last = std::find_if(s_.rbegin(), s_.rend(), [](unsigned char c) { return !std::isspace(c); });
  // base() points just past the last non-space character. If all are spaces it equals begin(), and
  // the whole string goes.
  s_.erase(last.base(), s_.end());
}

void CString::FormatV(const char* format, va_list args) {
  va_list copy;
  // Measuring uses up an argument list, so it runs on a copy and leaves args for the real
  // formatting.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) {
    s_.clear();
    return;
  }
  // The extra byte holds the zero that vsnprintf writes; the resize below drops it again.
  std::string out = plat::Allocate([&] { return std::string(static_cast<std::size_t>(n) + 1, '\0'); });
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<std::size_t>(n));
  // The old text is replaced only now, so arguments may point into this string.
  s_ = std::move(out);
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::FormatMessage(const char* pattern, const char* arg1, const char* arg2, const char* arg3) {
  const char* args[3] = {arg1, arg2, arg3};
  std::string out;
  for (const char* p = pattern ? pattern : ""; *p; ++p) {
    // Other sequences, such as "%4" or "%%", are copied unchanged. Pattern "%2-%1" with "a" and
    // "b" gives "b-a".
    if (p[0] == '%' && p[1] >= '1' && p[1] <= '3') {
      const char* a = args[p[1] - '1'];
      out += a ? a : "";
      ++p;
    } else {
      out += *p;
    }
  }
  s_ = std::move(out);
}

BOOL CString::LoadString(UINT id) {
  const char* text = plat::FindString(id);
  s_ = text ? text : "";
  // Tells a missing string (FALSE) from one that exists but is empty (TRUE); both leave this
  // string empty.
  return text != nullptr;
}

char* CString::GetBuffer(int minLength) {
  // Growing changes the length at once and fills with zeros, so ReleaseBuffer must follow to set
  // the real one.
  if (minLength > GetLength()) s_.resize(static_cast<std::size_t>(minLength));
  return s_.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    // A negative length means up to the first zero: after GetBuffer(10) and writing "hello", the
    // length goes from 10 to 5.
    s_.resize(std::char_traits<char>::length(s_.c_str()));
  } else {
    s_.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
  }
}

CString FormatString(const char* format, ...) {
  CString s;
  va_list args;
  va_start(args, format);
  s.FormatV(format, args);
  va_end(args);
  return s;
}
